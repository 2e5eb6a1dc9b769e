#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/MayaParameterContainer.h"

#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include "NativeTools/Assert.h"
#include "NativeTools/RaiseAssertFailure.h"

#include <maya/MAngle.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnFloatArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MPoint.h>
#include <maya/MPxNode.h>
#include <maya/MVectorArray.h>

#include <fmt/format.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

bool IsAngle(const MObject& attribute)
{
    MStatus status;
    const MFnUnitAttribute unit(attribute, &status);
    return status && unit.unitType() == MFnUnitAttribute::kAngle;
}

bool IsEnumeration(const MObject& attribute)
{
    MStatus status;
    const MFnEnumAttribute enumeration(attribute, &status);
    return static_cast<bool>(status);
}

/// A new array data object of kind Data holding the values (converted element by element).
template <class Data, class Array, class T, class Convert>
MObject CreateArrayData(Span<const T> values, Convert convert)
{
    Array array(static_cast<unsigned int>(values.size()));
    for (int i = 0; i < values.size(); ++i)
    {
        array[unsigned(i)] = convert(values.data()[i]);
    }
    Data data;
    return data.create(array);
}

/// The array of a handle's data object (converted element by element); empty without a data object.
template <class Data, class T, class Convert>
std::vector<T> ReadArrayData(const MDataHandle& handle, Convert convert)
{
    std::vector<T> values;
    const MObject object = handle.data();
    if (object.isNull())
    {
        return values;
    }
    Data data(object);
    const auto array = data.array();
    values.reserve(array.length());
    for (unsigned int i = 0; i < array.length(); ++i)
    {
        values.push_back(convert(array[i]));
    }
    return values;
}

} // namespace

MObject MayaParameterContainer::GetParameterAttribute(int index) const
{
    if (index == -1)
    {
        return MObject();
    }
    const std::map<std::int32_t, MObject>& paramPlugs = GetParameterAttributeMap();
    const auto plugIterator = paramPlugs.find(index);
    if (!ZANTIV_CHECK(plugIterator != paramPlugs.end()))
    {
        return MObject();
    }
    return plugIterator->second;
}

void MayaParameterContainer::CheckType(const MDataHandle& handle, MFnData::Type type, const MObject& attribute) const
{
    const MFnData::Type actualType = handle.type();
    if (actualType == type || actualType == MFnData::kInvalid || actualType == MFnData::kAny)
    {
        return;
    }
    const auto* node = dynamic_cast<const MPxNode*>(this);
    const std::string message = fmt::format("Node: {}, attribute: {}, expected type: {}, actual type: {}",
                                            node != nullptr ? node->typeName().asChar() : "n/a",
                                            GetObjectName(attribute, true).asChar(), int(type), int(actualType));
    RaiseAssertFailure<std::logic_error>(
        "actualType == type || actualType == MFnData::kInvalid || actualType == MFnData::kAny", message,
        ZANTIV_LOCATION);
}

int MayaParameterContainer::GetParameterIndexOfAttribute(const MObject& attribute) const
{
    const std::map<std::int32_t, MObject> paramPlugs = GetParameterAttributeMap();
    for (const auto& [index, candidate] : paramPlugs)
    {
        if (candidate == attribute)
        {
            return index;
        }
    }
    return -1;
}

void MayaParameterContainer::SetInt(int index, std::int32_t value)
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    MDataHandle handle = GetDataBlock().outputValue(attribute);
    CheckType(handle, MFnData::kNumeric, attribute);
    if (attribute.apiType() == MFn::kEnumAttribute)
    {
        handle.setShort(short(value));
    }
    else
    {
        handle.set(int(value));
    }
}

void MayaParameterContainer::GetInt(int index, std::int32_t& value) const
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    const MDataHandle handle = GetDataBlock().inputValue(attribute);
    CheckType(handle, MFnData::kNumeric, attribute);
    value = IsEnumeration(attribute) ? handle.asShort() : handle.asInt();
}

void MayaParameterContainer::SetFloat(int index, float value)
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    MDataHandle handle = GetDataBlock().outputValue(attribute);
    CheckType(handle, MFnData::kNumeric, attribute);
    if (handle.numericType() == MFnNumericData::kInvalid && IsAngle(attribute))
    {
        handle.setMAngle(MAngle(value, MAngle::kRadians));
    }
    else
    {
        handle.set(value);
    }
}

