// The values MEL works with: int, float, string, vector and arrays of int, float and string; with the
// conversions MEL applies between them.
#pragma once

#include <string>
#include <vector>

#include <maya/MArgList.h>

namespace MayaHost
{

struct MelValue
{
    enum Type
    {
        kNone,
        kInt,
        kFloat,
        kString,
        kVector,
        kIntArray,
        kFloatArray,
        kStringArray
    };

    Type type = kNone;
    long long i = 0;
    double f = 0.0;
    std::string s;
    double v[3] = {0.0, 0.0, 0.0};
    std::vector<long long> ia;
    std::vector<double> fa;
    std::vector<std::string> sa;
    /// An int that a command gave as a boolean (Python sees True or False; MEL sees 1 or 0).
    bool boolean = false;

    /// A float as MEL turns it into an int: truncated; beyond the int range it saturates, NaN gives 0.
    static long long IntFromFloat(double value);

    static MelValue Int(long long value);
    static MelValue Float(double value);
    static MelValue String(const std::string& value);
    static MelValue Vector(double x, double y, double z);
    static MelValue IntArray(std::vector<long long> values);
    static MelValue FloatArray(std::vector<double> values);
    static MelValue StringArray(std::vector<std::string> values);

    bool isArray() const { return type == kIntArray || type == kFloatArray || type == kStringArray; }
    std::size_t size() const;
    long long asInt() const;
    double asFloat() const;
    std::string asString() const;
    bool truth() const;
    /// Converts to a declared type (arrays to arrays, scalars to scalars).
    MelValue as(Type target) const;
    /// Element i of an array (kNone when out of range).
    MelValue element(std::size_t index) const;
    /// Sets element i, growing the array.
    void setElement(std::size_t index, const MelValue& value);
    /// Adds the value as command arguments.
    void appendTo(MArgList& args) const;
    /// The text print shows.
    std::string display() const;
};

} // namespace MayaHost
