// Folder listing: files and sub-folders, empty and missing folders, shared positions of copies.
#include "LogTestSupport.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "TempFolder.h"

#include "NativeTools/DirectoryIterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace DirectoryIteratorTests
{

using namespace Zantiv;
using TestSupport::ScratchFolder;

namespace
{

/// (path, is folder) of every entry, sorted by path.
std::vector<std::pair<std::wstring, bool>> List(const std::wstring& folder)
{
    std::vector<std::pair<std::wstring, bool>> entries;
    for (DirectoryIterator it(folder); !it.IsEnd(); it.Next())
    {
        entries.emplace_back(it.Current().GetPath(), it.Current().IsDirectory());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

/// Collects the failed checks that a test provokes instead of printing them.
struct QuietChecks
{
    QuietChecks()
        : manager(nullptr, nullptr)
        , scoped(&manager)
    {
        manager.stackDepth = 0;
    }
    TestSupport::ScopedCaptureLogger log; // made first, so the manager logs to it
    AssertManager manager;
    TestSupport::ScopedAssertManager scoped;
};

} // namespace

TEST(DirectoryIterator, ListsFilesAndFolders)
{
    ScratchFolder folder("dir_list");
    TestSupport::WriteBytes(folder.File("a.txt"), "a");
    TestSupport::WriteBytes(folder.File("b.ini"), "b");
    std::filesystem::create_directory(folder.File("sub"));
    TestSupport::WriteBytes(folder.File("sub/inside.txt"), "not listed: the walk is not recursive");
    std::filesystem::create_directory_symlink(folder.File("sub"), folder.File("link"));

    const auto entries = List(folder.Path().wstring());
    const std::vector<std::pair<std::wstring, bool>> expected = {
        {folder.WideFile("a.txt"), false},
        {folder.WideFile("b.ini"), false},
        {folder.WideFile("link"), true},
        {folder.WideFile("sub"), true},
    };
    EXPECT_EQ(entries, expected);

    // A folder path ending with a separator joins the same way.
    EXPECT_EQ(List(folder.Path().wstring() + L"/"), expected);
    // Names that are not plain ASCII come back as they were made.
    TestSupport::WriteBytes(folder.File("sub/\xc3\xbc\xe2\x9c\x93.txt"), "");
    const auto unicode = List(folder.WideFile("sub"));
    ASSERT_EQ(unicode.size(), 2u);
    EXPECT_EQ(unicode[1].first, folder.WideFile("sub") + L"/\u00fc\u2713.txt");
}

TEST(DirectoryIterator, EmptyMissingAndNonFolders)
{
    ScratchFolder folder("dir_errors");
    EXPECT_TRUE(DirectoryIterator(folder.Path().wstring()).IsEnd());

    TestSupport::WriteBytes(folder.File("file.txt"), "x");
    for (const std::string& bad : {folder.File("missing"), folder.File("file.txt")})
    {
        try
        {
            DirectoryIterator it(ToWideString(bad));
            ADD_FAILURE() << bad << " was listed";
        }
        catch (const std::filesystem::filesystem_error& error)
        {
            // The standard error names the operation and the path.
            EXPECT_EQ(error.path1().string(), bad);
            EXPECT_NE(std::string(error.what()).find("directory iterator"), std::string::npos) << error.what();
        }
    }

    QuietChecks quiet;
    DirectoryIterator ended(folder.WideFile("../" + std::filesystem::path(folder.Path().string()).filename().string()));
    EXPECT_FALSE(ended.IsEnd()); // holds file.txt
    ended.Next();
    EXPECT_TRUE(ended.IsEnd());
    EXPECT_THROW(ended.Current(), std::logic_error);
    EXPECT_THROW(ended.Next(), std::logic_error);
    EXPECT_EQ(quiet.manager.GetFailureCount(), 2u);
}

TEST(DirectoryIterator, CopiesShareOnePosition)
{
    ScratchFolder folder("dir_copies");
    TestSupport::WriteBytes(folder.File("1"), "");
    TestSupport::WriteBytes(folder.File("2"), "");

    DirectoryIterator first(folder.Path().wstring());
    DirectoryIterator copy = first;
    const std::wstring firstPath = first.Current().GetPath();
    EXPECT_EQ(copy.Current().GetPath(), firstPath);
    copy.Next();
    EXPECT_NE(first.Current().GetPath(), firstPath); // advanced through the copy
    EXPECT_EQ(first.Current().GetPath(), copy.Current().GetPath());
    first.Next();
    EXPECT_TRUE(first.IsEnd());
    EXPECT_TRUE(copy.IsEnd()); // the shared listing is over for every copy

    // An entry removed after it was listed reads as no folder.
    DirectoryIterator again(folder.Path().wstring());
    std::filesystem::remove(ToNarrowString(again.Current().GetPath()));
    EXPECT_FALSE(again.Current().IsDirectory());
}

} // namespace DirectoryIteratorTests
