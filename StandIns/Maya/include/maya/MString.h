// Text value: UTF-8 storage with the conversions, comparisons and search operations of the API.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MStringArray;

/// A string of UTF-8 text. asWChar() gives a wide copy that stays valid until the string changes.
class OPENMAYA_EXPORT MString
{
public:
    MString();
    MString(const char* text);
    MString(const char* text, int length);
    MString(const wchar_t* text);
    MString(const wchar_t* text, int length);
    MString(const std::string& text);
    /// Takes the text over without copying it.
    MString(std::string&& text) noexcept;
    MString(const MString& other);
    MString(MString&& other) noexcept;
    ~MString();

    MString& operator=(const MString& other);
    MString& operator=(MString&& other) noexcept;
    MString& operator=(const char* text);
    MString& operator=(const wchar_t* text);
    MString& operator+=(const MString& other);
    MString& operator+=(const char* text);
    MString& operator+=(double value);
    MString& operator+=(int value);
    MString& operator+=(unsigned int value);
    MString& operator+=(float value);

    bool operator==(const MString& other) const;
    bool operator==(const char* other) const;
    bool operator!=(const MString& other) const;
    bool operator!=(const char* other) const;
    bool operator<(const MString& other) const;
    bool operator>(const MString& other) const;

    MString operator+(const MString& other) const;
    MString operator+(const char* other) const;
    MString operator+(double value) const;

    /// Replaces the content; the precision form prints a number with that many significant digits.
    MStatus set(const char* text);
    MStatus set(const char* text, int length);
    MStatus set(const wchar_t* text);
    MStatus set(double value);
    MStatus set(double value, int precision);

    const char* asChar() const;
    const char* asUTF8() const;
    const wchar_t* asWChar() const;
    const char* asChar(int& length) const;
    const std::string& str() const { return text_; }

    /// Length in bytes (UTF-8 code units).
    unsigned int length() const;
    /// Length in characters.
    unsigned int numChars() const;
    bool isEmpty() const { return text_.empty(); }
    void clear();

    MString& toUpperCase();
    MString& toLowerCase();

    /// Numbers: the leading number of the text, 0 when there is none.
    short asShort() const;
    int asInt() const;
    unsigned int asUnsigned() const;
    float asFloat() const;
    double asDouble() const;
    bool isShort() const;
    bool isInt() const;
    bool isUnsigned() const;
    bool isFloat() const;
    bool isDouble() const;

    /// Byte positions; -1 when absent.
    int index(char c) const;
    int rindex(char c) const;
    int indexW(const MString& text) const;
    int indexW(char c) const;
    int rindexW(char c) const;
    int rindexW(const MString& text) const;
    /// Substring from start to end, both inclusive (byte positions).
    MString substring(int start, int end) const;
    /// Substring from start to end, both inclusive (character positions).
    MString substringW(int start, int end) const;
    MStatus split(char separator, MStringArray& output) const;
    MStatus substitute(const MString& from, const MString& to);
    MStatus substituteFirst(const MString& from, const MString& to);
    MString expandEnvironmentVariablesAndTilde(MStatus* status = nullptr) const;
    MString expandFilePath(MStatus* status = nullptr) const;

    /// Fills "^1s" to "^9s" with the arguments.
    MStatus format(const MString& fmt, const MString& arg1 = MString(), const MString& arg2 = MString(),
                   const MString& arg3 = MString(), const MString& arg4 = MString(), const MString& arg5 = MString(),
                   const MString& arg6 = MString(), const MString& arg7 = MString(), const MString& arg8 = MString(),
                   const MString& arg9 = MString());

    friend OPENMAYA_EXPORT std::ostream& operator<<(std::ostream& os, const MString& text);

private:
    friend class MArgList;
    void invalidate();
    std::string text_;
    mutable std::unique_ptr<std::wstring> wide_;
};

OPENMAYA_EXPORT MString operator+(const char* left, const MString& right);
OPENMAYA_EXPORT bool operator==(const char* left, const MString& right);
OPENMAYA_EXPORT bool operator!=(const char* left, const MString& right);
