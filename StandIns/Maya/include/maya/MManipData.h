// The value a manipulator-to-plug conversion gives: one double, or a data object (numeric data of several numbers).
#pragma once

#include <maya/MObject.h>
#include <maya/MTypes.h>

class OPENMAYA_EXPORT MManipData
{
public:
    MManipData() = default;
    MManipData(bool value);
    MManipData(short value);
    MManipData(int value);
    MManipData(unsigned int value);
    MManipData(float value);
    MManipData(double value);
    MManipData(const MObject& data);

    /// Whether it holds a single number rather than a data object.
    bool isSimple() const { return simple_; }
    bool asBool() const { return value_ != 0.0; }
    short asShort() const { return short(value_); }
    int asLong() const { return int(value_); }
    unsigned int asUnsigned() const { return unsigned(value_); }
    float asFloat() const { return float(value_); }
    double asDouble() const { return value_; }
    /// The data object; null for a simple value.
    MObject asMObject() const { return data_; }

private:
    bool simple_ = true;
    double value_ = 0.0;
    MObject data_;
};
