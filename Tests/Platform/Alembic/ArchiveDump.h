// Reads every object, property and sample of an archive into a text, for comparing archives and for making sure
// that damaged files fail cleanly wherever the damage is.
#pragma once

#include <sstream>
#include <string>

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreFactory/All.h>
#include <Alembic/AbcGeom/All.h>

namespace AlembicTest
{

namespace detail
{
using namespace Alembic::AbcGeom;

inline void DumpBytes(std::ostringstream& out, const void* data, std::size_t n)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i)
    {
        out << std::hex << int(p[i]) << ' ';
    }
    out << std::dec;
}

inline void DumpCompound(std::ostringstream& out, const ICompoundProperty& compound, const std::string& indent)
{
    for (std::size_t i = 0; i < compound.getNumProperties(); ++i)
    {
        const PropertyHeader& h = compound.getPropertyHeader(i);
        out << indent << h.getName() << " [" << h.getMetaData().serialize() << "] type " << h.getPropertyType();
        if (h.isCompound())
        {
            out << "\n";
            DumpCompound(out, ICompoundProperty(compound, h.getName()), indent + "  ");
            continue;
        }
        out << " pod " << h.getDataType().getPod() << "x" << int(h.getDataType().getExtent()) << " ts "
            << h.getTimeSampling()->getTimeSamplingType().getTimePerCycle();
        if (h.isScalar())
        {
            IScalarProperty p(compound, h.getName());
            out << " n " << p.getNumSamples() << " const " << p.isConstant() << "\n";
            for (std::size_t s = 0; s < p.getNumSamples(); ++s)
            {
                out << indent << "  " << s << ": ";
                const std::size_t extent = h.getDataType().getExtent();
                if (h.getDataType().getPod() == kStringPOD)
                {
                    std::vector<std::string> v(extent);
                    p.get(v.data(), ISampleSelector(index_t(s)));
                    for (const std::string& x : v)
                    {
                        out << '"' << x << "\" ";
                    }
                }
                else if (h.getDataType().getPod() == kWstringPOD)
                {
                    std::vector<std::wstring> v(extent);
                    p.get(v.data(), ISampleSelector(index_t(s)));
                    out << v.size();
                }
                else
                {
                    std::vector<unsigned char> buffer(h.getDataType().getNumBytes());
                    p.get(buffer.data(), ISampleSelector(index_t(s)));
                    DumpBytes(out, buffer.data(), buffer.size());
                }
                out << "\n";
            }
        }
        else
        {
            IArrayProperty p(compound, h.getName());
            out << " n " << p.getNumSamples() << " const " << p.isConstant() << "\n";
            for (std::size_t s = 0; s < p.getNumSamples(); ++s)
            {
                ArraySamplePtr sample;
                p.get(sample, ISampleSelector(index_t(s)));
                if (!sample)
                {
                    throw Alembic::Util::Exception(p.getErrorHandler().getErrorLog());
                }
                ArraySampleKey key;
                p.getKey(key, ISampleSelector(index_t(s)));
                out << indent << "  " << s << ": " << sample->size() << " elements, key " << key.digest.str() << ": ";
                const std::size_t count = sample->size() * h.getDataType().getExtent();
                if (h.getDataType().getPod() == kStringPOD)
                {
                    const std::string* v = static_cast<const std::string*>(sample->getData());
                    for (std::size_t k = 0; k < count; ++k)
                    {
                        out << '"' << v[k] << "\" ";
                    }
                }
                else if (h.getDataType().getPod() != kWstringPOD)
                {
                    DumpBytes(out, sample->getData(),
                              std::min<std::size_t>(64, count * Alembic::Util::PODFileBytes(h.getDataType().getPod())));
                }
                out << "\n";
            }
        }
    }
}

inline void DumpObject(std::ostringstream& out, const IObject& object, const std::string& indent)
{
    Digest ph, ch;
    object.getPropertiesHash(ph);
    object.getChildrenHash(ch);
    out << indent << object.getFullName() << " [" << object.getMetaData().serialize() << "] " << ph.str() << " "
        << ch.str() << "\n";
    DumpCompound(out, object.getProperties(), indent + "  ");
    if (ICurves::matches(object.getHeader()))
    {
        ICurves curves(object, kWrapExisting);
        for (std::size_t s = 0; s < curves.getSchema().getNumSamples(); ++s)
        {
            ICurvesSchema::Sample sample = curves.getSchema().getValue(ISampleSelector(index_t(s)));
            if (!sample.valid())
            {
                throw Alembic::Util::Exception("curves sample unreadable");
            }
            out << indent << "  curves " << s << ": " << sample.getPositions()->size() << " points "
                << sample.getNumCurves() << " curves\n";
        }
    }
    if (IXform::matches(object.getHeader()))
    {
        IXform xform(object, kWrapExisting);
        for (std::size_t s = 0; s < xform.getSchema().getNumSamples(); ++s)
        {
            out << indent << "  xform " << s << ": "
                << xform.getSchema().getValue(ISampleSelector(index_t(s))).getMatrix() << "\n";
        }
    }
    for (std::size_t i = 0; i < object.getNumChildren(); ++i)
    {
        DumpObject(out, object.getChild(i), indent + "  ");
    }
}
} // namespace detail

// Reads the whole archive under the throw policy. Throws Alembic::Util::Exception when anything cannot be read.
inline std::string DumpArchive(const std::string& path)
{
    using namespace Alembic::AbcGeom;
    Alembic::AbcCoreFactory::IFactory factory;
    Alembic::AbcCoreFactory::IFactory::CoreType core;
    IArchive archive = factory.getArchive(path, core);
    if (!archive.valid())
    {
        throw Alembic::Util::Exception(archive.getErrorHandler().getErrorLog());
    }
    std::ostringstream out;
    out << "version " << archive.getArchiveVersion() << "\n";
    for (uint32_t i = 0; i < archive.getNumTimeSamplings(); ++i)
    {
        TimeSamplingPtr ts = archive.getTimeSampling(i);
        out << "ts " << i << " " << ts->getTimeSamplingType().getNumSamplesPerCycle() << " "
            << ts->getTimeSamplingType().getTimePerCycle() << " max " << archive.getMaxNumSamplesForTimeSamplingIndex(i)
            << "\n";
    }
    detail::DumpObject(out, archive.getTop(), "");
    return out.str();
}

} // namespace AlembicTest