void MayaParameterContainer::GetFloat(int index, float& value) const
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    const MDataHandle handle = GetDataBlock().inputValue(attribute);
    CheckType(handle, MFnData::kNumeric, attribute);
    if (handle.numericType() == MFnNumericData::kInvalid && IsAngle(attribute))
    {
        value = float(handle.asAngle().asRadians());
    }
    else
    {
        value = handle.asFloat();
    }
}

void MayaParameterContainer::SetBool(int index, bool value)
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    MDataHandle handle = GetDataBlock().outputValue(attribute);
    CheckType(handle, MFnData::kNumeric, attribute);
    handle.set(value);
}

void MayaParameterContainer::GetBool(int index, bool& value) const
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    const MDataHandle handle = GetDataBlock().inputValue(attribute);
    CheckType(handle, MFnData::kNumeric, attribute);
    value = handle.asBool();
}

void MayaParameterContainer::SetString(int index, const wchar_t* value)
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    MDataHandle handle = GetDataBlock().outputValue(attribute);
    CheckType(handle, MFnData::kString, attribute);
    handle.set(value != nullptr ? ToMString(std::wstring_view(value)) : MString());
}

void MayaParameterContainer::GetString(int index, const wchar_t*& value) const
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    const MDataHandle handle = GetDataBlock().inputValue(attribute);
    CheckType(handle, MFnData::kString, attribute);
    std::wstring& copy = strings_[index];
    copy = handle.asString().asWChar();
    value = copy.c_str();
}

void MayaParameterContainer::SetVector3(int index, const Core::Vector3& value)
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    MDataHandle handle = GetDataBlock().outputValue(attribute);
    handle.set(MVector(MPoint(value[0], value[1], value[2], 1.0)));
}

void MayaParameterContainer::GetVector3(int index, Core::Vector3& value) const
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    const MVector& vector = GetDataBlock().inputValue(attribute).asVector();
    value = Core::MakeVector3(float(vector.x), float(vector.y), float(vector.z));
}

void MayaParameterContainer::SetIntArray(int index, Span<const std::int32_t> values)
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    MDataBlock block = GetDataBlock();
    MDataHandle handle = GetDataBlockOutputHandle(block, attribute);
    handle.set(CreateArrayData<MFnIntArrayData, MIntArray>(values, [](std::int32_t v) { return int(v); }));
    block.setClean(attribute);
}

void MayaParameterContainer::GetIntArray(int index, std::vector<std::int32_t>& values) const
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    MDataBlock block = GetDataBlock();
    values = ReadArrayData<MFnIntArrayData, std::int32_t>(GetDataBlockInputHandle(block, attribute),
                                                          [](int v) { return std::int32_t(v); });
}

void MayaParameterContainer::SetFloatArray(int index, Span<const float> values)
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    MDataBlock block = GetDataBlock();
    MDataHandle handle = GetDataBlockOutputHandle(block, attribute);
    handle.set(CreateArrayData<MFnFloatArrayData, MFloatArray>(values, [](float v) { return v; }));
    block.setClean(attribute);
}

void MayaParameterContainer::GetFloatArray(int index, std::vector<float>& values) const
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    MDataBlock block = GetDataBlock();
    values =
        ReadArrayData<MFnFloatArrayData, float>(GetDataBlockInputHandle(block, attribute), [](float v) { return v; });
}

void MayaParameterContainer::SetVector3Array(int index, Span<const Core::Vector3> values)
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    MDataBlock block = GetDataBlock();
    MDataHandle handle = GetDataBlockOutputHandle(block, attribute);
    handle.set(CreateArrayData<MFnVectorArrayData, MVectorArray>(values, [](const Core::Vector3& v)
                                                                 { return MVector(v[0], v[1], v[2]); }));
    block.setClean(attribute);
}

void MayaParameterContainer::GetVector3Array(int index, std::vector<Core::Vector3>& values) const
{
    const MObject attribute = GetParameterAttribute(index);
    if (attribute.isNull())
    {
        return;
    }
    MDataBlock block = GetDataBlock();
    values = ReadArrayData<MFnVectorArrayData, Core::Vector3>(
        GetDataBlockInputHandle(block, attribute),
        [](const MVector& v) { return Core::MakeVector3(float(v.x), float(v.y), float(v.z)); });
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
