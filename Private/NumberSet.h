// Number-set expressions such as "1,3:7,^2": the short texts with which users restrict an operator to some strand
// groups, parsed into an ordered list of ranges with a membership test.
#pragma once

#include "NativeTools/Assert.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Zantiv
{

// An ordered union of ranges. A range bound of -1 means unbounded on that side, a step of -1 every number.
//
// Grammar: parts separated by ','; a part is an optional leading '^' (complement), then "n", "n+" (n and above),
// "n-" (n and below), "a:b" or "a:b:step". Numbers are read like the C library's strtol: leading blanks and a sign
// are accepted and reading stops at the first character that is not a digit. A step of 0 is refused.
template <typename T>
class NumberSet
{
public:
    struct Range
    {
        bool valid = true;
        T first = 0;
        T last = 0;
        T step = -1;
        bool negated = false;

        bool IsValid() const { return valid; }
    };

    // Replaces the ranges by those of the text. Returns false at the first invalid part; the ranges parsed before
    // it stay in the set.
    bool Parse(std::string_view text)
    {
        ranges_.clear();
        for (std::string_view part : Split(text, ','))
        {
            Range range = ParseRange(part);
            if (!range.IsValid())
            {
                return false;
            }
            ranges_.push_back(range);
        }
        return true;
    }

    // Parses one comma-free part; the result is marked invalid when the part does not parse.
    static Range ParseRange(std::string_view part)
    {
        Range range;
        if (!part.empty() && part.front() == '^')
        {
            range.negated = true;
            part.remove_prefix(1);
        }
        const std::vector<std::string_view> pieces = Split(part, ':');
        if (pieces.empty() || pieces.size() > 3)
        {
            range.valid = false;
            return range;
        }
        if (pieces.size() == 1)
        {
            std::string_view number = pieces[0];
            bool unboundedAbove = false;
            bool unboundedBelow = false;
            if (!number.empty() && number.back() == '+')
            {
                unboundedAbove = true;
                number.remove_suffix(1);
            }
            else if (!number.empty() && number.back() == '-')
            {
                unboundedBelow = true;
                number.remove_suffix(1);
            }
            T value = 0;
            if (!ReadNumber(number, value))
            {
                range.valid = false;
                return range;
            }
            range.first = unboundedBelow ? T(-1) : value;
            range.last = unboundedAbove ? T(-1) : value;
            return range;
        }
        if (!ReadNumber(pieces[0], range.first) || !ReadNumber(pieces[1], range.last))
        {
            range.valid = false;
            return range;
        }
        if (pieces.size() == 3)
        {
            // A step of 0 would divide by zero in the membership test.
            if (!ReadNumber(pieces[2], range.step) || range.step == 0)
            {
                range.valid = false;
            }
        }
        return range;
    }

    // Whether the number lies in the union of the ranges. An invalid range (never stored by Parse) is reported
    // and raised as std::logic_error.
    bool IsInsideSet(T value) const
    {
        for (const Range& range : ranges_)
        {
            ZANTIV_REQUIRE(range.IsValid(), std::logic_error);
            if (AnswersRange(range, value))
            {
                return true;
            }
        }
        return false;
    }

    const std::vector<Range>& GetRanges() const { return ranges_; }
    std::vector<Range>& GetRanges() { return ranges_; }
    bool IsEmpty() const { return ranges_.empty(); }
    void Clear() { ranges_.clear(); }

private:
    static bool AnswersRange(const Range& range, T value)
    {
        if ((range.first != T(-1) && value < range.first) || (range.last != T(-1) && value > range.last))
        {
            return range.negated;
        }
        bool inside = true;
        if (range.step != T(-1) && range.step != T(0))
        {
            inside = (std::int64_t(value) - std::int64_t(range.first)) % std::int64_t(range.step) == 0;
        }
        return inside != range.negated;
    }

    // Pieces between separators; a separator at the end adds no piece, an empty text gives none.
    static std::vector<std::string_view> Split(std::string_view text, char separator)
    {
        std::vector<std::string_view> pieces;
        std::size_t start = 0;
        while (start < text.size())
        {
            const std::size_t end = text.find(separator, start);
            if (end == std::string_view::npos)
            {
                pieces.push_back(text.substr(start));
                break;
            }
            pieces.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return pieces;
    }

    // strtol-style reading: at least one digit after optional blanks and a sign, the rest ignored; values outside
    // the range of T are refused rather than wrapped.
    static bool ReadNumber(std::string_view text, T& value)
    {
        const std::string copy(text);
        errno = 0;
        char* end = nullptr;
        const long long parsed = std::strtoll(copy.c_str(), &end, 10);
        if (end == copy.c_str() || errno == ERANGE)
        {
            return false;
        }
        if (parsed < static_cast<long long>(std::numeric_limits<T>::min()) ||
            parsed > static_cast<long long>(std::numeric_limits<T>::max()))
        {
            return false;
        }
        value = static_cast<T>(parsed);
        return true;
    }

    std::vector<Range> ranges_;
};

} // namespace Zantiv
