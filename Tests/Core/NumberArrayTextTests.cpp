#include "Core/NumberArrayText.h"
#include "Tests/Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <stdexcept>

namespace Zantiv
{
namespace NumberArrayTextTests
{

namespace
{

TEST(NumberArrayText, WritesFloatsWithSixSignificantDigits)
{
    struct Case
    {
        std::vector<float> values;
        wchar_t separator;
        const wchar_t* text;
    };
    const Case cases[] = {
        {{0.0f, 0.5f, 1.0f}, L' ', L"0 0.5 1"}, {{0.123456789f}, L' ', L"0.123457"},  {{1e-7f}, L' ', L"1e-07"},
        {{1234567.0f}, L' ', L"1.23457e+06"},   {{-2.5f, 100.0f}, L' ', L"-2.5 100"}, {{}, L' ', L""},
        {{1.0f, 2.0f}, NoSeparator, L"12"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FloatArrayToString(c.values, c.separator), c.text);
    }
    EXPECT_EQ(IntArrayToString({3, 3, 3}, L' '), L"3 3 3");
    EXPECT_EQ(IntArrayToString({-1, 0, 42}, L','), L"-1,0,42");
    EXPECT_EQ(IntArrayToString({}, L' '), L"");
}

TEST(NumberArrayText, WritesEveryNumberAsADefaultWideStreamDoes)
{
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       1e-5f,
                                       0.0001f,
                                       99999.95f,
                                       999999.5f,
                                       123456.7f,
                                       -3.0e-38f,
                                       1.0e-45f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN(),
                                       -std::numeric_limits<float>::quiet_NaN()};
    const std::vector<int> ints = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    std::wostringstream floatStream, intStream;
    for (std::size_t i = 0; i < floats.size(); ++i)
    {
        floatStream << (i > 0 ? L" " : L"") << floats[i];
    }
    for (std::size_t i = 0; i < ints.size(); ++i)
    {
        intStream << (i > 0 ? L" " : L"") << ints[i];
    }
    EXPECT_EQ(FloatArrayToString(floats, L' '), floatStream.str());
    EXPECT_EQ(IntArrayToString(ints, L' '), intStream.str());
}

TEST(NumberArrayText, SplitsLikeDelimitedRecords)
{
    EXPECT_EQ(SplitString(L"", L' '), std::vector<std::wstring>{});
    EXPECT_EQ(SplitString(L"a", L' '), std::vector<std::wstring>{L"a"});
    EXPECT_EQ(SplitString(L"a,,b,", L','), (std::vector<std::wstring>{L"a", L"", L"b"}));
    EXPECT_EQ(SplitString(L",a", L','), (std::vector<std::wstring>{L"", L"a"}));
    EXPECT_EQ(SplitString(L",", L','), (std::vector<std::wstring>{L""}));
}

TEST(NumberArrayText, ReadsBackWhatItWrites)
{
    std::vector<float> floats;
    StringToFloatArray(L"0 0.5 1", L' ', floats);
    EXPECT_EQ(floats, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    StringToFloatArray(L"0 0.5 1 ", L' ', floats);
    EXPECT_EQ(floats, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    StringToFloatArray(L"", L' ', floats);
    EXPECT_TRUE(floats.empty());

    std::vector<int> ints;
    StringToIntArray(L"12abc -3", L' ', ints);
    EXPECT_EQ(ints, (std::vector<int>{12, -3}));
}

TEST(NumberArrayText, RoundTripsUnderACommaLocale)
{
    const Zantiv::Testing::CommaLocale comma(HV_TEST_LOCALE_DIR);
    const std::vector<float> values = {0.0f, 0.5f, 1e-7f, -2.25f, 1234567.0f};
    const std::wstring text = FloatArrayToString(values, L' ');
    EXPECT_EQ(text, L"0 0.5 1e-07 -2.25 1.23457e+06");
    std::vector<float> back;
    StringToFloatArray(text, L' ', back);
    EXPECT_EQ(back, (std::vector<float>{0.0f, 0.5f, 1e-7f, -2.25f, 1234570.0f}));
}

TEST(NumberArrayText, RaisesConversionErrorsKeepingWhatWasRead)
{
    std::vector<float> floats;
    EXPECT_THROW(StringToFloatArray(L"1  2", L' ', floats), std::invalid_argument);
    EXPECT_EQ(floats, std::vector<float>{1.0f});
    EXPECT_THROW(StringToFloatArray(L"1 word", L' ', floats), std::invalid_argument);
    EXPECT_THROW(StringToFloatArray(L"1e400", L' ', floats), std::out_of_range);

    std::vector<int> ints;
    EXPECT_THROW(StringToIntArray(L"1 3000000000", L' ', ints), std::out_of_range);
    EXPECT_EQ(ints, std::vector<int>{1});
    // A character beyond 8 bits becomes byte 255, which is no digit.
    EXPECT_THROW(StringToIntArray(L"\x0661", L' ', ints), std::invalid_argument);
}

} // namespace

} // namespace NumberArrayTextTests
} // namespace Zantiv
