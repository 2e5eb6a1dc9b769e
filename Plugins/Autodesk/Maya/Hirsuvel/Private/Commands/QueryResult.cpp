#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/QueryResult.h"

#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MPxCommand.h>
#include <maya/MStringArray.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{
namespace
{
template <class TValue>
void SetIntArray(const std::vector<TValue>& values)
{
    MIntArray array;
    array.setLength(static_cast<unsigned>(values.size()));
    for (unsigned i = 0; i < array.length(); ++i)
    {
        array[i] = static_cast<int>(values[i]);
    }
    MPxCommand::clearResult();
    MPxCommand::setResult(array);
}
} // namespace

void SetQueryResult(int value)
{
    MPxCommand::setResult(value);
}

void SetQueryResult(unsigned value)
{
    MPxCommand::setResult(value);
}

void SetQueryResult(bool value)
{
    MPxCommand::setResult(value);
}

void SetQueryResult(float value)
{
    MPxCommand::setResult(static_cast<double>(value));
}

void SetQueryResult(const std::vector<int>& values)
{
    SetIntArray(values);
}

void SetQueryResult(const std::vector<unsigned>& values)
{
    SetIntArray(values);
}

void SetQueryResult(const std::vector<bool>& values)
{
    MIntArray array;
    for (const bool value : values)
    {
        array.append(value ? 1 : 0);
    }
    MPxCommand::setResult(array);
}

void SetQueryResult(const std::vector<float>& values)
{
    MDoubleArray array;
    array.setLength(static_cast<unsigned>(values.size()));
    for (unsigned i = 0; i < array.length(); ++i)
    {
        array[i] = values[i];
    }
    MPxCommand::setResult(array);
}

void SetQueryResult(const std::vector<std::wstring>& values)
{
    MStringArray array;
    for (const std::wstring& value : values)
    {
        array.append(ToMString(value));
    }
    MPxCommand::setResult(array);
}

void SetQueryResult(const MPoint& point)
{
    SetResultFromNumbers({point.x, point.y, point.z});
}

void SetResultFromMatrix(const MTransformationMatrix& matrix)
{
    const MMatrix values = matrix.asMatrix();
    std::vector<double> numbers;
    numbers.reserve(16);
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            numbers.push_back(values(row, column));
        }
    }
    SetResultFromNumbers(numbers);
}

void SetResultFromNumbers(const std::vector<double>& numbers)
{
    // One array result is what appending each number gives, without growing the result number by number.
    MPxCommand::clearResult();
    if (!numbers.empty())
    {
        MPxCommand::setResult(MDoubleArray(numbers.data(), static_cast<unsigned int>(numbers.size())));
    }
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
