#include <cstring>
#include <filesystem>

#include <Alembic/AbcCoreHDF5/All.h>

#include "ArchiveDump.h"
#include "SampleArchives.h"

namespace ArchiveTest
{

using namespace Alembic::AbcGeom;
using namespace AlembicTest;
using Alembic::AbcCoreFactory::IFactory;

namespace
{
std::size_t CountFiles(const std::filesystem::path& folder)
{
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        (void)entry;
        ++n;
    }
    return n;
}

// The bytes of the archive's time-sampling table (root child 4).
std::vector<std::uint8_t> TimeSamplingTable(const std::string& path)
{
    Alembic::Ogawa::IArchive file(path);
    auto data = file.getGroup()->getData(4);
    std::vector<std::uint8_t> bytes(data->getSize());
    data->read(bytes.size(), bytes.data(), 0);
    return bytes;
}
} // namespace

TEST(AlembicArchive, WritesBesideTheTargetAndMovesIntoPlaceOnClose)
{
    ScratchFolder folder;
    const std::string path = folder.File("out.abc");
    WriteBytes(path, {'o', 'l', 'd'});
    // What a writer killed half-way left beside the target goes with the next archive written there.
    WriteBytes(folder.File(".out.abc.k1ll3d.tmp"), {'O', 'g', 'a'});
    {
        OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        OObject child(archive.getTop(), "child");
        // While writing, the old file is untouched and the new one is a temporary sibling.
        EXPECT_EQ(ReadBytes(path), std::vector<std::uint8_t>({'o', 'l', 'd'}));
        EXPECT_EQ(CountFiles(folder.Path()), 2u);
        archive.reset();
        // The child still refers to the archive: nothing is finished yet.
        EXPECT_EQ(ReadBytes(path).size(), 3u);
    }
    EXPECT_EQ(CountFiles(folder.Path()), 1u);
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    ASSERT_EQ(archive.getTop().getNumChildren(), 1u);
    EXPECT_EQ(archive.getTop().getChildHeader(0).getName(), "child");

    // A folder that does not exist: a clean error, or an invalid archive under the quiet policy.
    const std::string missing = folder.File("no/such/folder.abc");
    EXPECT_THROW(OArchive(Alembic::AbcCoreOgawa::WriteArchive(), missing), Alembic::Util::Exception);
    OArchive quiet(Alembic::AbcCoreOgawa::WriteArchive(), missing, ErrorHandler::kQuietNoopPolicy);
    EXPECT_FALSE(quiet.valid());
    EXPECT_NE(quiet.getErrorHandler().getErrorLog().find("Could not create"), std::string::npos);
    EXPECT_FALSE(quiet.getTop().valid());
}

TEST(AlembicArchive, ArchiveInfoIsStoredAsMetaData)
{
    ScratchFolder folder;
    const std::string path = folder.File("info.abc");
    CreateArchiveWithInfo(Alembic::AbcCoreOgawa::WriteArchive(), path, 24.0, "Writer 1.0", "a description");
    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    std::string app, version, date, description;
    uint32_t api = 0;
    double fps = 0;
    GetArchiveInfo(archive, app, version, api, date, description, fps);
    EXPECT_EQ(app, "Writer 1.0");
    EXPECT_EQ(description, "a description");
    EXPECT_EQ(version.rfind("Alembic 1.8.8 (built ", 0), 0u);
    EXPECT_EQ(api, 10808u);
    EXPECT_EQ(date.size(), 24u);
    EXPECT_DOUBLE_EQ(fps, 24.0);
    EXPECT_EQ(archive.getTop().getMetaData().get("_ai_DCC_FPS"), "24.000000");

    // Empty texts are left out; a description holding ';' cannot be stored.
    CreateArchiveWithInfo(Alembic::AbcCoreOgawa::WriteArchive(), path, "", "");
    IArchive bare(Alembic::AbcCoreOgawa::ReadArchive(), path);
    EXPECT_FALSE(bare.getTop().getMetaData().hasKey("_ai_Application"));
    EXPECT_FALSE(bare.getTop().getMetaData().hasKey("_ai_Description"));
    EXPECT_THROW(CreateArchiveWithInfo(Alembic::AbcCoreOgawa::WriteArchive(), path, "app", "a;b"),
                 Alembic::Util::Exception);
    OArchive quiet = CreateArchiveWithInfo(Alembic::AbcCoreOgawa::WriteArchive(), path, "app", "a=b",
                                           ErrorHandler::kQuietNoopPolicy);
    EXPECT_FALSE(quiet.valid());
}

