// Settings file: the key=value rules of reading, rewriting in place, and whole-file replacement.
#include "LogTestSupport.h"
#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"
#include "TempFolder.h"

#include "NativeTools/SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace SettingsFileTests
{

using namespace Zantiv;
using TestSupport::ReadBytes;
using TestSupport::ScratchFolder;
using TestSupport::WriteBytes;

namespace
{

using Values = std::map<std::string, std::string>;

std::string Get(const SettingsFile& file, const char* key)
{
    std::string value = "<none>";
    file.GetValue(key, value);
    return value;
}

} // namespace

TEST(SettingsFile, FirstSettingIsReadLastOneIsListed)
{
    ScratchFolder folder("settings_twice");
    const std::string path = folder.File("Test.ini");
    WriteBytes(path, "; comment\nMode=GPU\n\nno setting here\nMode=Legacy\nOther=1");
    SettingsFile file(folder.WideFile("Test.ini"));
    EXPECT_TRUE(file.Exists());

    EXPECT_EQ(Get(file, "Mode"), "GPU");
    Values values;
    EXPECT_TRUE(file.GetAllValues(values));
    EXPECT_EQ(values, (Values{{"Mode", "Legacy"}, {"Other", "1"}}));

    // Only the first line for the key changes; every other line keeps its place, and every line now ends with a
    // line break.
    EXPECT_TRUE(file.SetValue("Mode", std::string_view("CPU")));
    EXPECT_EQ(ReadBytes(path), "; comment\nMode=CPU\n\nno setting here\nMode=Legacy\nOther=1\n");

    // Removing takes every line for the key.
    EXPECT_TRUE(file.RemoveValue("Mode"));
    EXPECT_EQ(ReadBytes(path), "; comment\n\nno setting here\nOther=1\n");
    EXPECT_EQ(Get(file, "Mode"), "<none>");
}

TEST(SettingsFile, KeyMatchingAndTrimming)
{
    ScratchFolder folder("settings_rules");
    WriteBytes(folder.File("Test.ini"), "Width =3\n Width=4\nPath=  /a b/c  \r\nEmpty=\nLogLevelFile=5\nA=b=c\n");
    const SettingsFile file(folder.WideFile("Test.ini"));

    struct Case
    {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Width", "<none>"},                 // a blank before '=' or at the start makes the line no setting for Width
        {"Width ", "3"},                     // ...but the blank belongs to the key
        {"Path", "/a b/c"},                  // the value is trimmed on both ends, CR included
        {"Empty", ""},                       // '=' and nothing else is an empty value
        {"Log", "<none>"},                   // the prefix is the key and '='
        {"LogLevelFile", "5"}, {"A", "b=c"}, // the value is the rest of the line
        {"a", "<none>"},                     // case-sensitive
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Get(file, c.key), c.expected) << c.key;
    }

    Values values;
    EXPECT_TRUE(file.GetAllValues(values));
    // The listing trims whole lines: the blanks after '=' stay with the value, the blank before it with the key.
    EXPECT_EQ(values, (Values{{"Width ", "3"},
                              {"Width", "4"},
                              {"Path", "  /a b/c"},
                              {"Empty", ""},
                              {"LogLevelFile", "5"},
                              {"A", "b=c"}}));
    EXPECT_EQ(file.ReadString("Path"), "/a b/c");
    EXPECT_EQ(file.ReadString("Missing"), "");
    EXPECT_EQ(file.ReadString("Missing", "/usr/bin/dot"), "/usr/bin/dot");
}

TEST(SettingsFile, MissingFileGivesDefaults)
{
    ScratchFolder folder("settings_missing");
    SettingsFile file(folder.WideFile("Missing.ini"));
    EXPECT_FALSE(file.Exists());
    std::string value = "kept";
    EXPECT_FALSE(file.GetValue("Key", value));
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(file.ReadString("DotPath", "default"), "default");
    Values values{{"kept", "1"}};
    EXPECT_FALSE(file.GetAllValues(values));
    EXPECT_EQ(values.size(), 1u);
    EXPECT_TRUE(file.RemoveValue("Key"));
    EXPECT_FALSE(file.Exists()); // nothing to remove, nothing written

    EXPECT_TRUE(file.SetValue("Key", std::string_view(" value with blanks ")));
    EXPECT_EQ(ReadBytes(folder.File("Missing.ini")), "Key= value with blanks \n");

    EXPECT_FALSE(SettingsFile(L"").Exists());
    EXPECT_FALSE(SettingsFile(folder.Path().wstring()).Exists()); // a folder is no settings file
}

