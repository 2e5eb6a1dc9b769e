// Prints an archive as the Alembic library's own tools do, so that what the reader makes of a file can be compared
// with what those tools printed for it: the archive information and every object with its properties (the echo
// tool, from its second line on), and the world bounds of every curves object and of the archive (the bounds tool).
#pragma once

#include <sstream>
#include <string>

#include <Alembic/Abc/All.h>
#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

namespace AlembicTest
{

namespace echo
{
using namespace Alembic::AbcGeom;

inline std::string DataTypeText(const DataType& type)
{
    std::string text = Alembic::Util::PODName(type.getPod());
    if (type.getExtent() > 1)
    {
        text += "[" + std::to_string(int(type.getExtent())) + "]";
    }
    return text;
}

inline void EchoProperties(std::ostringstream& out, const ICompoundProperty& compound, const std::string& indent)
{
    for (std::size_t i = 0; i < compound.getNumProperties(); ++i)
    {
        const PropertyHeader& header = compound.getPropertyHeader(i);
        if (header.isCompound())
        {
            out << indent << "CompoundProperty name=" << header.getName()
                << ";schema=" << header.getMetaData().get("schema") << "\n";
            EchoProperties(out, ICompoundProperty(compound, header.getName()), indent + "  ");
            continue;
        }
        std::size_t numSamples = 0;
        std::size_t arraySize = header.getDataType().getExtent();
        if (header.isScalar())
        {
            numSamples = IScalarProperty(compound, header.getName()).getNumSamples();
            out << indent << "ScalarProperty ";
        }
        else
        {
            IArrayProperty array(compound, header.getName());
            numSamples = array.getNumSamples();
            arraySize = 0;
            if (numSamples > 0)
            {
                ArraySamplePtr last;
                array.get(last, ISampleSelector(index_t(numSamples - 1)));
                arraySize = last ? last->size() : 0;
            }
            out << indent << "ArrayProperty ";
        }
        out << "name=" << header.getName() << ";interpretation=" << header.getMetaData().get("interpretation")
            << ";datatype=" << DataTypeText(header.getDataType()) << ";arraysize=" << arraySize
            << ";numsamps=" << numSamples << "\n";
    }
}

inline void EchoObject(std::ostringstream& out, const IObject& object)
{
    for (std::size_t i = 0; i < object.getNumChildren(); ++i)
    {
        const IObject child = object.getChild(i);
        out << "Object name=" << child.getFullName() << "\n";
        EchoProperties(out, child.getProperties(), "  ");
        EchoObject(out, child);
    }
}

inline void EchoBoundsOf(std::ostringstream& out, const IObject& object, const M44d& parentWorld, Box3d& archive)
{
    for (std::size_t i = 0; i < object.getNumChildren(); ++i)
    {
        const IObject child = object.getChild(i);
        M44d world = parentWorld;
        if (IXform::matches(child.getHeader()))
        {
            const XformSample sample = IXform(child, kWrapExisting).getSchema().getValue();
            world = sample.getInheritsXforms() ? sample.getMatrix() * parentWorld : sample.getMatrix();
        }
        else if (ICurves::matches(child.getHeader()))
        {
            const Box3d self = ICurves(child, kWrapExisting).getSchema().getValue().getSelfBounds();
            Box3d bounds;
            for (int corner = 0; corner < 8; ++corner)
            {
                const V3d p((corner & 1) ? self.max.x : self.min.x, (corner & 2) ? self.max.y : self.min.y,
                            (corner & 4) ? self.max.z : self.min.z);
                bounds.extendBy(p * world);
            }
            archive.extendBy(bounds);
            out << child.getFullName() << " (" << bounds.min.x << " " << bounds.min.y << " " << bounds.min.z << ") ("
                << bounds.max.x << " " << bounds.max.y << " " << bounds.max.z << ")\n";
        }
        EchoBoundsOf(out, child, world, archive);
    }
}
} // namespace echo

// What the echo tool prints for the archive at path after its own first line. Throws Alembic::Util::Exception when
// the archive cannot be read.
inline std::string EchoArchive(const std::string& path)
{
    Alembic::Abc::IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    std::string application, version, date, description;
    Alembic::Abc::uint32_t api = 0;
    Alembic::Abc::GetArchiveInfo(archive, application, version, api, date, description);
    std::ostringstream out;
    out << "  file written by: " << application << "\n  using Alembic : " << version << "\n  written on : " << date
        << "\n  user description : " << description << "\n\n";
    echo::EchoObject(out, archive.getTop());
    return out.str();
}

// What the bounds tool prints for the archive at path: the first sample's self bounds of every curves object
// carried into world space, then the archive's bounds.
inline std::string EchoBounds(const std::string& path)
{
    Alembic::Abc::IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    std::ostringstream out;
    Alembic::Abc::Box3d all;
    echo::EchoBoundsOf(out, archive.getTop(), Alembic::Abc::M44d(), all);
    out << "/ (" << all.min.x << " " << all.min.y << " " << all.min.z << ") (" << all.max.x << " " << all.max.y << " "
        << all.max.z << ")\n";
    return out.str();
}

} // namespace AlembicTest
