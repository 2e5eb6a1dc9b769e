// Conversions, hex text, number parsing, trimming, stream lines and splitting.
#include "NativeTools/ConversionBuffer.h"
#include "NativeTools/SplitString.h"
#include "NativeTools/StringTools.h"
#include "Tests/Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace StringToolsTests
{

using namespace Zantiv;

TEST(ConversionBuffer, CopiesViewsAndBorrowsTerminatedTexts)
{
    // A view into the middle of a text: the character after it is not zero, and must never be read.
    const char text[] = "abcdef";
    ConversionBuffer middle(std::string_view(text + 1, 3));
    EXPECT_TRUE(middle.IsOwning());
    EXPECT_STREQ(middle.Get(), "bcd");

    // A view ending exactly at the end of its storage is copied as well: nothing past it is looked at.
    std::string exact(5, 'x');
    ConversionBuffer exactBuffer(std::string_view(exact.data(), exact.size()));
    EXPECT_TRUE(exactBuffer.IsOwning());
    EXPECT_STREQ(exactBuffer.Get(), "xxxxx");

    ConversionBuffer empty(std::string_view{});
    EXPECT_FALSE(empty.IsOwning());
    EXPECT_STREQ(empty.Get(), "");

    std::string owned = "terminated";
    ConversionBuffer borrowed(owned);
    EXPECT_FALSE(borrowed.IsOwning());
    EXPECT_EQ(borrowed.Get(), owned.c_str());

    ConversionBuffer moved(std::move(middle));
    EXPECT_TRUE(moved.IsOwning());
    EXPECT_STREQ(moved.Get(), "bcd");
    EXPECT_FALSE(middle.IsOwning());
    EXPECT_STREQ(middle.Get(), "");
    // Through a reference, as generic code would move an element onto itself.
    ConversionBuffer& same = moved;
    moved = std::move(same);
    EXPECT_STREQ(moved.Get(), "bcd");
    moved = std::move(exactBuffer);
    EXPECT_STREQ(moved.Get(), "xxxxx");
}

TEST(StringTools, Utf8EncodesEachUnit)
{
    struct Case
    {
        wchar_t unit;
        std::string bytes;
    };
    const Case cases[] = {{L'A', "A"},
                          {0x00E9, "\xC3\xA9"},
                          {0x07FF, "\xDF\xBF"},
                          {0x0800, "\xE0\xA0\x80"},
                          {0x20AC, "\xE2\x82\xAC"},
                          {0xFFFF, "\xEF\xBF\xBF"},
                          {0x1F600, "\xF0\x9F\x98\x80"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ToUtf8(std::wstring(1, c.unit)), c.bytes) << std::hex << c.unit;
        EXPECT_EQ(FromUtf8(c.bytes), std::wstring(1, c.unit)) << std::hex << c.unit;
    }
    // A stray continuation byte stands for itself.
    EXPECT_EQ(FromUtf8("\x80z"), std::wstring(L"\x80z"));
}

TEST(StringTools, Utf8DecodingStopsAtTruncatedSequence)
{
    // Each text ends inside a multi-byte sequence; the decoder gives one replacement and reads nothing beyond.
    for (std::string_view text : {std::string_view("a\xC3", 2), std::string_view("a\xE2\x82", 3),
                                  std::string_view("a\xF0\x9F\x98", 4), std::string_view("a\xE2", 2)})
    {
        // Copy into storage of exactly that size so that a read past the end is caught by the sanitizer.
        std::unique_ptr<char[]> exact(new char[text.size()]);
        std::memcpy(exact.get(), text.data(), text.size());
        const std::wstring decoded = FromUtf8(std::string_view(exact.get(), text.size()));
        EXPECT_EQ(decoded, std::wstring(L"a\xFFFD"));
    }
}

TEST(StringTools, CodePageConversions)
{
    EXPECT_EQ(ToWideString("gr\xC3\xBC\xC3\x9F"), L"gr\u00FC\u00DF");
    EXPECT_EQ(ToNarrowString(L"gr\u00FC\u00DF"), "gr\xC3\xBC\xC3\x9F");
    EXPECT_EQ(ToWideString(std::string_view("\xFFx")), std::wstring(L"\xFFFDx"));
    EXPECT_EQ(ToNarrowString(std::wstring(1, wchar_t(0xD800))), "?");
    EXPECT_EQ(ToNarrowString(L"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
    EXPECT_TRUE(ToWideString(std::string_view()).empty());
    EXPECT_EQ(ToNarrowStringLossy(L"a\u00FF\u0100"), std::string("a\xFF\xFF"));
    // ASCII runs before, between and after other characters, and the last ASCII unit next to the first other.
    EXPECT_EQ(ToWideString("plain text"), L"plain text");
    EXPECT_EQ(ToNarrowString(L"plain text"), "plain text");
    EXPECT_EQ(ToNarrowString(L"ab\xD83D\xDE00"
                             L"cd\u00FCe"),
              "ab\xF0\x9F\x98\x80"
              "cd\xC3\xBC"
              "e");
    EXPECT_EQ(ToWideString("ab\xF0\x9F\x98\x80"
                           "cd\xC3\xBC"
                           "e"),
              L"ab\U0001F600cd\u00FCe");
    EXPECT_EQ(ToNarrowString(L"\x7F\x80"), "\x7F\xC2\x80");
    EXPECT_EQ(ToWideString("\x7F\xC2\x80"), L"\x7F\x80");
}

TEST(StringTools, HexText)
{
    const unsigned char bytes[] = {0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(ToHexString(bytes, 4, 2, ' '), "0102 0304");
    EXPECT_EQ(ToHexString(bytes, 4, 0, 0, 3), "010203\n04");
    EXPECT_EQ(ToHexString(bytes, 3, 0, 0, 3), "010203");
    EXPECT_EQ(ToHexString(bytes, 4, 1, ':'), "01:02:03:04");
    EXPECT_EQ(FromHexString("0a:FF"), std::string("\x0A\xFF"));
    EXPECT_EQ(FromHexString("0g"), "");
    EXPECT_EQ(FromHexString("abc"), "");
    EXPECT_EQ(HexDigitValue('7'), 7);
    EXPECT_EQ(HexDigitValue('f'), 15);
    EXPECT_EQ(HexDigitValue('F'), 15);
    EXPECT_EQ(HexDigitValue('g'), -1);
}

TEST(StringTools, NumberParsingFailureTexts)
{
    struct Case
    {
        std::string_view text;
        const char* invalid;
        const char* range;
    };
    const auto expectThrow = [](auto&& parse, std::string_view text, bool range, const char* message)
    {
        try
        {
            parse(text);
            ADD_FAILURE() << "no exception for " << text;
        }
        catch (const std::out_of_range& e)
        {
            EXPECT_TRUE(range) << text;
            EXPECT_STREQ(e.what(), message);
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_FALSE(range) << text;
            EXPECT_STREQ(e.what(), message);
        }
    };
    expectThrow(StringToInt, "abc", false, "invalid StringToInt argument");
    expectThrow(StringToInt, "", false, "invalid StringToInt argument");
    expectThrow(StringToInt, "3000000000", true, "StringToInt argument out of range");
    expectThrow(StringToInt, "-2147483649", true, "StringToInt argument out of range");
    expectThrow(StringToInt64, "x", false, "invalid StringToInt64 argument");
    expectThrow(StringToInt64, "9223372036854775808", true, "StringToInt64 argument out of range");
    expectThrow(StringToDouble, "e5", false, "invalid StringToDouble argument");
    expectThrow(StringToDouble, "1e400", true, "StringToDouble argument out of range");

    EXPECT_EQ(StringToInt(" 42abc"), 42);
    EXPECT_EQ(StringToInt("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(StringToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_DOUBLE_EQ(StringToDouble(" -1.5e3"), -1500.0);
    // The view is parsed alone, not the text that follows it in memory.
    const std::string digits = "12345";
    EXPECT_EQ(StringToInt(std::string_view(digits).substr(0, 2)), 12);

    int value = 7;
    EXPECT_FALSE(TryStringToInt("x", value));
    EXPECT_FALSE(TryStringToInt("3000000000", value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(TryStringToInt("-5", value));
    EXPECT_EQ(value, -5);
    std::int64_t big = 1;
    EXPECT_FALSE(TryStringToInt64("", big));
    EXPECT_EQ(big, 1);
    double d = 2.0;
    EXPECT_FALSE(TryStringToDouble("1e400", d));
    EXPECT_EQ(d, 2.0);
}

TEST(StringTools, DoublesReadThePointWhateverTheLocale)
{
    struct Case
    {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"0.5", 0.5},  {"1e-07", 1e-7}, {" \t\n+2.25rest", 2.25}, {"-.5e-3x", -0.0005},   {"5.", 5.0}, {"12abc", 12.0},
        {"0x10", 0.0}, {"1.5e", 1.5},   {"-inf", -HUGE_VAL},      {"INFINITY", HUGE_VAL},
    };
    const Zantiv::Testing::CommaLocale comma(HV_TEST_LOCALE_DIR);
    ASSERT_EQ(std::strtod("0.5", nullptr), 0.0) << "the C conversion stops at the point under this locale";
    for (const Case& c : cases)
    {
        EXPECT_EQ(StringToDouble(c.text), c.value) << c.text;
    }
    EXPECT_TRUE(std::isnan(StringToDouble("nan")));
    for (const char* invalid : {"", " ", "+", "-", "+-1", ",5", "e5", "."})
    {
        EXPECT_THROW(StringToDouble(invalid), std::invalid_argument) << invalid;
    }
    for (const char* outOfRange : {"1e400", "-1e400", "1e-400", "4e-320"})
    {
        EXPECT_THROW(StringToDouble(outOfRange), std::out_of_range) << outOfRange;
    }
    double d = 3.0;
    EXPECT_FALSE(TryStringToDouble("4e-320", d));
    EXPECT_TRUE(TryStringToDouble("0.25", d));
    EXPECT_EQ(d, 0.25);
}

TEST(StringTools, TrimCompareAndZeroes)
{
    EXPECT_EQ(Trim("  x \r\n"), "x");
    EXPECT_EQ(Trim(" \t\r\n"), "");
    EXPECT_EQ(Trim(L"--a-b--", L"-"), L"a-b");
    EXPECT_TRUE(StringsEqual(static_cast<const char*>(nullptr), nullptr));
    EXPECT_FALSE(StringsEqual("a", nullptr));
    EXPECT_TRUE(StringsEqual("ab", "ab"));
    EXPECT_FALSE(StringsEqual("ab", "abc"));
    EXPECT_TRUE(StringsEqual(L"w", L"w"));
    EXPECT_TRUE(IsAllZero(std::string(9, '\0')));
    EXPECT_TRUE(IsAllZero(""));
    std::string bytes(9, '\0');
    bytes[8] = 1;
    EXPECT_FALSE(IsAllZero(bytes));
    bytes[8] = 0;
    bytes[1] = 1;
    EXPECT_FALSE(IsAllZero(bytes));
}

TEST(StringTools, StreamLines)
{
    std::istringstream input("a\r\nb\rc");
    std::string line;
    EXPECT_TRUE(ReadLine(input, line));
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(ReadLine(input, line));
    EXPECT_EQ(line, "b");
    ReadLine(input, line);
    EXPECT_FALSE(input.fail());
    EXPECT_EQ(line, "c");
    EXPECT_FALSE(ReadLine(input, line));

    std::istringstream all("a\nb");
    EXPECT_EQ(ReadAllText(all), "a\r\nb\r\n");
    std::wistringstream wideAll(L"a\nb\n");
    EXPECT_EQ(ReadAllText(wideAll), L"a\r\nb\r\n");

    std::istringstream several("x\ny\n");
    std::vector<std::string> lines{"first"};
    ReadLines(several, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "x", "y"}));

    std::ostringstream output;
    WriteLines(output, {"p", "q"});
    EXPECT_EQ(output.str(), "p\nq\n");
    std::ostringstream bad;
    bad.setstate(std::ios::badbit);
    WriteLines(bad, {"p"});
    EXPECT_EQ(bad.str(), "");
}

TEST(StringTools, StringFromCallbackGrowsUntilTheTextFits)
{
    struct Source
    {
        std::string text;
        int calls = 0;
    } source{std::string(700, 'k')};
    const auto fill = [](char* buffer, std::uint32_t size, void* user, void*)
    {
        auto* s = static_cast<Source*>(user);
        ++s->calls;
        const std::size_t n = std::min<std::size_t>(s->text.size(), size);
        std::memcpy(buffer, s->text.data(), n);
        if (n < size)
        {
            buffer[n] = 0;
        }
    };
    EXPECT_EQ(GetStringFromCallback(fill, &source, nullptr), source.text);
    EXPECT_EQ(source.calls, 3); // 256, 512, 1024

    source.text = std::string(20000, 'z');
    source.calls = 0;
    EXPECT_EQ(GetStringFromCallback(fill, &source, nullptr).size(), 16384u);
    EXPECT_EQ(source.calls, 7);
}

TEST(SplitString, ReadsDelimitedRecordsNarrowAndWide)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", {}}, {"a", {"a"}}, {"a,,b,", {"a", "", "b"}}, {",a", {"", "a"}}, {",", {""}}, {"a,b,c", {"a", "b", "c"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SplitString(std::string_view(c.text), ','), c.pieces) << c.text;
        std::vector<std::wstring> wide;
        for (const std::string& piece : c.pieces)
        {
            wide.push_back(ToWideString(std::string_view(piece)));
        }
        EXPECT_EQ(SplitString(ToWideString(std::string_view(c.text)), L','), wide) << c.text;
    }
}

} // namespace StringToolsTests
