// Host extension (not part of Maya's API): a MEL value, what scripts, commands and procedures return and what MEL
// variables hold: an int, float, string, vector, matrix or an array of ints, floats or strings, with the
// conversions MEL applies between them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <maya/MHostDoubles.h>
#include <maya/MTypes.h>

class MArgList;

struct OPENMAYA_EXPORT MHostValue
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
        kStringArray,
        kMatrix
    };

    Type type = kNone;
    /// kInt values that a command gave as booleans (Python sees True or False; MEL sees 1 or 0).
    bool isBoolean = false;
    long long intValue = 0;
    double floatValue = 0.0;
    std::string stringValue;
    double vectorValue[3] = {0.0, 0.0, 0.0};
    std::vector<long long> intArray;
    /// kFloatArray values; for kMatrix the elements row by row. The storage of MDoubleArray, which a command's result
    /// moves into.
    MHostDoubles floatArray;
    std::vector<std::string> stringArray;
    /// kMatrix: its size.
    unsigned rows = 0;
    unsigned columns = 0;

    /// A float as MEL turns it into an int: truncated; beyond the int range it saturates, NaN gives 0.
    static long long IntFromFloat(double value);

    static MHostValue Int(long long value);
    static MHostValue Boolean(bool value);
    static MHostValue Float(double value);
    static MHostValue String(const std::string& value);
    static MHostValue Vector(double x, double y, double z);
    static MHostValue IntArray(std::vector<long long> values);
    static MHostValue FloatArray(MHostDoubles values);
    static MHostValue StringArray(std::vector<std::string> values);
    /// A rows x columns matrix of zeros.
    static MHostValue Matrix(unsigned rows, unsigned columns);

    bool isArray() const { return type == kIntArray || type == kFloatArray || type == kStringArray; }
    /// Elements of an array (0 for anything else).
    std::size_t size() const;
    long long asInt() const;
    double asFloat() const;
    std::string asString() const;
    /// Whether MEL takes the value as true (a non-empty array, a non-zero number, a non-empty string).
    bool truth() const;
    /// Converts to another type as MEL assigns it (arrays to arrays, scalars to scalars; kNone keeps the value).
    MHostValue as(Type target) const&;
    /// The same for a value no longer needed: one of the target type already is moved, not copied.
    MHostValue as(Type target) &&;
    /// Element i of an array or component i of a vector (kNone when the value has no elements).
    MHostValue element(std::size_t index) const;
    /// Sets element i of an array, growing it.
    void setElement(std::size_t index, const MHostValue& value);
    /// Matrix element (row, column); false when out of range.
    bool matrixElement(unsigned row, unsigned column, double& value) const;
    bool setMatrixElement(unsigned row, unsigned column, double value);
    /// Adds the value to command arguments.
    void appendTo(MArgList& args) const;
    /// The text MEL's print shows.
    std::string display() const;
};
