// Local and UTC dates: construction, conversion, shifting, formatting and parsing.
#include "NativeTools/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace DateTimeTests
{

using namespace Zantiv;

namespace
{
/// Runs the tests of this file in a fixed time zone with daylight saving.
class DateTimeTest : public ::testing::Test
{
protected:
    // The expected hours and offsets below hold only in this zone: 60 minutes ahead of UTC in
    // winter and 120 in summer. The old value is copied into a string before setenv, which may
    // invalidate the pointer from getenv. The tzset call makes the C library take up the change.
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        hadZone_ = tz != nullptr;
        if (hadZone_)
            oldZone_ = tz;
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
    }
    // Restores the zone for other tests in the same process. A variable that was not set is
    // removed again, because an empty TZ does not mean the same as a missing one.
    void TearDown() override
    {
        if (hadZone_)
            ::setenv("TZ", oldZone_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Tells a missing TZ from an empty one, which oldZone_ alone could not do.
    bool hadZone_ = false;
    std::string oldZone_;
};
} // namespace

TEST_F(DateTimeTest, ConstructionChecksRanges)
{
    const DateTime value(2019, 5, 7, 13, 45, 10, DateTimeKind::Local);
    EXPECT_EQ(value.GetYear(), 2019);
    EXPECT_EQ(value.GetMonth(), 5);
    EXPECT_EQ(value.GetDay(), 7);
    EXPECT_EQ(value.GetHour(), 13); // the wall-clock hour stays although daylight saving is in effect
    EXPECT_EQ(value.GetDaylightSaving(), 1);
    EXPECT_EQ(value.GetDayOfWeek(), 2); // Tuesday
    // One hour of zone offset plus one of daylight saving, as the date lies in May.
    EXPECT_EQ(value.GetUtcOffsetMinutes(), 120);

    const DateTime utc(2019, 5, 7, 13, 45, 10, DateTimeKind::Utc);
    // The date is the same Tuesday, yet a value built as UTC reports 0, so this 0 must not be read
    // as Sunday.
    EXPECT_EQ(utc.GetDayOfWeek(), 0);
    EXPECT_EQ(utc.GetUtcOffsetMinutes(), 0);

    // Each row breaks a single field, in order: month 13, month 0, hour -1, year 1899, year 10000,
    // day 32, minute 60 and second 62.
    const int bad[][6] = {{2019, 13, 1, 0, 0, 0}, {2019, 0, 1, 0, 0, 0},  {2019, 1, 1, -1, 0, 0},
                          {1899, 1, 1, 0, 0, 0},  {10000, 1, 1, 0, 0, 0}, {2019, 1, 32, 0, 0, 0},
                          {2019, 1, 1, 0, 60, 0}, {2019, 1, 1, 0, 0, 62}};
    for (const auto& f : bad)
    {
        try
        {
            // The failure below is reached only if the constructor accepts the values.
            DateTime(f[0], f[1], f[2], f[3], f[4], f[5], DateTimeKind::Local);
            ADD_FAILURE() << f[0] << "-" << f[1] << "-" << f[2];
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_STREQ(e.what(), "date values are out of range");
        }
    }
    // An impossible day rolls over.
    const DateTime april31(2019, 4, 31, 0, 0, 0, DateTimeKind::Local);
    // The range check lets day 31 through for any month. April has 30 days, so the one day too
    // many becomes 1 May.
    EXPECT_EQ(april31.GetMonth(), 5);
    EXPECT_EQ(april31.GetDay(), 1);
}

TEST_F(DateTimeTest, FormatAndStream)
{
    const DateTime value(2019, 5, 7, 13, 45, 0, DateTimeKind::Local);
    EXPECT_EQ(value.Format(L"%Y-%m-%d %H:%M:%S"), L"2019-05-07 13:45:00");
    EXPECT_EQ(value.Format(L"%Y-%m-%d_%H-%M-%S"), L"2019-05-07_13-45-00");
    // The view covers just the 8 characters of the date pattern. The XYZ behind it would show up
    // if Format read on to the terminator.
    EXPECT_EQ(value.Format(std::wstring_view(L"%Y-%m-%dXYZ", 8)), L"2019-05-07");
    EXPECT_EQ(value.Format(L""), L"");
    EXPECT_EQ(value.Format(std::wstring(130, L'x')), L""); // does not fit
    EXPECT_EQ(DateTime().Format(L"%Y"), L"");
    std::ostringstream stream;
    stream << value << "|" << DateTime();
    EXPECT_EQ(stream.str(), "2019-05-07 13:45:00|");
}

TEST_F(DateTimeTest, Parse)
{
    struct Case
    {
        const char* text;
        const char* format;
        bool ok;
        int fields[6];
    };
    // An empty format accepts a date alone or with a full time, but not a time without seconds.
    // Other formats act as patterns: a literal dot is escaped, %% stands for a percent sign, and
    // an unclosed bracket makes parsing return false. February 2019 has 28 days, so day 30 becomes
    // 2 March.
    const Case cases[] = {
        {"2019-05-07", "", true, {2019, 5, 7, 0, 0, 0}},
        {"2019-05-07 13:45:00", "", true, {2019, 5, 7, 13, 45, 0}},
        {"2019-5-7", "", true, {2019, 5, 7, 0, 0, 0}},
        {"2019-05-07 13:45", "", false, {}},
        {"1899-12-31", "", false, {}},
        {"2019-02-30", "", true, {2019, 3, 2, 0, 0, 0}},
        {"2019-05-07 25:00:00", "", false, {}},
        {"x2019-05-07", "", false, {}},
        {"07.05.2019 08h", "%d\\.%m\\.%Y %Hh", true, {2019, 5, 7, 8, 0, 0}},
        {"100% 2019/05/07", "100%% %Y/%m/%d", true, {2019, 5, 7, 0, 0, 0}},
        {"19-05-07", "%y-%m-%d", false, {}},
        {"13:45", "%H:%M", false, {}},
        {"2019-05-07", "%Y-%m-%d(", false, {}},
    };
    for (const Case& c : cases)
    {
        // The year 2000 occurs in no case, so finding it afterwards proves that a failed parse
        // left the result untouched.
        DateTime result(2000, 1, 1, 0, 0, 0, DateTimeKind::Local);
        EXPECT_EQ(DateTime::Parse(c.text, c.format, result), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(result, DateTime(c.fields[0], c.fields[1], c.fields[2], c.fields[3], c.fields[4], c.fields[5],
                                       DateTimeKind::Local))
                << c.text;
        }
        else
        {
            EXPECT_EQ(result.GetYear(), 2000) << c.text;
        }
    }
    // The constructor has no return value to report a failure, so bad text gives an empty date.
    EXPECT_TRUE(DateTime("garbage", "").IsEmpty());
    EXPECT_EQ(DateTime("2020-01-02", "").GetDay(), 2);
}

TEST_F(DateTimeTest, ConversionsAndArithmetic)
{
    const DateTime local(2019, 5, 7, 13, 45, 0, DateTimeKind::Local);
    const DateTime utc = local.ToUtc();
    EXPECT_EQ(utc.GetKind(), DateTimeKind::Utc);
    // Berlin is two hours ahead in May, so 13:45 becomes 11:45.
    EXPECT_EQ(utc.GetHour(), 11);
    EXPECT_EQ(utc.ToLocal(), local);
    EXPECT_EQ(utc.ToTimeT(), local.ToTimeT());
    EXPECT_EQ(DateTime(local.ToTimeT(), DateTimeKind::Utc), utc);
    // The difference is taken between instants, so the two kinds can be mixed.
    EXPECT_EQ(local.DifferenceInSeconds(utc), 0);
    EXPECT_EQ(local.AddMinutes(90).DifferenceInSeconds(local), 5400);

    EXPECT_TRUE(DateTime().ToUtc().IsEmpty());
    EXPECT_TRUE(DateTime().ToLocal().IsEmpty());

    const DateTime endOfMonth(2019, 1, 31, 10, 0, 0, DateTimeKind::Local);
    const DateTime next = endOfMonth.AddDays(1);
    EXPECT_EQ(next, DateTime(2019, 2, 1, 10, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(endOfMonth.AddMinutes(90), DateTime(2019, 1, 31, 11, 30, 0, DateTimeKind::Local));
    EXPECT_EQ(endOfMonth.AddHours(-24), DateTime(2019, 1, 30, 10, 0, 0, DateTimeKind::Local));
    const DateTime shiftedUtc = utc.AddDays(1);
    EXPECT_EQ(shiftedUtc.GetKind(), DateTimeKind::Utc);
    EXPECT_EQ(shiftedUtc, DateTime(2019, 5, 8, 11, 45, 0, DateTimeKind::Utc));

    try
    {
        // In Berlin this start is 23:30 UTC on 31 December 1969, a time_t of -1800. The
        // constructor accepts it, but the shift further back is refused, and the message names the
        // argument.
        DateTime(1970, 1, 1, 0, 30, 0, DateTimeKind::Local).AddDays(-3);
        ADD_FAILURE();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "days");
    }
    EXPECT_THROW(DateTime(1970, 1, 1, 0, 30, 0, DateTimeKind::Local).AddHours(-2), std::invalid_argument);
}

TEST_F(DateTimeTest, Comparisons)
{
    const DateTime a(2019, 5, 7, 13, 45, 0, DateTimeKind::Local);
    // As instants, a and b lie two hours apart; they compare equal because the operators look at
    // the calendar fields.
    const DateTime b(2019, 5, 7, 13, 45, 0, DateTimeKind::Utc);
    EXPECT_TRUE(a == b); // kind is ignored
    EXPECT_FALSE(a < b);
    EXPECT_TRUE(a <= b);
    const DateTime later(2019, 5, 7, 13, 45, 1, DateTimeKind::Local);
    EXPECT_TRUE(a < later);
    EXPECT_FALSE(later < a);
    // The month, day, hour and second are all larger than in a, so the year has to be compared
    // first.
    EXPECT_TRUE(DateTime(2018, 12, 31, 23, 59, 59, DateTimeKind::Local) < a);
    EXPECT_FALSE(DateTime().IsEmpty() == a.IsEmpty());
    EXPECT_FALSE(DateTime::Now().IsEmpty());
    EXPECT_EQ(DateTime::Today().GetHour(), 0);
    EXPECT_EQ(DateTime::UtcToday().GetKind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::UtcToday().GetSecond(), 0);
}

} // namespace DateTimeTests
