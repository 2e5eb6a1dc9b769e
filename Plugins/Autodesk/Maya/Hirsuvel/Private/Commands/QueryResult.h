// Handing a query's answer to MEL: one form per value type (numbers, number arrays, string arrays, and records of
// numbers appended one by one).
#pragma once

#include <maya/MBoundingBox.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MTransformationMatrix.h>

#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

void SetQueryResult(int value);
/// Unsigned values keep their 32 bits as an int.
void SetQueryResult(unsigned value);
void SetQueryResult(bool value);
/// As a double.
void SetQueryResult(float value);
void SetQueryResult(const std::vector<int>& values);
/// Each value's 32 bits as an int.
void SetQueryResult(const std::vector<unsigned>& values);
/// 0 and 1.
void SetQueryResult(const std::vector<bool>& values);
void SetQueryResult(const std::vector<float>& values);
void SetQueryResult(const std::vector<std::wstring>& values);
/// x, y and z appended.
void SetQueryResult(const MPoint& point);

/// Clears the result, then appends the matrix's sixteen elements row by row.
void SetResultFromMatrix(const MTransformationMatrix& matrix);
/// Clears the result, then appends each number (as one array of doubles).
void SetResultFromNumbers(const std::vector<double>& numbers);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