TEST(SettingsFile, RoundTripOfNarrowAndWideValues)
{
    ScratchFolder folder("settings_roundtrip");
    SettingsFile file(folder.WideFile("Round.ini"));
    const Values written = {{"EnableFloatingPointExceptions", "1"},
                            {"ViewportHairDisplayMode", "2"},
                            {"DotPath", "/usr/bin/dot"},
                            {"ProfileSavePath", "/tmp/profiles with blanks"},
                            {"Bytes", "\x01\xff\x7f"}};
    for (const auto& [key, value] : written)
    {
        EXPECT_TRUE(file.SetValue(key.c_str(), std::string_view(value)));
    }
    // Setting an existing key again replaces it in place.
    EXPECT_TRUE(file.SetValue("ViewportHairDisplayMode", std::string_view("3")));
    Values expected = written;
    expected["ViewportHairDisplayMode"] = "3";
    Values read;
    EXPECT_TRUE(file.GetAllValues(read));
    EXPECT_EQ(read, expected);
    for (const auto& [key, value] : expected)
    {
        EXPECT_EQ(file.ReadString(key.c_str()), value);
    }

    // Wide values are stored as UTF-8: the narrow read gives the bytes, the wide read the text.
    const std::wstring wide = L"Gr\u00fc\u00dfe \u2713 \U0001F600";
    EXPECT_TRUE(file.SetValue("Greeting", std::wstring_view(wide)));
    EXPECT_EQ(file.ReadString("Greeting"), ToUtf8(wide));
    std::wstring readWide;
    EXPECT_TRUE(file.GetValue("Greeting", readWide));
    EXPECT_EQ(readWide, wide);
}

TEST(SettingsFile, MalformedLinesAreSkippedWithAWarning)
{
    ScratchFolder folder("settings_malformed");
    const std::string path = folder.File("Bad.ini");
    WriteBytes(path, "First=1\r\nthis line has no equals sign\r\n=no key\r\n   \r\n;Commented=1\r\nLast=2\r\n");
    SettingsFile file(folder.WideFile("Bad.ini"));

    TestSupport::ScopedCaptureLogger log;
    Values values;
    EXPECT_TRUE(file.GetAllValues(values));
    // The settings after a bad line are still read.
    EXPECT_EQ(values, (Values{{"First", "1"}, {"Last", "2"}}));
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(log.Levels()[0], Log::Level::Warning);
    EXPECT_NE(log.Messages()[0].find(L"line 2 is not a key=value setting"), std::wstring::npos);
    EXPECT_NE(log.Messages()[1].find(L"line 3 is not a key=value setting"), std::wstring::npos);

    // Lookups and rewrites pass the bad lines by and keep them; CR LF line ends are read as line ends.
    EXPECT_EQ(Get(file, "Last"), "2");
    EXPECT_TRUE(file.SetValue("Last", std::string_view("3")));
    EXPECT_EQ(ReadBytes(path), "First=1\nthis line has no equals sign\n=no key\n   \n;Commented=1\nLast=3\n");
}

TEST(SettingsFile, SettingsThatWouldReadBackDifferentlyAreRefused)
{
    ScratchFolder folder("settings_refused");
    const std::string path = folder.File("Test.ini");
    WriteBytes(path, "Key=1\n");
    SettingsFile file(folder.WideFile("Test.ini"));
    TestSupport::ScopedCaptureLogger log;

    struct Case
    {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Key", "2\nInjected=1"}, {"Key", "2\r"}, {"", "1"}, {"A=B", "1"}, {"Two\nLines", "1"}, {nullptr, "1"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(file.SetValue(c.key, std::string_view(c.value))) << (c.key ? c.key : "null");
    }
    EXPECT_EQ(ReadBytes(path), "Key=1\n");
    EXPECT_EQ(log.Messages().size(), std::size(cases));
}

TEST(SettingsFile, SavingReplacesTheFileWhole)
{
    ScratchFolder folder("settings_atomic");
    namespace fs = std::filesystem;

    // A folder that does not exist: nothing is written and false is returned.
    TestSupport::ScopedCaptureLogger log;
    SettingsFile nowhere(folder.WideFile("missing/Test.ini"));
    EXPECT_FALSE(nowhere.SetValue("Key", std::string_view("1")));
    EXPECT_FALSE(fs::exists(folder.File("missing")));
    EXPECT_EQ(log.Messages().size(), 1u);

    // A path that is a folder cannot be replaced; the folder stays.
    fs::create_directory(folder.File("AFolder.ini"));
    EXPECT_FALSE(SettingsFile(folder.WideFile("AFolder.ini")).SetValue("Key", std::string_view("1")));
    EXPECT_TRUE(fs::is_directory(folder.File("AFolder.ini")));

    // An existing file keeps its permission bits, and a symbolic link keeps pointing at the file it names.
    const std::string real = folder.File("Real.ini");
    WriteBytes(real, "Key=1\n");
    ::chmod(real.c_str(), 0600);
    fs::create_symlink(real, folder.File("Link.ini"));
    SettingsFile linked(folder.WideFile("Link.ini"));
    EXPECT_TRUE(linked.SetValue("Key", std::string_view("2")));
    EXPECT_TRUE(fs::is_symlink(folder.File("Link.ini")));
    EXPECT_EQ(ReadBytes(real), "Key=2\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // No temporary file is left beside the targets.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path().string()))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"AFolder.ini", "Link.ini", "Real.ini"}));
}

TEST(SettingsFile, UnreadableFileIsLeftAlone)
{
    if (::geteuid() == 0)
    {
        GTEST_SKIP() << "permission bits do not stop the super-user";
    }
    ScratchFolder folder("settings_unreadable");
    const std::string path = folder.File("Locked.ini");
    WriteBytes(path, "Key=1\nOther=2\n");
    ::chmod(path.c_str(), 0200);
    TestSupport::ScopedCaptureLogger log;
    SettingsFile file(folder.WideFile("Locked.ini"));
    EXPECT_FALSE(file.SetValue("Key", std::string_view("3")));
    EXPECT_FALSE(file.RemoveValue("Key"));
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadBytes(path), "Key=1\nOther=2\n");
}

} // namespace SettingsFileTests
