// A calendar date and time of day in local time or UTC, over the C run time's broken-down time and 64-bit time_t
// conversions; formatted with a strftime-style format and parsed with a format of the same style.
#pragma once

#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>
#include <string_view>

namespace Zantiv
{

/// Whether a DateTime holds local time or UTC.
enum class DateTimeKind : std::int32_t
{
    Local = 0,
    Utc = 1,
};

/// A plain value. The empty value (all fields 0) stands for no date: it formats as an empty text and the
/// conversions give it back as an all-zero value.
class DateTime
{
public:
    /// The empty value.
    DateTime() = default;

    /// From a time_t, broken down as UTC for kind Utc, else as local time.
    DateTime(std::int64_t time, DateTimeKind kind);

    /// From fields (year in full, month from 1). Throws std::invalid_argument "date values are out of range"
    /// unless year is 1900..9999, month 1..12, day 1..31, hour 0..23, minute 0..59, second 0..61. A Local value is
    /// normalised (the given hour stays the wall-clock hour; 31 April rolls over to 1 May); a Utc value is stored
    /// as given with day of week and day of year 0.
    DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind);

    /// Parse(text, format) into a new value, which stays empty when parsing fails.
    DateTime(std::string_view text, std::string_view format);

    /// Local time now.
    static DateTime Now();
    /// UTC now.
    static DateTime UtcNow();
    /// Today's local date at 00:00:00.
    static DateTime Today();
    /// Today's UTC date at 00:00:00. Throws std::invalid_argument "date values are out of range" when the clock
    /// gives a date outside the supported range.
    static DateTime UtcToday();

    bool IsEmpty() const;

    int GetYear() const { return year_ + 1900; }
    int GetMonth() const { return month_ + 1; }
    int GetDay() const { return day_; }
    int GetHour() const { return hour_; }
    int GetMinute() const { return minute_; }
    int GetSecond() const { return second_; }
    int GetDayOfWeek() const { return dayOfWeek_; }
    int GetDayOfYear() const { return dayOfYear_; }
    int GetDaylightSaving() const { return daylightSaving_; }
    DateTimeKind GetKind() const { return kind_; }

    /// 0 for Utc; else the daylight-saving flag x 60 minus the time zone's offset west of UTC in minutes.
    std::int32_t GetUtcOffsetMinutes() const;
    /// timegm for Utc, mktime otherwise (-1 when the value cannot be represented).
    std::int64_t ToTimeT() const;
    /// The same instant in UTC; the empty value gives an all-zero value.
    DateTime ToUtc() const;
    /// The same instant in local time; the empty value gives an all-zero value.
    DateTime ToLocal() const;

    /// Shifted by n days, hours or minutes in local wall-clock terms (a Utc value comes back as Utc). Throw
    /// std::invalid_argument "days", "hours" or "minutes" when the result lies before 1970 or out of range.
    DateTime AddDays(int n) const;
    DateTime AddHours(int n) const;
    DateTime AddMinutes(int n) const;

    /// This minus other in seconds, both taken through ToUtc.
    std::int64_t DifferenceInSeconds(const DateTime& other) const;

    /// Compare year, month, day, hour, minute and second; kind and the other fields are ignored.
    bool operator==(const DateTime& other) const;
    bool operator!=(const DateTime& other) const { return !(*this == other); }
    bool operator<(const DateTime& other) const;
    bool operator<=(const DateTime& other) const;

    /// wcsftime with the format into 128 characters; empty for the empty value, an empty format, or a text that
    /// does not fit in 127 characters.
    std::wstring Format(std::wstring_view format) const;

    /// Parses text with a strftime-style format turned into a regular expression ("%Y", "%m", "%d", "%H", "%M",
    /// "%S" and "%%"; other characters are regular-expression syntax). An empty format means
    /// "%Y-%m-%d(?: %H:%M:%S)?". Returns false, leaving result alone, for another conversion, a format without
    /// year, month and day, a text that does not match whole, or fields out of range. Never throws for bad input.
    static bool Parse(std::string_view text, std::string_view format, DateTime& result);

private:
    static DateTime FromTm(const std::tm& value, DateTimeKind kind);
    std::tm ToTm() const;
    DateTime Add(int std::tm::*field, int n, const char* what) const;

    // The C broken-down time fields, in their order, then the kind.
    std::int32_t second_ = 0;
    std::int32_t minute_ = 0;
    std::int32_t hour_ = 0;
    std::int32_t day_ = 0;
    std::int32_t month_ = 0;
    std::int32_t year_ = 0;
    std::int32_t dayOfWeek_ = 0;
    std::int32_t dayOfYear_ = 0;
    std::int32_t daylightSaving_ = 0;
    DateTimeKind kind_ = DateTimeKind::Local;
};

/// Writes Format("%Y-%m-%d %H:%M:%S") as UTF-8; nothing for the empty value.
std::ostream& operator<<(std::ostream& stream, const DateTime& value);

} // namespace Zantiv
