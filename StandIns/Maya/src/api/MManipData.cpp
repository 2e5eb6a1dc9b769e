// Values of manipulator-to-plug conversions.
#include <maya/MManipData.h>

MManipData::MManipData(bool value)
    : value_(value ? 1.0 : 0.0)
{
}
MManipData::MManipData(short value)
    : value_(value)
{
}
MManipData::MManipData(int value)
    : value_(value)
{
}
MManipData::MManipData(unsigned int value)
    : value_(value)
{
}
MManipData::MManipData(float value)
    : value_(value)
{
}
MManipData::MManipData(double value)
    : value_(value)
{
}
MManipData::MManipData(const MObject& data)
    : simple_(false)
    , data_(data)
{
}
