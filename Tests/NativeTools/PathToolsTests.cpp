// Taking paths apart and joining them.
#include "NativeTools/PathTools.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "Tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace PathToolsTests
{

using namespace Zantiv;

TEST(PathTools, DirectoryAndFileNames)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* directory;
        const wchar_t* file;
        const wchar_t* stem;
    };
    // A root keeps its separator, written as a forward slash after a drive: "C:\b.txt" lies in
    // "C:/". Without that separator the drive alone is the folder, as in "C:b.txt". A path ending
    // in a separator has an empty file name, and the stem loses only the last extension, so
    // "x.tar.gz" gives "x.tar".
    const Case cases[] = {
        {L"C:\\a\\b.txt", L"C:\\a", L"b.txt", L"b"},
        {L"C:\\b.txt", L"C:/", L"b.txt", L"b"},
        {L"C:b.txt", L"C:", L"b.txt", L"b"},
        {L"b.txt", L"", L"b.txt", L"b"},
        {L"/x", L"/", L"x", L"x"},
        {L"a/b/", L"a/b", L"", L""},
        {L"C:b", L"C:", L"b", L"b"},
        {L"/usr/lib/x.tar.gz", L"/usr/lib", L"x.tar.gz", L"x.tar"},
        {L"C:\\a.d\\b", L"C:\\a.d", L"b", L"b"},
        {L"", L"", L"", L""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetDirectoryName(c.path), c.directory) << c.path;
        EXPECT_EQ(GetFileName(c.path), c.file) << c.path;
        EXPECT_EQ(GetFileNameWithoutExtension(c.path), c.stem) << c.path;
    }
}

TEST(PathTools, ExtensionsComeFromTheFileNameOnly)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* without;
        const wchar_t* extension;
    };
    // In these cases the two results put together give the path again. The colon of a drive ends
    // the search like a separator, so "C:.hidden" splits into "C:" and ".hidden", and a final dot
    // is an extension of its own.
    const Case cases[] = {
        {L"C:\\a.d\\b", L"C:\\a.d\\b", L""}, // a dot in a folder name is no extension
        {L"/home/u.v/w/file", L"/home/u.v/w/file", L""},
        {L"/data/groom.v2/hair.abc", L"/data/groom.v2/hair", L".abc"},
        {L"x.tar.gz", L"x.tar", L".gz"},
        {L"C:.hidden", L"C:", L".hidden"},
        {L"dir\\name.", L"dir\\name", L"."},
        {L"plain", L"plain", L""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RemoveExtension(c.path), c.without) << c.path;
        EXPECT_EQ(GetExtension(c.path), c.extension) << c.path;
    }
}

TEST(PathTools, CombineAndRooted)
{
    // A separator already at the end of the first part is kept as it is, whichever kind it is, and
    // no second one is added.
    EXPECT_EQ(CombinePath(L"/a/", L"x"), L"/a/x");
    EXPECT_EQ(CombinePath(L"C:\\a\\", L"x"), L"C:\\a\\x");
    // White space around both parts is trimmed before joining.
    EXPECT_EQ(CombinePath(L" /a ", L" b "), L"/a/b");
    EXPECT_EQ(CombinePath(L"", L"b"), L"b");
    // A part that is empty after trimming adds no separator either.
    EXPECT_EQ(CombinePath(L"a", L"  "), L"a");
    // Joining is purely textual: doubled separators stay and ".." is not resolved.
    EXPECT_EQ(CombinePath(L"a//", L"../b"), L"a//../b");
    EXPECT_EQ(CombinePath(std::string_view("a"), std::string_view("b")), "a/b");

    // A drive without a separator means the current folder on that drive, so it is not rooted.
    EXPECT_FALSE(IsRootedPath(L"C:"));
    EXPECT_TRUE(IsRootedPath(L"C:\\"));
    EXPECT_TRUE(IsRootedPath(L"\\\\server"));
    EXPECT_TRUE(IsRootedPath(L"/usr"));
    EXPECT_FALSE(IsRootedPath(L"a\\b"));
    EXPECT_FALSE(IsRootedPath(L""));
    EXPECT_TRUE(IsPathSeparator(L'/'));
    EXPECT_TRUE(IsPathSeparator(L'\\'));
    EXPECT_FALSE(IsPathSeparator(L':'));
    EXPECT_EQ(GetWhiteSpace(), L" \t\r\n");
}

TEST(PathTools, AbsolutePaths)
{
    // The current folder belongs to the whole process, so it is saved here and put back at the
    // end.
    const std::wstring current = GetCurrentDirectory();
    ASSERT_TRUE(SetCurrentDirectory(L"/tmp"));
    // Read back instead of assuming "/tmp", which may be a link that the system reports under its
    // real path.
    const std::wstring here = GetCurrentDirectory();
    EXPECT_EQ(GetAbsolutePath(L"./x"), here + L"/x");
    EXPECT_EQ(GetAbsolutePath(L"y/z"), here + L"/y/z");
    EXPECT_EQ(GetAbsolutePath(L""), here);
    // A path with a drive is returned unchanged, although it is not rooted.
    EXPECT_EQ(GetAbsolutePath(L"C:x"), L"C:x");
    EXPECT_EQ(GetAbsolutePath(L"/abs"), L"/abs");
    SetCurrentDirectory(current);
}

TEST(PathTools, FileSizes)
{
    const Testing::ScratchFolder folder("path-tools");
    const std::wstring path = folder.WideFile("size.bin");
    {
        // Binary mode keeps the byte count exact, and the scope closes the file so that its size
        // is final before it is asked for.
        std::ofstream file(ToNarrowString(path), std::ios::binary);
        file << std::string(1234, 'q');
    }
    EXPECT_EQ(GetFileSize(path), 1234u);
    DeleteFile(path);
    // A missing file and, below, a folder both give 0, so 0 does not tell them from an empty file.
    EXPECT_EQ(GetFileSize(path), 0u);
    EXPECT_EQ(GetFileSize(GetTempDirectory()), 0u);
}

TEST(PathTools, CommonApplicationData)
{
    SetEnvironmentVariable("XDG_DATA_DIRS", "/tmp:/usr/share");
    // The first entry of the colon-separated list is used.
    EXPECT_EQ(GetCommonApplicationDataPath(L"Maker", L"Product"), L"/tmp/Maker/Product");
    // An empty maker drops its folder level instead of leaving a double separator.
    EXPECT_EQ(GetCommonApplicationDataPath(L"", L"Product"), L"/tmp/Product");
}

} // namespace PathToolsTests
