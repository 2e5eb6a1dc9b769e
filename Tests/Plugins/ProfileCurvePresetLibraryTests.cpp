// The folders of profile-curve presets: the default under the common application-data folder (created), the
// environment override, one folder per preset, and preset names that would leave the preset folder.
#include "Plugins/Hirsuvel/Private/ProfileCurvePresetLibrary.h"
#include "Tests/Support/ScratchFolder.h"

#include "NativeTools/StringTools.h"
#include "NativeTools/SystemTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace ProfileCurvePresetLibraryTests
{
using Zantiv::Plugins::ProfileCurvePresetLibrary;

class PresetLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("XDG_DATA_DIRS", scratch_.File("common").c_str(), 1);
        ::unsetenv("HIRSUVEL_MAYA_PRESET_DIR");
    }
    void TearDown() override
    {
        ::unsetenv("XDG_DATA_DIRS");
        ::unsetenv("HIRSUVEL_MAYA_PRESET_DIR");
    }
    static ProfileCurvePresetLibrary Make()
    {
        return ProfileCurvePresetLibrary(L".curvePreset", "CurvePreset", L"HirsuvelMaya", L"CurvePresets",
                                         "HIRSUVEL_MAYA_PRESET_DIR");
    }
    Zantiv::Testing::ScratchFolder scratch_{"presets"};
};

TEST_F(PresetLibraryTest, TheDefaultFolderLiesUnderTheCommonDataFolderAndExists)
{
    const ProfileCurvePresetLibrary library = Make();
    const std::filesystem::path expected =
        std::filesystem::path(scratch_.File("common")) / "Zantiv" / "HirsuvelMaya" / "CurvePresets";
    EXPECT_EQ(library.GetPresetPath(L""), expected.wstring());
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(library.GetFileExtension(), L".curvePreset");
    EXPECT_EQ(library.GetTypeName(), "CurvePreset");

    const std::wstring preset = library.GetPresetPath(L"soft tips");
    EXPECT_EQ(preset, (expected / "soft tips").wstring());
    EXPECT_TRUE(std::filesystem::is_directory(preset));
}

TEST_F(PresetLibraryTest, TheEnvironmentNamesAnotherFolderAndSetDirectoryIsNotCreated)
{
    ::setenv("HIRSUVEL_MAYA_PRESET_DIR", scratch_.File("mine").c_str(), 1);
    ProfileCurvePresetLibrary library = Make();
    EXPECT_EQ(library.GetDefaultDirectory(), Zantiv::ToWideString(scratch_.File("mine")));
    EXPECT_TRUE(std::filesystem::is_directory(scratch_.File("mine")));
    library.SetDirectory(Zantiv::ToWideString(scratch_.File("later")));
    EXPECT_FALSE(std::filesystem::exists(scratch_.File("later")));
    EXPECT_EQ(library.GetPresetPath(L""), Zantiv::ToWideString(scratch_.File("later")));
}

TEST_F(PresetLibraryTest, ANameThatWouldLeaveThePresetFolderIsRefused)
{
    const ProfileCurvePresetLibrary library = Make();
    const std::wstring absolute = Zantiv::ToWideString(scratch_.File("outside"));
    for (const std::wstring& name : {std::wstring(L"../x"), std::wstring(L"/tmp/x"), std::wstring(L"a/b"),
                                     std::wstring(L"a\\b"), std::wstring(L".."), std::wstring(L"."), absolute})
    {
        EXPECT_TRUE(library.GetPresetPath(name).empty()) << Zantiv::ToNarrowString(std::wstring_view(name));
    }
    EXPECT_FALSE(std::filesystem::exists(scratch_.File("outside")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(scratch_.File("common")) / "Zantiv" / "x"));
}

} // namespace ProfileCurvePresetLibraryTests
