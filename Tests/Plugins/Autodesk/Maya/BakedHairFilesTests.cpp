// Loading baked strands from Alembic files: the first file read, the others appended in order with empty paths
// skipped, a failure leaving nothing half loaded, and a failing list reported once until the paths change.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/BakedHairFiles.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/ScratchFolder.h"

#include <Alembic/AbcCoreOgawa/All.h>
#include <Alembic/AbcGeom/All.h>

#include <gtest/gtest.h>

namespace BakedHairFilesTests
{
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::BakedHairFiles;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;

/// Writes count strands of 3 points; strand s lies at x = first + s.
std::wstring WriteStrands(const Zantiv::Testing::ScratchFolder& folder, const std::string& name, int first, int count)
{
    const std::string path = folder.File(name);
    Alembic::AbcGeom::OArchive archive(Alembic::AbcCoreOgawa::WriteArchive(), path);
    Alembic::AbcGeom::OCurves object(archive.getTop(), "hair");
    std::vector<Imath::V3f> points;
    std::vector<std::int32_t> counts(std::size_t(count), 3);
    for (int s = 0; s < count; ++s)
    {
        for (int p = 0; p < 3; ++p)
        {
            points.emplace_back(float(first + s), float(p), 0.0f);
        }
    }
    object.getSchema().set(Alembic::AbcGeom::OCurvesSchema::Sample(points, counts, Alembic::AbcGeom::kLinear,
                                                                   Alembic::AbcGeom::kNonPeriodic));
    return std::wstring(path.begin(), path.end());
}

std::vector<float> RootXs(const Hair& hair)
{
    std::vector<float> xs;
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        xs.push_back(HairTestSupport::ReadStrand(hair, s, Zantiv::Hirsuvel::CoordinateSpace_Object)[0][0]);
    }
    return xs;
}

class BakedHairFilesTest : public ::testing::Test
{
protected:
    Zantiv::Testing::ScratchFolder folder_{"baked-files"};
    HairTestSupport::ReportCapture reports_;
};

TEST_F(BakedHairFilesTest, TheFirstFileIsReadAndTheOthersAppendedInOrder)
{
    const std::vector<std::wstring> paths = {
        WriteStrands(folder_, "one.abc", 10, 2), WriteStrands(folder_, "two.ABC", 20, 1), L"",
        WriteStrands(folder_, "four.abc", 40, 1), WriteStrands(folder_, "five.abc", 50, 2)};
    BakedHairFiles files;
    const auto hair = files.Load(paths);
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(RootXs(*hair), (std::vector<float>{10, 11, 20, 40, 50, 51}));
    EXPECT_EQ(files.Load({L"", paths[0]}), nullptr) << "no first path: nothing to load";
}

TEST_F(BakedHairFilesTest, AFailingListIsReportedOnceUntilThePathsChange)
{
    const std::wstring good = WriteStrands(folder_, "good.abc", 0, 1);
    const struct
    {
        const char* name;
        std::vector<std::wstring> paths;
        const wchar_t* message;
    } cases[] = {
        {"not an Alembic name", {L"hair.ab"}, L"hair.ab is not an Alembic hair file"},
        {"a missing first file",
         {L"/nonexistent/hair.abc"},
         L"Hair object in alembic archive does not have any vertices"},
        {"a missing appended file",
         {good, L"/nonexistent/more.abc"},
         L"Hair object in alembic archive does not have any vertices"},
        {"an appended name that is not Alembic", {good, L"", L"more.txt"}, L"more.txt is not an Alembic hair file"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BakedHairFiles files;
        reports_.log.messages.clear();
        EXPECT_EQ(files.Load(c.paths), nullptr);
        EXPECT_EQ(files.Load(c.paths), nullptr);
        EXPECT_EQ(reports_.log.Count(c.message), 1) << "reported once, not at every try";
        files.Forget();
        EXPECT_EQ(files.Load(c.paths), nullptr);
        EXPECT_EQ(reports_.log.Count(c.message), 2) << "tried again once the paths changed";
        EXPECT_NE(files.Load({good}), nullptr) << "another list is tried";
    }
}

} // namespace BakedHairFilesTests
