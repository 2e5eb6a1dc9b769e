// The text value.
#include <maya/MString.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <iomanip>
#include <ostream>
#include <sstream>

#include <maya/MStringArray.h>

#include "StandIns/Maya/src/graph/SetStatus.h"

using MayaHost::SetStatus;

namespace
{
std::string FromWide(const wchar_t* text, std::size_t length)
{
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
    {
        auto c = static_cast<std::uint32_t>(text[i]);
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring ToWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t code = c;
        int extra = 0;
        if (c >= 0xF0)
        {
            code = c & 0x07;
            extra = 3;
        }
        else if (c >= 0xE0)
        {
            code = c & 0x0F;
            extra = 2;
        }
        else if (c >= 0xC0)
        {
            code = c & 0x1F;
            extra = 1;
        }
        ++i;
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out += static_cast<wchar_t>(code);
    }
    return out;
}

bool ParseWhole(const std::string& text, bool integral)
{
    if (text.empty())
        return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    if (integral)
        std::strtol(begin, &end, 10);
    else
        std::strtod(begin, &end);
    if (end == begin || errno == ERANGE)
        return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    return *end == '\0';
}

std::string FormatNumber(double value)
{
    std::ostringstream os;
    os << std::setprecision(15) << value;
    return os.str();
}
} // namespace

MString::MString() = default;
MString::MString(const char* text)
    : text_(text ? text : "")
{
}
MString::MString(const char* text, int length)
    : text_(text ? std::string(text, static_cast<std::size_t>(std::max(0, length))) : std::string())
{
}
MString::MString(const wchar_t* text)
    : text_(text ? FromWide(text, std::wcslen(text)) : std::string())
{
}
MString::MString(const wchar_t* text, int length)
    : text_(text ? FromWide(text, static_cast<std::size_t>(std::max(0, length))) : std::string())
{
}
MString::MString(const std::string& text)
    : text_(text)
{
}
MString::MString(std::string&& text) noexcept
    : text_(std::move(text))
{
}
MString::MString(const MString& other)
    : text_(other.text_)
{
}
MString::MString(MString&& other) noexcept
    : text_(std::move(other.text_))
{
}
MString::~MString() = default;

void MString::invalidate()
{
    wide_.reset();
}

MString& MString::operator=(const MString& other)
{
    if (this != &other)
    {
        text_ = other.text_;
        invalidate();
    }
    return *this;
}
MString& MString::operator=(MString&& other) noexcept
{
    text_ = std::move(other.text_);
    invalidate();
    return *this;
}
MString& MString::operator=(const char* text)
{
    text_ = text ? text : "";
    invalidate();
    return *this;
}
MString& MString::operator=(const wchar_t* text)
{
    text_ = text ? FromWide(text, std::wcslen(text)) : std::string();
    invalidate();
    return *this;
}
MString& MString::operator+=(const MString& other)
{
    text_ += other.text_;
    invalidate();
    return *this;
}
MString& MString::operator+=(const char* text)
{
    if (text)
        text_ += text;
    invalidate();
    return *this;
}
MString& MString::operator+=(double value)
{
    text_ += FormatNumber(value);
    invalidate();
    return *this;
}
MString& MString::operator+=(int value)
{
    text_ += std::to_string(value);
    invalidate();
    return *this;
}
MString& MString::operator+=(unsigned int value)
{
    text_ += std::to_string(value);
    invalidate();
    return *this;
}
MString& MString::operator+=(float value)
{
    text_ += FormatNumber(value);
    invalidate();
    return *this;
}

bool MString::operator==(const MString& other) const
{
    return text_ == other.text_;
}
bool MString::operator==(const char* other) const
{
    return text_ == (other ? other : "");
}
bool MString::operator!=(const MString& other) const
{
    return text_ != other.text_;
}
bool MString::operator!=(const char* other) const
{
    return !(*this == other);
}
bool MString::operator<(const MString& other) const
{
    return text_ < other.text_;
}
bool MString::operator>(const MString& other) const
{
    return text_ > other.text_;
}

MString MString::operator+(const MString& other) const
{
    return MString(text_ + other.text_);
}
MString MString::operator+(const char* other) const
{
    return MString(text_ + (other ? other : ""));
}
MString MString::operator+(double value) const
{
    return MString(text_ + FormatNumber(value));
}

MStatus MString::set(const char* text)
{
    *this = text;
    return MS::kSuccess;
}
MStatus MString::set(const char* text, int length)
{
    *this = MString(text, length);
    return MS::kSuccess;
}
MStatus MString::set(const wchar_t* text)
{
    *this = text;
    return MS::kSuccess;
}
MStatus MString::set(double value)
{
    text_ = FormatNumber(value);
    invalidate();
    return MS::kSuccess;
}
MStatus MString::set(double value, int precision)
{
    std::ostringstream os;
    os << std::setprecision(std::max(1, precision)) << value;
    text_ = os.str();
    invalidate();
    return MS::kSuccess;
}

const char* MString::asChar() const
{
    return text_.c_str();
}
const char* MString::asUTF8() const
{
    return text_.c_str();
}
const wchar_t* MString::asWChar() const
{
    if (!wide_)
        wide_ = std::make_unique<std::wstring>(ToWide(text_));
    return wide_->c_str();
}
const char* MString::asChar(int& length) const
{
    length = static_cast<int>(text_.size());
    return text_.c_str();
}

unsigned int MString::length() const
{
    return static_cast<unsigned int>(text_.size());
}
unsigned int MString::numChars() const
{
    unsigned int count = 0;
    for (unsigned char c : text_)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}
void MString::clear()
{
    text_.clear();
    invalidate();
}

