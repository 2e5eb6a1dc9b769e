// Dynamic libraries: loading the test library from a folder, the retry in the loading library's own folder,
// binding by name, failure texts and unloading with the last copy.
#include "LogTestSupport.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "TempFolder.h"

#include "NativeTools/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>

namespace DynamicLibraryTests
{

using namespace Zantiv;
using TestSupport::ScratchFolder;

namespace
{

using AddFunction = int (*)(int, int);

const std::wstring LibraryFolder = ToWideString(HV_TEST_LIBRARY_DIR);
const wchar_t* const LibraryName = L"NativeToolsTestLibrary";

/// Copies the test library into folder under a new file name.
void CopyLibrary(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(HV_TEST_LIBRARY_FILE, path, std::filesystem::copy_options::overwrite_existing);
}

bool IsInProcess(const std::string& path)
{
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
    {
        return false;
    }
    ::dlclose(handle);
    return true;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
        {
            break;
        }
        start = end + 1;
    }
    return lines;
}

} // namespace

TEST(DynamicLibrary, LoadsFromAFolderAndBindsByName)
{
    std::string error = "untouched";
    const DynamicLibrary library = DynamicLibrary::Load(LibraryName, LibraryFolder, &error);
    ASSERT_TRUE(library.IsLoaded()) << error;
    EXPECT_EQ(error, "untouched");

    const auto add = library.GetFunction<AddFunction>("HvTestLibrary_Add");
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(reinterpret_cast<void*>(add), library.GetSymbol("HvTestLibrary_Add"));

    // A function that exists but is not exported, and one that does not exist at all.
    for (const char* name : {"HvTestLibrary_Hidden", "Zuvo_Version"})
    {
        EXPECT_EQ(library.GetSymbol(name), nullptr);
        try
        {
            library.GetFunction<AddFunction>(name);
            ADD_FAILURE() << name << " was bound";
        }
        catch (const std::runtime_error& failure)
        {
            EXPECT_EQ(std::string(failure.what()), std::string("Function not found: ") + name);
        }
    }

    // Nothing is bound from an object that holds no library.
    const DynamicLibrary empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.GetSymbol("HvTestLibrary_Add"), nullptr);
    EXPECT_THROW(empty.GetFunction<AddFunction>("HvTestLibrary_Add"), std::runtime_error);
}

TEST(DynamicLibrary, NameWithAFolderPart)
{
    ScratchFolder folder("dl_folder_part");
    CopyLibrary(folder.File("plugins/deeper/libCopy.so"));
    for (const wchar_t* name : {L"plugins/deeper/Copy", L"plugins\\deeper\\Copy"})
    {
        std::string error;
        const DynamicLibrary library = DynamicLibrary::Load(name, folder.Path().wstring(), &error);
        ASSERT_TRUE(library) << error;
        EXPECT_EQ(library.GetFunction<AddFunction>("HvTestLibrary_Add")(20, 22), 42);
    }
    // The folder part may also carry the whole path.
    EXPECT_TRUE(DynamicLibrary::Load(folder.Path().wstring() + L"/plugins/deeper/Copy", L"", nullptr));
}

TEST(DynamicLibrary, RetriesInTheLoadingLibrarysOwnFolder)
{
    // The tests are linked into the test program, which lies beside the test library.
    const std::wstring own = DynamicLibrary::GetOwnFolder();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.back(), L'/');
    EXPECT_EQ(std::filesystem::canonical(ToNarrowString(own)), std::filesystem::canonical(HV_TEST_LIBRARY_DIR));

    ScratchFolder folder("dl_retry");
    std::string error = "untouched";
    EXPECT_TRUE(DynamicLibrary::Load(LibraryName, folder.Path().wstring(), &error));
    EXPECT_EQ(error, "untouched");
    // Without any folder the own folder is the only place looked in; there is no search path.
    EXPECT_TRUE(DynamicLibrary::Load(LibraryName, L"", &error));
    EXPECT_FALSE(DynamicLibrary::Load(L"c", L"", &error)); // would be found on the search path as libc.so
}

