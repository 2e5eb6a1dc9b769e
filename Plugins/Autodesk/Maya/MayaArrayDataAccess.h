// Whole-array values kept in a node's own output values: int, float and vector arrays read from and written to the
// data block without pulling inputs, so that a node can keep lists of its own (remembered roots and the like) in
// storable attributes. Part of the data-access family of MayaDataAccess.h and fails as it does.
#pragma once

#include "Geometry/Native/Matrix.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MObject.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya
{

using ArrayVector3 = Geometry::Matrix<3, 1, float>;

/// The int-array data of the attribute's output value; empty when the value holds no data. Throws std::logic_error
/// "status" (after reporting it) when the data block gives no output handle; data of another type is reported and
/// reads as empty.
std::vector<int> GetOutputIntArray(MDataBlock& block, const MObject& attribute);
/// The same for float-array data.
std::vector<float> GetOutputFloatArray(MDataBlock& block, const MObject& attribute);
/// The same for vector-array data, each element's doubles narrowed to floats.
std::vector<ArrayVector3> GetOutputVector3Array(MDataBlock& block, const MObject& attribute);
/// The vector-array data of the attribute's input value (pulled through a connection); fails as
/// GetDataBlockInputHandle and reads data of another type as empty, after a report.
std::vector<ArrayVector3> GetInputVector3Array(MDataBlock& block, const MObject& attribute);
/// The vector-array data of a handle; empty without data.
std::vector<ArrayVector3> GetVector3Array(const MDataHandle& handle);

/// Sets new array data holding values as the attribute's output value and marks the attribute clean. Fails as
/// GetOutputIntArray.
void SetOutputIntArray(MDataBlock& block, const MObject& attribute, const std::vector<int>& values);
void SetOutputFloatArray(MDataBlock& block, const MObject& attribute, const std::vector<float>& values);
/// Each float widened to a double.
void SetOutputVector3Array(MDataBlock& block, const MObject& attribute, const std::vector<ArrayVector3>& values);

/// New array data objects holding a copy of values. Never fail.
MObject CreateFloatArrayData(const std::vector<float>& values);
MObject CreateVector3ArrayData(const std::vector<ArrayVector3>& values);

} // namespace Zantiv::Plugins::Autodesk::Maya
