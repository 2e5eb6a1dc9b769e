// Typed access to a node's data block, data handles and plugs, with one checking convention for every node of the
// plug-in: a broken precondition (a failed input or output handle, a missing plug, a non-numeric handle) is
// reported to the assertion manager and raised as std::logic_error; a failed Maya status of a plain read or write
// is reported through CheckStatus and the caller goes on.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "NativeTools/Span.h"
#include "Plugins/Autodesk/Maya/SharedData.h"

#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MPxData.h>
#include <maya/MString.h>
#include <maya/MVector.h>

#include <map>
#include <string>
#include <vector>

class MDGModifier;

namespace Zantiv::Core
{
class ParameterContainerDefinition;
}

namespace Zantiv::Plugins::Autodesk::Maya
{

/// The coordinate-space flag of the geometry readers that selects world space (the transformed accessors); any
/// other value selects object space, whose transform is returned separately.
inline constexpr int WorldSpaceGeometry = 2;

/// MDataBlock::inputValue. Throws std::logic_error "status" (after reporting it) when Maya refuses.
MDataHandle GetDataBlockInputHandle(MDataBlock& block, const MObject& attribute);
/// MDataBlock::outputValue; fails as GetDataBlockInputHandle.
MDataHandle GetDataBlockOutputHandle(MDataBlock& block, const MObject& attribute);
/// MDataBlock::inputArrayValue; fails as GetDataBlockInputHandle.
MArrayDataHandle GetDataBlockInputArrayHandle(MDataBlock& block, const MObject& attribute);
/// MDataBlock::outputArrayValue; fails as GetDataBlockInputHandle.
MArrayDataHandle GetDataBlockOutputArrayHandle(MDataBlock& block, const MObject& attribute);

/// The numeric value of a handle, for T = bool, short (also enumerations), int and float. Throws
/// std::logic_error "handle.isNumeric()" (after reporting it) for a handle that holds no number.
template <class T>
T GetDataHandleValue(const MDataHandle& handle);
/// The same through the attribute's input handle (GetDataBlockInputHandle's failure included).
template <class T>
T GetDataHandleValue(MDataBlock& block, const MObject& attribute);

/// The elements of an int-array attribute's input value; empty when the attribute holds no array. Fails as
/// GetDataBlockInputHandle.
std::vector<int> GetDataHandleIntArray(MDataBlock& block, const MObject& attribute);

/// Appends the value of each of the array handle's elements in physical order, for T = int, MVector and MPxData*
/// (the element's plug-in data, null when it holds none). An element
/// that cannot be read is reported ("status") and left out; an int element that holds no number throws
/// std::logic_error "handle.isNumeric()" (after reporting it).
template <class T>
void GetDataHandleArrayValue(MArrayDataHandle& handle, std::vector<T>& values);

/// The attribute's input mesh: with mode WorldSpaceGeometry transformed into world space, otherwise as stored;
/// matrix (when given) receives the handle's geometry transform. Fails as GetDataBlockInputHandle.
MObject GetInputMeshWithTransform(MDataBlock& block, const MObject& attribute, int mode, MMatrix* matrix = nullptr);

/// The non-null curves of an array handle's elements in physical order (world space with mode WorldSpaceGeometry),
/// and with matrices the geometry transform of each kept curve at the same index. An element that cannot be read
/// is reported and left out. Never throws.
std::vector<MObject> GetObjectArrayFromDataHandle(MArrayDataHandle& handle, int mode,
                                                  std::vector<MMatrix>* matrices = nullptr);
/// The same for the input array of an attribute; fails as GetDataBlockInputHandle.
std::vector<MObject> GetObjectArrayFromDataHandle(MDataBlock& block, const MObject& attribute, int mode,
                                                  std::vector<MMatrix>* matrices = nullptr);

/// The non-null meshes of an array handle's elements in physical order, as stored, and with matrices the geometry
/// transform of each kept mesh at the same index. An element that cannot be read is reported and left out. Never
/// throws.
std::vector<MObject> GetMeshArrayFromDataHandle(MArrayDataHandle& handle, std::vector<MMatrix>* matrices = nullptr);

/// Sets the attribute's output handle to data (which the block then shares) and marks the attribute clean. Fails as
/// GetDataBlockOutputHandle.
void SetDataBlockOutputData(MDataBlock& block, const MObject& attribute, MPxData* data);
template <class T>
void SetDataBlockOutputData(MDataBlock& block, const MObject& attribute, const SharedData<T>& data)
{
    SetDataBlockOutputData(block, attribute, static_cast<MPxData*>(data.get()));
}

/// Copies the input value of from into the output value of to and marks to clean. The first failed step is
/// reported and ends the copy (to is then left dirty); its status is returned. Never throws.
MStatus CopyDataBlockValue(MDataBlock& block, const MObject& from, const MObject& to);

/// The plug's string value; a failed read is reported ("plug.getValue( result )") and gives the empty string.
MString GetPlugValue(const MPlug& plug);
/// A string attribute's value read through a plug of node. Throws std::logic_error "Attribute not found in
/// object" (after reporting "!plug.isNull()") when node has no such attribute; a failed read as GetPlugValue.
template <class T>
T GetAttributeValue(const MObject& node, const MObject& attribute);
template <>
MString GetAttributeValue<MString>(const MObject& node, const MObject& attribute);

/// Sets node's plug of attribute, for T = bool, short (enumerations), int, float and MString. Throws
/// std::logic_error "!plug.isNull()" (after reporting it) when the node has no such attribute; a failed set is
/// reported ("plug.setValue( value )") and leaves the plug as it was.
template <class T>
void SetPlugValue(const MObject& node, const MObject& attribute, const T& value);
/// The same on a plug; throws std::logic_error "!plug.isNull()" (after reporting it) for a null plug.
template <class T>
void SetPlugValue(const MPlug& plug, const T& value);
/// Hair data on plugs and output handles: Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairDataAccess.h.

/// A new int-array data object holding a copy of values.
MObject CreateIntArrayData(const std::vector<int>& values);

/// Writes an array value to plug: with a modifier the change is queued on it (and happens, and is undone, with
/// it); without one it is set at once. The element type follows the values: ints, floats, or vectors written as
/// MVector. Throws std::logic_error "!plug.isNull()" (after reporting it) for a null plug; a failed write is
/// reported and leaves the plug as it was.
void SetPlugArrayValue(const MPlug& plug, Span<const int> values, MDGModifier* modifier = nullptr);
void SetPlugArrayValue(const MPlug& plug, Span<const float> values, MDGModifier* modifier = nullptr);
void SetPlugArrayValue(const MPlug& plug, Span<const Geometry::Vector3> values, MDGModifier* modifier = nullptr);
void SetPlugArrayValue(const MPlug& plug, const std::vector<int>& values, MDGModifier* modifier = nullptr);
/// The same with an array data object the caller built.
void SetPlugArrayValue(const MPlug& plug, const MObject& arrayObject, MDGModifier* modifier = nullptr);
/// Sets node's plug of attribute to new int-array data holding values, at once; fails as SetPlugArrayValue.
void SetNodeIntArrayAttribute(const MObject& node, const MObject& attribute, const std::vector<int>& values);

} // namespace Zantiv::Plugins::Autodesk::Maya

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// Each parameter name of definition mapped to its index, without the excluded names, in name order.
std::map<std::string, int> MakeParameterIndexMap(const Core::ParameterContainerDefinition& definition,
                                                 const std::vector<std::string>& excludedNames = {});

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
