// Data-block, data-handle and plug access with the plug-in's checking convention.
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include "Core/OperatorDefinition.h"
#include "NativeTools/RaiseAssertFailure.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MDGModifier.h>
#include <maya/MFloatArray.h>
#include <maya/MFnFloatArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MVectorArray.h>

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace Zantiv::Plugins::Autodesk::Maya
{

namespace
{

/// Reports and raises a failed handle status as "status".
void RequireStatus(const MStatus& status, const Log::Location& location)
{
    if (!status)
    {
        RaiseAssertFailure<std::logic_error>("status", "", location);
    }
}

void RequireNumeric(const MDataHandle& handle, const Log::Location& location)
{
    if (!handle.isNumeric())
    {
        RaiseAssertFailure<std::logic_error>("handle.isNumeric()", "", location);
    }
}

MPlug RequirePlug(const MObject& node, const MObject& attribute, const Log::Location& location)
{
    MPlug plug(node, attribute);
    if (plug.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "", location);
    }
    return plug;
}

/// Calls use(element) for each element of the array handle in physical order; an element that cannot be read is
/// reported ("status") and skipped.
template <class Use>
void ForEachReadableElement(MArrayDataHandle& handle, Use&& use)
{
    const unsigned int count = handle.elementCount();
    for (unsigned int i = 0; i < count; ++i, handle.next())
    {
        MStatus status;
        const MDataHandle element = handle.inputValue(&status);
        if (ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
        {
            use(element);
        }
    }
}

template <class T>
T NumericValue(const MDataHandle& handle);
template <>
bool NumericValue<bool>(const MDataHandle& handle)
{
    return handle.asBool();
}
template <>
short NumericValue<short>(const MDataHandle& handle)
{
    return handle.asShort();
}
template <>
int NumericValue<int>(const MDataHandle& handle)
{
    return handle.asInt();
}
template <>
float NumericValue<float>(const MDataHandle& handle)
{
    return handle.asFloat();
}

} // namespace

MDataHandle GetDataBlockInputHandle(MDataBlock& block, const MObject& attribute)
{
    MStatus status;
    MDataHandle handle = block.inputValue(attribute, &status);
    RequireStatus(status, ZANTIV_LOCATION);
    return handle;
}

MDataHandle GetDataBlockOutputHandle(MDataBlock& block, const MObject& attribute)
{
    MStatus status;
    MDataHandle handle = block.outputValue(attribute, &status);
    RequireStatus(status, ZANTIV_LOCATION);
    return handle;
}

MArrayDataHandle GetDataBlockInputArrayHandle(MDataBlock& block, const MObject& attribute)
{
    MStatus status;
    MArrayDataHandle handle = block.inputArrayValue(attribute, &status);
    RequireStatus(status, ZANTIV_LOCATION);
    return handle;
}

MArrayDataHandle GetDataBlockOutputArrayHandle(MDataBlock& block, const MObject& attribute)
{
    MStatus status;
    MArrayDataHandle handle = block.outputArrayValue(attribute, &status);
    RequireStatus(status, ZANTIV_LOCATION);
    return handle;
}

template <class T>
T GetDataHandleValue(const MDataHandle& handle)
{
    RequireNumeric(handle, ZANTIV_LOCATION);
    return NumericValue<T>(handle);
}

template <class T>
T GetDataHandleValue(MDataBlock& block, const MObject& attribute)
{
    return GetDataHandleValue<T>(GetDataBlockInputHandle(block, attribute));
}

template bool GetDataHandleValue<bool>(const MDataHandle&);
template short GetDataHandleValue<short>(const MDataHandle&);
template int GetDataHandleValue<int>(const MDataHandle&);
template float GetDataHandleValue<float>(const MDataHandle&);
template bool GetDataHandleValue<bool>(MDataBlock&, const MObject&);
template short GetDataHandleValue<short>(MDataBlock&, const MObject&);
template int GetDataHandleValue<int>(MDataBlock&, const MObject&);
template float GetDataHandleValue<float>(MDataBlock&, const MObject&);

template <class T>
void GetDataHandleArrayValue(MArrayDataHandle& handle, std::vector<T>& values)
{
    ForEachReadableElement(handle,
                           [&values](const MDataHandle& element)
                           {
                               if constexpr (std::is_same_v<T, int>)
                               {
                                   values.push_back(GetDataHandleValue<int>(element));
                               }
                               else if constexpr (std::is_same_v<T, MPxData*>)
                               {
                                   values.push_back(element.asPluginData());
                               }
                               else
                               {
                                   values.push_back(element.asVector());
                               }
                           });
}

template void GetDataHandleArrayValue<int>(MArrayDataHandle&, std::vector<int>&);
template void GetDataHandleArrayValue<MVector>(MArrayDataHandle&, std::vector<MVector>&);
template void GetDataHandleArrayValue<MPxData*>(MArrayDataHandle&, std::vector<MPxData*>&);

std::vector<int> GetDataHandleIntArray(MDataBlock& block, const MObject& attribute)
{
    const MObject data = GetDataBlockInputHandle(block, attribute).data();
    std::vector<int> values;
    if (data.isNull())
    {
        return values;
    }
    MStatus status;
    MFnIntArrayData function(data, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "MFnIntArrayData( data )"))
    {
        return values;
    }
    const MIntArray array = function.array();
    values.resize(array.length());
    for (unsigned int i = 0; i < array.length(); ++i)
    {
        values[i] = array[i];
    }
    return values;
}

