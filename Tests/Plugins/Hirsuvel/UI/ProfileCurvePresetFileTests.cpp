// Profile curve presets as files: the exact text a curve writes (under a comma locale too), reading it back with
// every interpolation type, and what loading refuses while keeping the curve's keys.
#include "Tests/Plugins/Hirsuvel/UI/FakeProfileCurve.h"
#include "Tests/Plugins/Hirsuvel/UI/PresetFileSupport.h"
#include "Tests/Support/CheckRecorder.h"
#include "Tests/Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ProfileCurvePresetFileTests
{

using FakeProfileCurveSupport::FakeProfileCurve;
using PresetFileSupport::PresetText;
using PresetFileSupport::ReadFile;
using PresetFileSupport::WriteFile;

class CurvePresetFiles : public ::testing::Test
{
protected:
    void SetUp() override { FakeProfileCurveSupport::ClearPresets(); }
};

TEST_F(CurvePresetFiles, ACurveWritesItsKeysAsTheExactFileEvenUnderACommaLocale)
{
    const Zantiv::Testing::CommaLocale comma(HV_TEST_LOCALE_DIR);
    const FakeProfileCurve curve;
    const std::filesystem::path path = FakeProfileCurveSupport::PresetRoot() / "exact.curvePreset";
    ASSERT_TRUE(curve.savePreset(path.wstring()));
    EXPECT_EQ(ReadFile(path), PresetText("0 0.5 1", "1 0.45 0", "3 3 3"));

    const FakeProfileCurve odd({{1e-07f, -2.5f, 0}, {0.25f, 1234567.0f, 1}, {0.75f, 0.125f, 2}});
    ASSERT_TRUE(odd.savePreset(path.wstring()));
    EXPECT_EQ(ReadFile(path), PresetText("1e-07 0.25 0.75", "-2.5 1.23457e+06 0.125", "0 1 2"));
    FakeProfileCurve loaded;
    ASSERT_TRUE(loaded.loadPreset(path.wstring()));
    EXPECT_EQ(loaded.getPositions(), (std::vector<float>{1e-07f, 0.25f, 0.75f}));
    EXPECT_EQ(loaded.getValues(), (std::vector<float>{-2.5f, 1234570.0f, 0.125f}));
    EXPECT_EQ(loaded.getInterpolations(), (std::vector<int>{0, 1, 2}));

    Zantiv::Testing::CheckRecorder checks;
    EXPECT_FALSE(curve.savePreset(L""));
    EXPECT_EQ(checks.Conditions(), std::vector<std::string>{"!filePath.empty()"});
    EXPECT_FALSE(curve.savePreset((FakeProfileCurveSupport::PresetRoot() / "absent" / "x.curvePreset").wstring()));
}

TEST_F(CurvePresetFiles, LoadingRefusesBrokenFilesWithAReasonAndKeepsTheKeys)
{
    struct Case
    {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"not XML", "<CurvePreset><positions>0 1"},
        {"another root", "<?xml version=\"1.0\"?>\n<Preset><positions>0</positions></Preset>\n"},
        {"no values", "<CurvePreset><positions>0 1</positions><interpolations>1 1</interpolations></CurvePreset>"},
        {"unequal lists", PresetText("0 1", "1 0", "1")},
        {"no number", PresetText("0 abc", "1 0", "1 1")},
        {"two blanks", PresetText("0 1", "1 0", "1  1")},
        {"too large", PresetText("0 1", "1 1e999", "1 1")},
    };
    const std::filesystem::path path = FakeProfileCurveSupport::PresetRoot() / "broken.curvePreset";
    for (const Case& test : cases)
    {
        WriteFile(path, test.text);
        FakeProfileCurve curve;
        std::string reason;
        EXPECT_FALSE(curve.loadPreset(path.wstring(), &reason)) << test.what;
        EXPECT_NE(reason.find(path.string()), std::string::npos) << test.what << ": " << reason;
        EXPECT_TRUE(curve.calls.empty()) << test.what;
        EXPECT_EQ(curve.getPositions(), (std::vector<float>{0.0f, 0.5f, 1.0f})) << test.what;
    }
    FakeProfileCurve curve;
    EXPECT_FALSE(curve.loadPreset((FakeProfileCurveSupport::PresetRoot() / "gone.curvePreset").wstring()));
    WriteFile(path, PresetText("", "", ""));
    EXPECT_TRUE(curve.loadPreset(path.wstring())) << "empty lists are a curve without keys";
    EXPECT_TRUE(curve.getPositions().empty());
}

} // namespace ProfileCurvePresetFileTests
