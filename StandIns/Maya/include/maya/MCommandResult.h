// The result of a command run with MGlobal::executeCommand(command, MCommandResult&): its type and its value in
// the form that type has.
#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MHostValue.h>
#include <maya/MInt64Array.h>
#include <maya/MIntArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>
#include <maya/MVectorArray.h>

class OPENMAYA_EXPORT MCommandResult
{
public:
    enum Type
    {
        kInvalid = 0,
        kInt,
        kInt64,
        kIntArray,
        kInt64Array,
        kDouble,
        kDoubleArray,
        kString,
        kStringArray,
        kVector,
        kVectorArray,
        kMatrix,
        kMatrixArray
    };

    MCommandResult(MStatus* status = nullptr);
    virtual ~MCommandResult();

    /// kInvalid until a command gave a result.
    Type resultType(MStatus* status = nullptr) const;
    /// Each getter fails with kInvalidParameter, leaving its argument as it was, when the result is of another
    /// type. An int result beyond 32 bits is refused by the int getters that hold 32 bits.
    MStatus getResult(int& result) const;
    MStatus getResult(MInt64& result) const;
    MStatus getResult(MIntArray& result) const;
    MStatus getResult(MInt64Array& result) const;
    MStatus getResult(double& result) const;
    MStatus getResult(MDoubleArray& result) const;
    MStatus getResult(MString& result) const;
    MStatus getResult(MStringArray& result) const;
    MStatus getResult(MVector& result) const;
    MStatus getResult(MVectorArray& result) const;
    /// A matrix result: its elements row by row, and its size.
    MStatus getResult(MDoubleArray& result, int& numRows, int& numColumns) const;
    MString stringResult(MStatus* status = nullptr) const;
    static const char* className() { return "MCommandResult"; }

    // Host side: the value the command left.
    void hostSet(MHostValue value) { value_ = std::move(value); }

private:
    MHostValue value_;
};