MObject GetInputMeshWithTransform(MDataBlock& block, const MObject& attribute, int mode, MMatrix* matrix)
{
    const MDataHandle handle = GetDataBlockInputHandle(block, attribute);
    if (matrix != nullptr)
    {
        *matrix = handle.geometryTransformMatrix();
    }
    return mode == WorldSpaceGeometry ? handle.asMeshTransformed() : handle.asMesh();
}

std::vector<MObject> GetObjectArrayFromDataHandle(MArrayDataHandle& handle, int mode, std::vector<MMatrix>* matrices)
{
    std::vector<MObject> curves;
    if (matrices != nullptr)
    {
        matrices->clear();
    }
    // An element that cannot be read holds nothing to use.
    ForEachReadableElement(handle,
                           [&](const MDataHandle& element)
                           {
                               MObject curve = mode == WorldSpaceGeometry ? element.asNurbsCurveTransformed()
                                                                          : element.asNurbsCurve();
                               if (curve.isNull())
                               {
                                   return;
                               }
                               curves.push_back(curve);
                               if (matrices != nullptr)
                               {
                                   matrices->push_back(element.geometryTransformMatrix());
                               }
                           });
    return curves;
}

std::vector<MObject> GetMeshArrayFromDataHandle(MArrayDataHandle& handle, std::vector<MMatrix>* matrices)
{
    std::vector<MObject> meshes;
    if (matrices != nullptr)
    {
        matrices->clear();
    }
    ForEachReadableElement(handle,
                           [&](const MDataHandle& element)
                           {
                               const MObject mesh = element.asMesh();
                               if (mesh.isNull())
                               {
                                   return;
                               }
                               meshes.push_back(mesh);
                               if (matrices != nullptr)
                               {
                                   matrices->push_back(element.geometryTransformMatrix());
                               }
                           });
    return meshes;
}

std::vector<MObject> GetObjectArrayFromDataHandle(MDataBlock& block, const MObject& attribute, int mode,
                                                  std::vector<MMatrix>* matrices)
{
    MArrayDataHandle handle = GetDataBlockInputArrayHandle(block, attribute);
    return GetObjectArrayFromDataHandle(handle, mode, matrices);
}

void SetDataBlockOutputData(MDataBlock& block, const MObject& attribute, MPxData* data)
{
    MDataHandle handle = GetDataBlockOutputHandle(block, attribute);
    ZANTIV_CHECK_MSTATUS(handle.set(data));
    handle.setClean();
}

MStatus CopyDataBlockValue(MDataBlock& block, const MObject& from, const MObject& to)
{
    MStatus status;
    const MDataHandle inHandle = block.inputValue(from, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MDataHandle outHandle = block.outputValue(to, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    status = ZANTIV_CHECK_MSTATUS(outHandle.copy(inHandle));
    if (status)
    {
        outHandle.setClean();
    }
    return status;
}

MString GetPlugValue(const MPlug& plug)
{
    MString result;
    if (!ZANTIV_CHECK_MSTATUS(plug.getValue(result)))
    {
        return MString();
    }
    return result;
}

template <>
MString GetAttributeValue<MString>(const MObject& node, const MObject& attribute)
{
    const MPlug plug(node, attribute);
    if (plug.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "Attribute not found in object", ZANTIV_LOCATION);
    }
    return GetPlugValue(plug);
}

template <class T>
void SetPlugValue(const MPlug& target, const T& value)
{
    if (target.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "", ZANTIV_LOCATION);
    }
    MPlug plug = target;
    ZANTIV_CHECK_MSTATUS(plug.setValue(value));
}

