// The arguments of a command as MEL parsed them: numbers, strings (flags are strings starting with '-'), vectors
// and arrays, read by index with conversions.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTime.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

class MStringArray;
class MIntArray;
class MDoubleArray;

class OPENMAYA_EXPORT MArgList
{
public:
    static const unsigned int kInvalidArgIndex;

    MArgList();
    MArgList(const MArgList& other);
    MArgList& operator=(const MArgList& other);
    ~MArgList();

    unsigned int length(MStatus* status = nullptr) const;
    /// Index of the flag ("-s" or "-long"; names may be given with or without the dash), or kInvalidArgIndex.
    unsigned int flagIndex(const char* shortFlag, const char* longFlag = nullptr) const;

    /// Reads the argument at the index; out-of-range or unconvertible arguments fail with kInvalidParameter.
    bool asBool(unsigned int index, MStatus* status = nullptr) const;
    int asInt(unsigned int index, MStatus* status = nullptr) const;
    double asDouble(unsigned int index, MStatus* status = nullptr) const;
    MString asString(unsigned int index, MStatus* status = nullptr) const;
    MDistance asDistance(unsigned int index, MStatus* status = nullptr) const;
    MAngle asAngle(unsigned int index, MStatus* status = nullptr) const;
    MTime asTime(unsigned int index, MStatus* status = nullptr) const;
    /// A vector argument, or numElements numbers from the index on (the index then rests on the last one).
    MVector asVector(unsigned int& index, unsigned int numElements = 3, MStatus* status = nullptr) const;
    MPoint asPoint(unsigned int& index, unsigned int numElements = 3, MStatus* status = nullptr) const;
    MMatrix asMatrix(unsigned int& index, MStatus* status = nullptr) const;
    MStringArray asStringArray(unsigned int& index, MStatus* status = nullptr) const;
    MIntArray asIntArray(unsigned int& index, MStatus* status = nullptr) const;
    MDoubleArray asDoubleArray(unsigned int& index, MStatus* status = nullptr) const;

    MStatus get(unsigned int index, bool& value) const;
    MStatus get(unsigned int index, int& value) const;
    MStatus get(unsigned int index, double& value) const;
    MStatus get(unsigned int index, MString& value) const;
    MStatus get(unsigned int index, MDistance& value) const;
    MStatus get(unsigned int index, MAngle& value) const;
    MStatus get(unsigned int index, MTime& value) const;
    MStatus get(unsigned int& index, MVector& value) const;
    MStatus get(unsigned int& index, MPoint& value) const;
    MStatus get(unsigned int& index, MStringArray& value) const;
    MStatus get(unsigned int& index, MIntArray& value) const;
    MStatus get(unsigned int& index, MDoubleArray& value) const;

    MArgList& addArg(bool value);
    MArgList& addArg(int value);
    MArgList& addArg(double value);
    MArgList& addArg(const MString& value);
    /// The same, taking the text over instead of copying it; value is left empty.
    MArgList& addArg(MString&& value);
    MArgList& addArg(const MDistance& value);
    MArgList& addArg(const MAngle& value);
    MArgList& addArg(const MTime& value);
    /// A vector, and a point (made cartesian), go in as three doubles: x, y and z.
    MArgList& addArg(const MVector& value);
    MArgList& addArg(const MPoint& value);
    MArgList& addArg(const MMatrix& value);
    MArgList& addArg(const MStringArray& value);
    MArgList& addArg(const MIntArray& value);
    MArgList& addArg(const MDoubleArray& value);

    /// Writes the arguments separated by blanks, strings quoted, so that MEL reads them back.
    friend OPENMAYA_EXPORT std::ostream& operator<<(std::ostream& os, const MArgList& args);

    // Host side: one argument as parsed.
    struct Item
    {
        enum Kind
        {
            kBool,
            kInt,
            kDouble,
            kString,
            kVector,
            kIntArray,
            kDoubleArray,
            kStringArray
        };
        Kind kind = kString;
        bool boolean = false;
        long long integer = 0;
        double number = 0.0;
        std::string text;
        /// An unquoted word (its text is kept as written, numbers included).
        bool word = false;
        std::vector<double> numbers;
        std::vector<std::string> strings;
    };
    void addItem(const Item& item) { items_.push_back(item); }
    const std::vector<Item>& items() const { return items_; }
    /// Whether the argument is a string that looks like a flag ("-x...", not a number).
    bool isFlag(unsigned int index) const;

private:
    std::vector<Item> items_;
};
