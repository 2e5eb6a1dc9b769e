// Calendar dates over the C run time's time conversions.
#include "NativeTools/DateTime.h"

#include "NativeTools/StringTools.h"

#include <cstdlib>
#include <cwchar>
#include <regex>
#include <stdexcept>

namespace Zantiv
{

namespace
{

const char* const OutOfRangeText = "date values are out of range";

bool BreakDown(std::int64_t time, DateTimeKind kind, std::tm& out)
{
    const std::time_t t = static_cast<std::time_t>(time);
    return (kind == DateTimeKind::Utc ? ::gmtime_r(&t, &out) : ::localtime_r(&t, &out)) != nullptr;
}

} // namespace

DateTime DateTime::FromTm(const std::tm& value, DateTimeKind kind)
{
    DateTime result;
    result.second_ = value.tm_sec;
    result.minute_ = value.tm_min;
    result.hour_ = value.tm_hour;
    result.day_ = value.tm_mday;
    result.month_ = value.tm_mon;
    result.year_ = value.tm_year;
    result.dayOfWeek_ = value.tm_wday;
    result.dayOfYear_ = value.tm_yday;
    result.daylightSaving_ = value.tm_isdst;
    result.kind_ = kind;
    return result;
}

std::tm DateTime::ToTm() const
{
    std::tm value{};
    value.tm_sec = second_;
    value.tm_min = minute_;
    value.tm_hour = hour_;
    value.tm_mday = day_;
    value.tm_mon = month_;
    value.tm_year = year_;
    value.tm_wday = dayOfWeek_;
    value.tm_yday = dayOfYear_;
    value.tm_isdst = daylightSaving_;
    return value;
}

DateTime::DateTime(std::int64_t time, DateTimeKind kind)
{
    std::tm value{};
    if (BreakDown(time, kind, value))
    {
        *this = FromTm(value, kind);
    }
    kind_ = kind;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
{
    if (static_cast<unsigned>(year - 1900) > 8099u || static_cast<unsigned>(month - 1) > 11u ||
        static_cast<unsigned>(day - 1) > 30u || static_cast<unsigned>(hour) > 23u ||
        static_cast<unsigned>(minute) > 59u || static_cast<unsigned>(second) > 61u)
    {
        throw std::invalid_argument(OutOfRangeText);
    }
    second_ = second;
    minute_ = minute;
    hour_ = hour;
    day_ = day;
    month_ = month - 1;
    year_ = year - 1900;
    daylightSaving_ = 0;
    kind_ = kind;
    if (kind != DateTimeKind::Utc)
    {
        std::tm value = ToTm();
        ::mktime(&value);
        if (value.tm_isdst == 1)
        {
            // Keep the requested wall-clock hour on a daylight-saving date.
            value.tm_hour = hour;
            ::mktime(&value);
        }
        *this = FromTm(value, kind);
    }
}

DateTime::DateTime(std::string_view text, std::string_view format)
{
    Parse(text, format, *this);
}

DateTime DateTime::Now()
{
    return DateTime(static_cast<std::int64_t>(std::time(nullptr)), DateTimeKind::Local);
}

DateTime DateTime::UtcNow()
{
    return DateTime(static_cast<std::int64_t>(std::time(nullptr)), DateTimeKind::Utc);
}

DateTime DateTime::Today()
{
    const DateTime now = Now();
    return DateTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0, DateTimeKind::Local);
}

DateTime DateTime::UtcToday()
{
    DateTime today = UtcNow();
    if (static_cast<unsigned>(today.year_) > 8099u || static_cast<unsigned>(today.month_) > 11u ||
        static_cast<unsigned>(today.day_ - 1) > 30u)
    {
        throw std::invalid_argument(OutOfRangeText);
    }
    today.second_ = today.minute_ = today.hour_ = 0;
    today.dayOfWeek_ = today.dayOfYear_ = today.daylightSaving_ = 0;
    return today;
}

bool DateTime::IsEmpty() const
{
    return second_ == 0 && minute_ == 0 && hour_ == 0 && day_ == 0 && month_ == 0 && year_ == 0;
}

std::int32_t DateTime::GetUtcOffsetMinutes() const
{
    if (kind_ == DateTimeKind::Utc)
    {
        return 0;
    }
    ::tzset();
    return daylightSaving_ * 60 - static_cast<std::int32_t>(::timezone / 60);
}

std::int64_t DateTime::ToTimeT() const
{
    std::tm value = ToTm();
    return static_cast<std::int64_t>(kind_ == DateTimeKind::Utc ? ::timegm(&value) : ::mktime(&value));
}

DateTime DateTime::ToUtc() const
{
    if (IsEmpty())
    {
        return DateTime();
    }
    if (kind_ == DateTimeKind::Utc)
    {
        return *this;
    }
    std::tm value = ToTm();
    return DateTime(static_cast<std::int64_t>(::mktime(&value)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocal() const
{
    if (IsEmpty())
    {
        return DateTime();
    }
    if (kind_ == DateTimeKind::Local)
    {
        return *this;
    }
    std::tm value = ToTm();
    const std::time_t t = kind_ == DateTimeKind::Utc ? ::timegm(&value) : ::mktime(&value);
    return DateTime(static_cast<std::int64_t>(t), DateTimeKind::Local);
}

DateTime DateTime::Add(int std::tm::*field, int n, const char* what) const
{
    std::tm value = ToLocal().ToTm();
    value.*field += n;
    const std::time_t t = ::mktime(&value);
    if (t < 0)
    {
        throw std::invalid_argument(what);
    }
    DateTime local(static_cast<std::int64_t>(t), DateTimeKind::Local);
    if (kind_ != DateTimeKind::Utc)
    {
        return local;
    }
    if (local.IsEmpty())
    {
        return DateTime();
    }
    return local.ToUtc();
}

DateTime DateTime::AddDays(int n) const
{
    return Add(&std::tm::tm_mday, n, "days");
}
DateTime DateTime::AddHours(int n) const
{
    return Add(&std::tm::tm_hour, n, "hours");
}
DateTime DateTime::AddMinutes(int n) const
{
    return Add(&std::tm::tm_min, n, "minutes");
}

std::int64_t DateTime::DifferenceInSeconds(const DateTime& other) const
{
    std::tm a = ToUtc().ToTm();
    std::tm b = other.ToUtc().ToTm();
    return static_cast<std::int64_t>(::mktime(&a)) - static_cast<std::int64_t>(::mktime(&b));
}

bool DateTime::operator==(const DateTime& other) const
{
    return second_ == other.second_ && minute_ == other.minute_ && hour_ == other.hour_ && day_ == other.day_ &&
           month_ == other.month_ && year_ == other.year_;
}

bool DateTime::operator<(const DateTime& other) const
{
    const int a[6] = {year_, month_, day_, hour_, minute_, second_};
    const int b[6] = {other.year_, other.month_, other.day_, other.hour_, other.minute_, other.second_};
    for (int i = 0; i < 6; ++i)
    {
        if (a[i] != b[i])
        {
            return a[i] < b[i];
        }
    }
    return false;
}

bool DateTime::operator<=(const DateTime& other) const
{
    return !(other < *this);
}

std::wstring DateTime::Format(std::wstring_view format) const
{
    if (IsEmpty() || format.empty())
    {
        return {};
    }
    const std::wstring terminated(format);
    const std::tm value = ToTm();
    wchar_t buffer[128];
    const std::size_t length = std::wcsftime(buffer, 128, terminated.c_str(), &value);
    if (length == 0)
    {
        return {};
    }
    return std::wstring(buffer, length);
}

bool DateTime::Parse(std::string_view text, std::string_view format, DateTime& result)
{
    if (format.empty())
    {
        format = "%Y-%m-%d(?: %H:%M:%S)?";
    }
    enum Field
    {
        Year,
        Month,
        Day,
        Hour,
        Minute,
        Second,
        FieldCount
    };
    int groups[FieldCount] = {0, 0, 0, 0, 0, 0};
    int groupCount = 0;
    std::string expression;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        const char c = format[i];
        if (c != '%' || i + 1 >= format.size())
        {
            expression += c;
            continue;
        }
        const char conversion = format[++i];
        Field field;
        const char* pattern;
        switch (conversion)
        {
        case '%':
            expression += '%';
            continue;
        case 'Y':
            field = Year;
            pattern = "(\\d\\d\\d\\d)";
            break;
        case 'm':
            field = Month;
            pattern = "(\\d\\d?)";
            break;
        case 'd':
            field = Day;
            pattern = "(\\d\\d?)";
            break;
        case 'H':
            field = Hour;
            pattern = "(\\d\\d)";
            break;
        case 'M':
            field = Minute;
            pattern = "(\\d\\d)";
            break;
        case 'S':
            field = Second;
            pattern = "(\\d\\d)";
            break;
        default:
            return false;
        }
        expression += pattern;
        groups[field] = ++groupCount;
    }
    if (groups[Year] == 0 || groups[Month] == 0 || groups[Day] == 0)
    {
        return false;
    }
    int values[FieldCount] = {0, 0, 0, 0, 0, 0};
    try
    {
        const std::regex regex(expression, std::regex::ECMAScript);
        std::match_results<std::string_view::const_iterator> match;
        if (!std::regex_match(text.begin(), text.end(), match, regex))
        {
            return false;
        }
        for (int f = 0; f < FieldCount; ++f)
        {
            const int group = groups[f];
            if (group != 0 && static_cast<std::size_t>(group) < match.size() && match[group].matched)
            {
                values[f] = std::atoi(match[group].str().c_str());
            }
        }
    }
    catch (const std::regex_error&)
    {
        // A format whose hand-written part is no valid expression.
        return false;
    }
    if (values[Year] < 1900 || values[Year] > 9999 || values[Month] < 1 || values[Month] > 12 || values[Day] < 1 ||
        values[Day] > 31 || static_cast<unsigned>(values[Hour]) > 23u || static_cast<unsigned>(values[Minute]) > 59u ||
        static_cast<unsigned>(values[Second]) > 61u)
    {
        return false;
    }
    result = DateTime(values[Year], values[Month], values[Day], values[Hour], values[Minute], values[Second],
                      DateTimeKind::Local);
    return true;
}

std::ostream& operator<<(std::ostream& stream, const DateTime& value)
{
    if (!value.IsEmpty())
    {
        stream << ToUtf8(value.Format(L"%Y-%m-%d %H:%M:%S"));
    }
    return stream;
}

} // namespace Zantiv