template <class T>
void SetPlugValue(const MObject& node, const MObject& attribute, const T& value)
{
    SetPlugValue(RequirePlug(node, attribute, ZANTIV_LOCATION), value);
}

template void SetPlugValue<bool>(const MPlug&, const bool&);
template void SetPlugValue<short>(const MPlug&, const short&);
template void SetPlugValue<int>(const MPlug&, const int&);
template void SetPlugValue<float>(const MPlug&, const float&);
template void SetPlugValue<MString>(const MPlug&, const MString&);
template void SetPlugValue<bool>(const MObject&, const MObject&, const bool&);
template void SetPlugValue<short>(const MObject&, const MObject&, const short&);
template void SetPlugValue<int>(const MObject&, const MObject&, const int&);
template void SetPlugValue<float>(const MObject&, const MObject&, const float&);
template void SetPlugValue<MString>(const MObject&, const MObject&, const MString&);

MObject CreateIntArrayData(const std::vector<int>& values)
{
    MIntArray array(static_cast<unsigned int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        array[static_cast<unsigned int>(i)] = values[i];
    }
    MFnIntArrayData function;
    return function.create(array);
}

void SetPlugArrayValue(const MPlug& plug, const MObject& arrayObject, MDGModifier* modifier)
{
    if (plug.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "", ZANTIV_LOCATION);
    }
    if (modifier != nullptr)
    {
        ZANTIV_CHECK_MSTATUS(modifier->newPlugValue(plug, arrayObject));
        return;
    }
    MPlug target(plug);
    ZANTIV_CHECK_MSTATUS(target.setValue(arrayObject));
}

void SetPlugArrayValue(const MPlug& plug, Span<const int> values, MDGModifier* modifier)
{
    SetPlugArrayValue(plug, std::vector<int>(values.begin(), values.end()), modifier);
}

void SetPlugArrayValue(const MPlug& plug, const std::vector<int>& values, MDGModifier* modifier)
{
    if (plug.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "", ZANTIV_LOCATION);
    }
    SetPlugArrayValue(plug, CreateIntArrayData(values), modifier);
}

void SetNodeIntArrayAttribute(const MObject& node, const MObject& attribute, const std::vector<int>& values)
{
    SetPlugArrayValue(MPlug(node, attribute), values);
}

void SetPlugArrayValue(const MPlug& plug, Span<const float> values, MDGModifier* modifier)
{
    if (plug.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "", ZANTIV_LOCATION);
    }
    MFloatArray array(static_cast<unsigned int>(values.size()));
    for (std::int32_t i = 0; i < values.size(); ++i)
    {
        array[static_cast<unsigned int>(i)] = values[i];
    }
    MFnFloatArrayData function;
    SetPlugArrayValue(plug, function.create(array), modifier);
}

void SetPlugArrayValue(const MPlug& plug, Span<const Geometry::Vector3> values, MDGModifier* modifier)
{
    if (plug.isNull())
    {
        RaiseAssertFailure<std::logic_error>("!plug.isNull()", "", ZANTIV_LOCATION);
    }
    MVectorArray array(static_cast<unsigned int>(values.size()));
    for (std::int32_t i = 0; i < values.size(); ++i)
    {
        const Geometry::Vector3& v = values[i];
        array[static_cast<unsigned int>(i)] = MVector(v[0], v[1], v[2]);
    }
    MFnVectorArrayData function;
    SetPlugArrayValue(plug, function.create(array), modifier);
}

} // namespace Zantiv::Plugins::Autodesk::Maya

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

std::map<std::string, int> MakeParameterIndexMap(const Core::ParameterContainerDefinition& definition,
                                                 const std::vector<std::string>& excludedNames)
{
    std::map<std::string, int> indices;
    for (int i = 0; i < definition.GetParameterCount(); ++i)
    {
        const std::string name = definition.parameters[std::size_t(i)].name;
        if (std::find(excludedNames.begin(), excludedNames.end(), name) == excludedNames.end())
        {
            indices.emplace(name, i);
        }
    }
    return indices;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