TEST(DynamicLibrary, FailureTextsOfBothAttempts)
{
    ScratchFolder folder("dl_failures");
    TestSupport::WriteBytes(folder.File("libBroken.so"), "this is not a library");

    // Missing file: the first attempt's reason names the given folder, the second the own folder.
    std::string error;
    EXPECT_FALSE(DynamicLibrary::Load(L"NoSuchLibrary", folder.Path().wstring(), &error));
    std::vector<std::string> lines = Lines(error);
    ASSERT_EQ(lines.size(), 2u) << error;
    EXPECT_NE(lines[0].find(folder.File("libNoSuchLibrary.so")), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(ToNarrowString(DynamicLibrary::GetOwnFolder()) + "libNoSuchLibrary.so"), std::string::npos)
        << lines[1];

    // A file that is no library.
    EXPECT_FALSE(DynamicLibrary::Load(L"Broken", folder.Path().wstring(), &error));
    lines = Lines(error);
    ASSERT_EQ(lines.size(), 2u) << error;
    EXPECT_NE(lines[0].find("libBroken.so"), std::string::npos);

    // When the given folder is the own folder there is one attempt and one reason.
    EXPECT_FALSE(DynamicLibrary::Load(L"NoSuchLibrary", DynamicLibrary::GetOwnFolder(), &error));
    EXPECT_EQ(Lines(error).size(), 1u) << error;

    // Without an error text the failure is logged as a warning, not thrown; the constructor throws.
    {
        TestSupport::ScopedCaptureLogger log;
        EXPECT_FALSE(DynamicLibrary::Load(L"NoSuchLibrary", folder.Path().wstring(), nullptr));
        EXPECT_EQ(LoadDynamicLibrary(folder.WideFile("libNoSuchLibrary.so"), nullptr), nullptr);
        EXPECT_EQ(LoadDynamicLibrary(folder.WideFile("libNoSuchLibrary.so"), &error), nullptr);
        ASSERT_EQ(log.Messages().size(), 2u);
        EXPECT_EQ(log.Levels()[0], Log::Level::Warning);
        EXPECT_EQ(log.Messages()[0].rfind(L"Could not load NoSuchLibrary, error: ", 0), 0u) << log.Messages()[0];
        EXPECT_EQ(
            log.Messages()[1].rfind(L"Could not load " + folder.WideFile("libNoSuchLibrary.so") + L", error: ", 0), 0u)
            << log.Messages()[1];
    }
    try
    {
        DynamicLibrary library(L"NoSuchLibrary", folder.Path().wstring());
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& failure)
    {
        const std::string text = failure.what();
        EXPECT_EQ(text.rfind("Failed to load dynamic library NoSuchLibrary, error: ", 0), 0u) << text;
        EXPECT_NE(text.find("libNoSuchLibrary.so"), std::string::npos);
    }
    EXPECT_NO_THROW(DynamicLibrary(LibraryName, LibraryFolder));
}

TEST(DynamicLibrary, TheLastCopyUnloads)
{
    ScratchFolder folder("dl_unload");
    const std::string path = folder.File("libUnload.so");
    CopyLibrary(path);

    DynamicLibrary first = DynamicLibrary::Load(L"Unload", folder.Path().wstring(), nullptr);
    ASSERT_TRUE(first);
    const auto count = first.GetFunction<int (*)()>("HvTestLibrary_GetCallCount");
    first.GetFunction<AddFunction>("HvTestLibrary_Add")(1, 1);
    EXPECT_EQ(count(), 1);

    DynamicLibrary second = first;
    DynamicLibrary third = std::move(second);
    EXPECT_FALSE(second);
    EXPECT_EQ(third.GetHandle(), first.GetHandle());

    first = DynamicLibrary();
    EXPECT_TRUE(IsInProcess(path));
    EXPECT_EQ(count(), 1); // still mapped through the remaining copy
    third = DynamicLibrary();
    EXPECT_FALSE(IsInProcess(path));
}

} // namespace DynamicLibraryTests