TEST(AlembicArchive, FactoryOpensOgawaAndRefusesEverythingElse)
{
    ScratchFolder folder;
    const std::string ogawa = folder.File("ok.abc");
    WriteRichArchive(ogawa);
    const std::string hdf5 = folder.File("hdf5.abc");
    WriteBytes(hdf5, {0x89, 'H', 'D', 'F', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0});
    const std::string text = folder.File("text.abc");
    WriteBytes(text, {'h', 'e', 'l', 'l', 'o'});

    IFactory factory;
    IFactory::CoreType core = IFactory::kHDF5;
    EXPECT_TRUE(factory.getArchive(ogawa, core).valid());
    EXPECT_EQ(core, IFactory::kOgawa);

    // Missing and foreign files are not archives: never an exception, an invalid archive of unknown kind.
    for (const std::string& path : {folder.File("missing.abc"), text})
    {
        IArchive archive = factory.getArchive(path, core);
        EXPECT_FALSE(archive.valid());
        EXPECT_EQ(core, IFactory::kUnknown);
    }
    // HDF5 archives: refused with a clear message, thrown under the throw policy.
    try
    {
        factory.getArchive(hdf5, core);
        FAIL() << "an HDF5 archive was accepted";
    }
    catch (const Alembic::Util::Exception& e)
    {
        EXPECT_NE(std::string(e.what()).find("HDF5 Alembic archives are not supported"), std::string::npos);
    }
    factory.setPolicy(ErrorHandler::kQuietNoopPolicy);
    IArchive refused = factory.getArchive(hdf5, core);
    EXPECT_FALSE(refused.valid());
    EXPECT_EQ(core, IFactory::kUnknown);
    EXPECT_NE(refused.getErrorHandler().getErrorLog().find("HDF5 Alembic archives are not supported"),
              std::string::npos);
    EXPECT_FALSE(refused.getTop().valid());

    // The HDF5 back end's constructors refuse as well; so does the Ogawa reader.
    EXPECT_THROW(OArchive(Alembic::AbcCoreHDF5::WriteArchive(), folder.File("new.abc")), Alembic::Util::Exception);
    IArchive viaHdf5(Alembic::AbcCoreHDF5::ReadArchive(), ogawa, ErrorHandler::kQuietNoopPolicy);
    EXPECT_NE(viaHdf5.getErrorHandler().getErrorLog().find("HDF5 Alembic archives are not supported"),
              std::string::npos);
    EXPECT_THROW(IArchive(Alembic::AbcCoreOgawa::ReadArchive(), hdf5), Alembic::Util::Exception);
    EXPECT_FALSE(std::filesystem::exists(folder.File("new.abc")));
}

