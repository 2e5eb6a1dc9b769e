// The archive reader under mutated archives: every input made from the Alembic files of the test data reads or
// fails with an Alembic error; none crashes, throws anything else or asks for memory its bytes cannot justify. The
// suite makes a short run; longer ones are asked for through the environment (Tests/Support/FuzzInputs.h).
#include "TestFiles.h"
#include "Tests/Support/FuzzInputs.h"
#include "Tests/Support/LargeAllocationGuard.h"

#include <Alembic/AbcCoreFactory/All.h>
#include <Alembic/AbcGeom/All.h>

#include <iostream>

namespace ArchiveFuzzTest
{

using namespace Alembic::AbcGeom;
using namespace AlembicTest;
using Zantiv::Testing::FuzzRun;

namespace
{

// The samples read of a property: the first two, one in the middle and the last (a damaged count may claim
// billions of samples of one stored value, which a file may rightly do).
std::vector<index_t> SamplesToRead(std::size_t count)
{
    std::vector<index_t> samples;
    for (const std::size_t s : {std::size_t(0), std::size_t(1), count / 2, count - 1})
    {
        if (s < count && std::find(samples.begin(), samples.end(), index_t(s)) == samples.end())
        {
            samples.push_back(index_t(s));
        }
    }
    return samples;
}

void ReadCompound(const ICompoundProperty& compound)
{
    for (std::size_t i = 0; i < compound.getNumProperties(); ++i)
    {
        const PropertyHeader& header = compound.getPropertyHeader(i);
        if (header.isCompound())
        {
            ReadCompound(ICompoundProperty(compound, header.getName()));
            continue;
        }
        const DataType& type = header.getDataType();
        if (header.isScalar())
        {
            IScalarProperty property(compound, header.getName());
            for (const index_t s : SamplesToRead(property.getNumSamples()))
            {
                const ISampleSelector selector(s);
                if (type.getPod() == kStringPOD)
                {
                    std::vector<std::string> values(type.getExtent());
                    property.get(values.data(), selector);
                }
                else if (type.getPod() == kWstringPOD)
                {
                    std::vector<std::wstring> values(type.getExtent());
                    property.get(values.data(), selector);
                }
                else
                {
                    std::vector<std::uint8_t> values(type.getNumBytes());
                    property.get(values.data(), selector);
                }
                property.getTimeSampling()->getSampleTime(s);
            }
            continue;
        }
        IArrayProperty property(compound, header.getName());
        for (const index_t s : SamplesToRead(property.getNumSamples()))
        {
            ArraySamplePtr sample;
            property.get(sample, ISampleSelector(s));
            if (!sample)
            {
                throw Alembic::Util::Exception(property.getErrorHandler().getErrorLog());
            }
            ArraySampleKey key;
            property.getKey(key, ISampleSelector(s));
            Dimensions dimensions;
            property.getDimensions(dimensions, ISampleSelector(s));
        }
    }
}

void ReadObject(const IObject& object)
{
    Digest hash;
    object.getPropertiesHash(hash);
    object.getChildrenHash(hash);
    object.getMetaData().serialize();
    ReadCompound(object.getProperties());
    const ObjectHeader& header = object.getHeader();
    if (ICurves::matches(header))
    {
        const ICurves curves(object, kWrapExisting);
        const ICurvesSchema& schema = curves.getSchema();
        for (const index_t s : SamplesToRead(schema.getNumSamples()))
        {
            if (!schema.getValue(ISampleSelector(s)).valid())
            {
                throw Alembic::Util::Exception("curves sample unreadable");
            }
        }
        IFloatGeomParam widths = schema.getWidthsParam();
        if (widths.valid() && widths.getNumSamples() > 0)
        {
            widths.getExpandedValue();
        }
        IV2fGeomParam uvs = schema.getUVsParam();
        if (uvs.valid() && uvs.getNumSamples() > 0)
        {
            uvs.getExpandedValue();
        }
    }
    if (IXform::matches(header))
    {
        const IXform xform(object, kWrapExisting);
        const IXformSchema& schema = xform.getSchema();
        for (const index_t s : SamplesToRead(schema.getNumSamples()))
        {
            schema.getValue(ISampleSelector(s)).getMatrix();
        }
        schema.getTimeSampling();
    }
    for (std::size_t i = 0; i < object.getNumChildren(); ++i)
    {
        object.getChildHeader(i);
        ReadObject(object.getChild(i));
    }
}

// Opens the archive as the tools do (the factory, the throwing policy) and reads every part of it once.
void ReadArchive(const std::string& path)
{
    Alembic::AbcCoreFactory::IFactory factory;
    Alembic::AbcCoreFactory::IFactory::CoreType core;
    IArchive archive = factory.getArchive(path, core);
    if (!archive.valid())
    {
        throw Alembic::Util::Exception(archive.getErrorHandler().getErrorLog());
    }
    for (uint32_t i = 0; i < archive.getNumTimeSamplings(); ++i)
    {
        archive.getTimeSampling(i)->getTimeSamplingType();
        archive.getMaxNumSamplesForTimeSamplingIndex(i);
    }
    ReadObject(archive.getTop());
}

} // namespace

TEST(AlembicArchiveFuzz, MutatedArchivesReadOrFailCleanly)
{
    const std::vector<std::vector<std::uint8_t>> seeds =
        Zantiv::Testing::ReadSeedFiles(std::string(HV_TEST_DATA_DIR) + "/Alembic", ".abc");
    ASSERT_GE(seeds.size(), 5u);
    const FuzzRun run = FuzzRun::FromEnvironment(400);
    // Many small files are written: in memory when the machine offers it.
    const ScratchFolder memory(std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                         : std::filesystem::temp_directory_path(),
                               "alembic-fuzz");
    const std::string path = memory.File("fuzzed.abc");
    std::uint64_t read = 0;
    std::uint64_t refused = 0;
    // No input of a few kilobytes needs this much at once.
    Zantiv::Testing::LargeAllocationGuard guard(std::size_t(256) << 20);
    for (std::uint64_t i = run.first; i < run.first + run.count; ++i)
    {
        WriteBytes(path, Zantiv::Testing::MakeFuzzInput(seeds, run.seed, i));
        try
        {
            ReadArchive(path);
            ++read;
        }
        catch (const Alembic::Util::Exception&)
        {
            ++refused;
        }
        catch (const std::exception& error)
        {
            ADD_FAILURE() << "input " << i << " of seed " << run.seed << " threw: " << error.what();
        }
        if (guard.RefusedCount() > 0)
        {
            ADD_FAILURE() << "input " << i << " of seed " << run.seed << " asked for " << guard.LargestRefused()
                          << " bytes at once";
            break;
        }
    }
    std::cout << run.count << " inputs from seed " << run.seed << ": " << read << " read, " << refused << " refused\n";
    if (run.count >= 100)
    {
        // The mutations reach both outcomes.
        EXPECT_GT(read, 0u);
        EXPECT_GT(refused, 0u);
    }
}

} // namespace ArchiveFuzzTest
