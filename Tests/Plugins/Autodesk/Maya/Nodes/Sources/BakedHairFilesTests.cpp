// Loading baked strands from Alembic files: the first file read, the others appended in order with empty paths
// skipped, a failure leaving nothing half loaded, and a failing list reported once until the paths change.
#include "Tests/Plugins/Autodesk/Maya/BakedStrandsTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedHairFiles.h"

#include <gtest/gtest.h>

namespace BakedHairFilesTests
{
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::BakedHairFiles;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;

using BakedStrandsTestSupport::RootXs;
using BakedStrandsTestSupport::WriteStrands;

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