TEST(AlembicArchive, TimeSamplingsAreStoredOnceWithTheirMaximumSampleCounts)
{
    ScratchFolder folder;
    const std::string path = folder.File("ts.abc");
    {
        OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
        EXPECT_EQ(archive.addTimeSampling(TimeSampling(1.0, 0.0)), 0u);
        const uint32_t fps24 = archive.addTimeSampling(TimeSampling(1.0 / 24.0, 1.0 / 24.0));
        EXPECT_EQ(fps24, 1u);
        EXPECT_EQ(archive.addTimeSampling(TimeSampling(1.0 / 24.0, 1.0 / 24.0)), fps24);
        const uint32_t acyclic =
            archive.addTimeSampling(TimeSampling(TimeSamplingType(TimeSamplingType::kAcyclic), {0.5, 0.75}));
        EXPECT_EQ(acyclic, 2u);
        OCompoundProperty props = archive.getTop().getProperties();
        OFloatProperty constant(props, "constant", fps24);
        OFloatProperty changing(props, "changing", fps24);
        for (int i = 0; i < 4; ++i)
        {
            constant.set(1.0f);
            changing.set(float(i));
        }
        OInt32Property two(props, "two", acyclic);
        two.set(1);
        two.set(2);
        OInt32Property none(props, "none", acyclic);
    }
    const std::vector<std::uint8_t> table = TimeSamplingTable(path);
    // Record 0: identity. Record 1: max 4, tpc 1/24 (55 55 55 55 55 55 a5 3f), start 1/24.
    ASSERT_EQ(table.size(), 24u + 24u + 32u);
    const std::uint8_t tpc24[8] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0xa5, 0x3f};
    EXPECT_EQ(table[24], 4);
    EXPECT_EQ(std::memcmp(table.data() + 28, tpc24, 8), 0);
    EXPECT_EQ(std::memcmp(table.data() + 40, tpc24, 8), 0);
    // Record 2: acyclic marker bits 0x7F9FFFFFFFFFFFFF.
    std::uint64_t marker = 0;
    std::memcpy(&marker, table.data() + 48 + 4, 8);
    EXPECT_EQ(marker, 0x7F9FFFFFFFFFFFFFULL);

    IArchive archive(Alembic::AbcCoreOgawa::ReadArchive(), path);
    ASSERT_EQ(archive.getNumTimeSamplings(), 3u);
    EXPECT_TRUE(archive.getTimeSampling(2)->getTimeSamplingType().isAcyclic());
    EXPECT_EQ(archive.getMaxNumSamplesForTimeSamplingIndex(1), 4);
    EXPECT_EQ(archive.getMaxNumSamplesForTimeSamplingIndex(2), 2);
    double start = 0, end = 0;
    GetArchiveStartAndEndTime(archive, start, end);
    EXPECT_DOUBLE_EQ(start, 1.0 / 24.0);
    EXPECT_DOUBLE_EQ(end, 0.75);
}

TEST(AlembicArchive, TimeSamplingTypesAndLookups)
{
    EXPECT_THROW(TimeSamplingType(0.0), Alembic::Util::Exception);
    EXPECT_THROW(TimeSampling(TimeSamplingType(2, 1.0), {0.0}), Alembic::Util::Exception);
    EXPECT_THROW(TimeSampling(TimeSamplingType(2, 1.0), {0.0, 2.0}), Alembic::Util::Exception);
    EXPECT_THROW(TimeSampling(TimeSamplingType(TimeSamplingType::kAcyclic), {1.0, 1.0}), Alembic::Util::Exception);

    const TimeSampling cyclic(TimeSamplingType(3, 1.0), {0.0, 0.2, 0.5});
    EXPECT_TRUE(cyclic.getTimeSamplingType().isCyclic());
    EXPECT_DOUBLE_EQ(cyclic.getSampleTime(4), 1.2);
    EXPECT_DOUBLE_EQ(cyclic.getSampleTime(8), 2.5);
    EXPECT_EQ(cyclic.getFloorIndex(1.3, 9).first, 4);
    EXPECT_EQ(cyclic.getCeilIndex(1.3, 9).first, 5);
    EXPECT_EQ(cyclic.getNearIndex(1.3, 9).first, 4);
    EXPECT_EQ(cyclic.getNearIndex(1.4, 9).first, 5);
    EXPECT_EQ(cyclic.getFloorIndex(1.2, 9).first, 4);
    EXPECT_EQ(cyclic.getCeilIndex(1.2, 9).first, 4);
    EXPECT_EQ(cyclic.getFloorIndex(-3.0, 9).first, 0);
    EXPECT_EQ(cyclic.getCeilIndex(100.0, 9).first, 8);

    const TimeSampling uniform(1.0 / 24.0, 1.0);
    EXPECT_EQ(uniform.getFloorIndex(1.0 + 10.0 / 24.0, 100).first, 10);
    EXPECT_EQ(uniform.getNearIndex(1.0 + 10.4 / 24.0, 100).first, 10);
}

} // namespace ArchiveTest