MString& MString::toUpperCase()
{
    for (auto& c : text_)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    invalidate();
    return *this;
}
MString& MString::toLowerCase()
{
    for (auto& c : text_)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    invalidate();
    return *this;
}

short MString::asShort() const
{
    return static_cast<short>(std::strtol(text_.c_str(), nullptr, 10));
}
int MString::asInt() const
{
    return static_cast<int>(std::strtol(text_.c_str(), nullptr, 10));
}
unsigned int MString::asUnsigned() const
{
    return static_cast<unsigned int>(std::strtoul(text_.c_str(), nullptr, 10));
}
float MString::asFloat() const
{
    return static_cast<float>(std::strtod(text_.c_str(), nullptr));
}
double MString::asDouble() const
{
    return std::strtod(text_.c_str(), nullptr);
}
bool MString::isShort() const
{
    return ParseWhole(text_, true) && std::abs(asInt()) <= 32767;
}
bool MString::isInt() const
{
    return ParseWhole(text_, true);
}
bool MString::isUnsigned() const
{
    return ParseWhole(text_, true) && text_[0] != '-';
}
bool MString::isFloat() const
{
    return ParseWhole(text_, false);
}
bool MString::isDouble() const
{
    return ParseWhole(text_, false);
}

int MString::index(char c) const
{
    auto pos = text_.find(c);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}
int MString::rindex(char c) const
{
    auto pos = text_.rfind(c);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}
int MString::indexW(const MString& text) const
{
    auto pos = text_.find(text.text_);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}
int MString::indexW(char c) const
{
    return index(c);
}
int MString::rindexW(char c) const
{
    return rindex(c);
}
int MString::rindexW(const MString& text) const
{
    auto pos = text_.rfind(text.text_);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

MString MString::substring(int start, int end) const
{
    int size = static_cast<int>(text_.size());
    start = std::max(0, start);
    end = std::min(end, size - 1);
    if (start > end)
        return MString();
    return MString(text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start + 1)));
}

MString MString::substringW(int start, int end) const
{
    std::wstring wide = ToWide(text_);
    int size = static_cast<int>(wide.size());
    start = std::max(0, start);
    end = std::min(end, size - 1);
    if (start > end)
        return MString();
    std::wstring part = wide.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start + 1));
    return MString(part.c_str());
}

MStatus MString::split(char separator, MStringArray& output) const
{
    output.clear();
    std::string current;
    for (char c : text_)
    {
        if (c == separator)
        {
            if (!current.empty())
                output.append(MString(current));
            current.clear();
        }
        else
            current += c;
    }
    if (!current.empty())
        output.append(MString(current));
    return MS::kSuccess;
}

MStatus MString::substitute(const MString& from, const MString& to)
{
    if (from.text_.empty())
        return MS::kInvalidParameter;
    std::string result;
    std::size_t pos = 0;
    for (;;)
    {
        auto found = text_.find(from.text_, pos);
        if (found == std::string::npos)
            break;
        result += text_.substr(pos, found - pos) + to.text_;
        pos = found + from.text_.size();
    }
    result += text_.substr(pos);
    text_ = result;
    invalidate();
    return MS::kSuccess;
}

MStatus MString::substituteFirst(const MString& from, const MString& to)
{
    if (from.text_.empty())
        return MS::kInvalidParameter;
    auto found = text_.find(from.text_);
    if (found != std::string::npos)
        text_.replace(found, from.text_.size(), to.text_);
    invalidate();
    return MS::kSuccess;
}

MString MString::expandEnvironmentVariablesAndTilde(MStatus* status) const
{
    std::string out;
    for (std::size_t i = 0; i < text_.size(); ++i)
    {
        char c = text_[i];
        if (c == '~' && i == 0)
        {
            const char* home = std::getenv("HOME");
            out += home ? home : "";
        }
        else if (c == '$')
        {
            std::size_t j = i + 1;
            bool braced = j < text_.size() && text_[j] == '{';
            if (braced)
                ++j;
            std::size_t begin = j;
            while (j < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[j])) || text_[j] == '_'))
                ++j;
            std::string name = text_.substr(begin, j - begin);
            if (braced && j < text_.size() && text_[j] == '}')
                ++j;
            const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
            out += value ? value : "";
            i = j - 1;
        }
        else
            out += c;
    }
    SetStatus(status, MS::kSuccess);
    return MString(out);
}

MString MString::expandFilePath(MStatus* status) const
{
    return expandEnvironmentVariablesAndTilde(status);
}

MStatus MString::format(const MString& fmt, const MString& arg1, const MString& arg2, const MString& arg3,
                        const MString& arg4, const MString& arg5, const MString& arg6, const MString& arg7,
                        const MString& arg8, const MString& arg9)
{
    const MString* args[9] = {&arg1, &arg2, &arg3, &arg4, &arg5, &arg6, &arg7, &arg8, &arg9};
    std::string out;
    const std::string& f = fmt.text_;
    for (std::size_t i = 0; i < f.size(); ++i)
    {
        if (f[i] == '^' && i + 2 < f.size() && f[i + 1] >= '1' && f[i + 1] <= '9' && f[i + 2] == 's')
        {
            out += args[f[i + 1] - '1']->text_;
            i += 2;
        }
        else
            out += f[i];
    }
    text_ = out;
    invalidate();
    return MS::kSuccess;
}

std::ostream& operator<<(std::ostream& os, const MString& text)
{
    return os << text.text_;
}

MString operator+(const char* left, const MString& right)
{
    return MString(left) + right;
}
bool operator==(const char* left, const MString& right)
{
    return right == left;
}
bool operator!=(const char* left, const MString& right)
{
    return right != left;
}
