// Array values in a node's own output values.
#include "Plugins/Autodesk/Maya/MayaArrayDataAccess.h"

#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFloatArray.h>
#include <maya/MFnFloatArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MVectorArray.h>

namespace Zantiv::Plugins::Autodesk::Maya
{

namespace
{

/// The handle's data as FunctionSet; false (reported when the data is of another type) without data.
template <class FunctionSet>
bool OpenData(const MDataHandle& handle, FunctionSet& function)
{
    const MObject data = handle.data();
    if (data.isNull())
    {
        return false;
    }
    return static_cast<bool>(ZANTIV_CHECK_MSTATUS_TEXT(function.setObject(data), "function.setObject( data )"));
}

void SetOutputData(MDataBlock& block, const MObject& attribute, const MObject& data)
{
    MDataHandle handle = GetDataBlockOutputHandle(block, attribute);
    handle.setMObject(data);
    handle.setClean();
}

} // namespace

std::vector<int> GetOutputIntArray(MDataBlock& block, const MObject& attribute)
{
    MFnIntArrayData function;
    std::vector<int> values;
    if (OpenData(GetDataBlockOutputHandle(block, attribute), function))
    {
        const MIntArray array = function.array();
        values.resize(array.length());
        for (unsigned int i = 0; i < array.length(); ++i)
        {
            values[i] = array[i];
        }
    }
    return values;
}

std::vector<float> GetOutputFloatArray(MDataBlock& block, const MObject& attribute)
{
    MFnFloatArrayData function;
    std::vector<float> values;
    if (OpenData(GetDataBlockOutputHandle(block, attribute), function))
    {
        const MFloatArray array = function.array();
        values.resize(array.length());
        for (unsigned int i = 0; i < array.length(); ++i)
        {
            values[i] = array[i];
        }
    }
    return values;
}

std::vector<ArrayVector3> GetVector3Array(const MDataHandle& handle)
{
    MFnVectorArrayData function;
    std::vector<ArrayVector3> values;
    if (OpenData(handle, function))
    {
        const MVectorArray array = function.array();
        values.resize(array.length());
        for (unsigned int i = 0; i < array.length(); ++i)
        {
            values[i] = ArrayVector3(float(array[i].x), float(array[i].y), float(array[i].z));
        }
    }
    return values;
}

std::vector<ArrayVector3> GetOutputVector3Array(MDataBlock& block, const MObject& attribute)
{
    return GetVector3Array(GetDataBlockOutputHandle(block, attribute));
}

std::vector<ArrayVector3> GetInputVector3Array(MDataBlock& block, const MObject& attribute)
{
    return GetVector3Array(GetDataBlockInputHandle(block, attribute));
}

void SetOutputIntArray(MDataBlock& block, const MObject& attribute, const std::vector<int>& values)
{
    SetOutputData(block, attribute, CreateIntArrayData(values));
}

void SetOutputFloatArray(MDataBlock& block, const MObject& attribute, const std::vector<float>& values)
{
    SetOutputData(block, attribute, CreateFloatArrayData(values));
}

void SetOutputVector3Array(MDataBlock& block, const MObject& attribute, const std::vector<ArrayVector3>& values)
{
    SetOutputData(block, attribute, CreateVector3ArrayData(values));
}

MObject CreateFloatArrayData(const std::vector<float>& values)
{
    MFloatArray array(static_cast<unsigned int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        array[static_cast<unsigned int>(i)] = values[i];
    }
    MFnFloatArrayData function;
    return function.create(array);
}

MObject CreateVector3ArrayData(const std::vector<ArrayVector3>& values)
{
    MVectorArray array(static_cast<unsigned int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const ArrayVector3& v = values[i];
        array[static_cast<unsigned int>(i)] = MVector(v[0], v[1], v[2]);
    }
    MFnVectorArrayData function;
    return function.create(array);
}

} // namespace Zantiv::Plugins::Autodesk::Maya
