// Attributes for Arnold parameters: names in camel case, numeric and enum attributes, extension attributes.
#include "mtoa/AttrHelper.h"

#include <maya/MFnEnumAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MNodeClass.h>

#include <cctype>
#include <string>

namespace
{

/// The numeric attribute of a parameter of a scalar type, or a null object for other types.
MObject NumericAttribute(const MString& name, std::uint8_t type, const AtParamValue& value)
{
    MFnNumericAttribute numeric;
    switch (type)
    {
    case AI_TYPE_BYTE:
        return numeric.create(name, name, MFnNumericData::kByte, double(value.BYTE));
    case AI_TYPE_INT:
        return numeric.create(name, name, MFnNumericData::kInt, double(value.INT));
    case AI_TYPE_UINT:
        return numeric.create(name, name, MFnNumericData::kInt, double(value.UINT));
    case AI_TYPE_BOOLEAN:
        return numeric.create(name, name, MFnNumericData::kBoolean, value.BOOL ? 1.0 : 0.0);
    case AI_TYPE_FLOAT:
        return numeric.create(name, name, MFnNumericData::kFloat, double(value.FLT));
    default:
        return MObject();
    }
}

MObject EnumAttribute(const MString& name, const MString& shortName, const MStringArray& fields, int defaultIndex)
{
    MFnEnumAttribute enumeration;
    MObject attribute = enumeration.create(name, shortName.length() > 0 ? shortName : name, short(defaultIndex));
    for (unsigned i = 0; i < fields.length(); ++i)
    {
        enumeration.addField(fields[i], short(i));
    }
    return attribute;
}

} // namespace

CBaseAttrHelper::CBaseAttrHelper(const char* arnoldNodeEntry, const MString& prefix)
    : entry_(arnoldNodeEntry != nullptr ? AiNodeEntryLookUp(arnoldNodeEntry) : nullptr)
    , prefix_(prefix)
{
}

CBaseAttrHelper::~CBaseAttrHelper() = default;

MString CBaseAttrHelper::GetMayaAttrName(const char* paramName) const
{
    const std::string full = std::string(prefix_.asChar()) + (paramName != nullptr ? paramName : "");
    std::string name;
    bool upper = false;
    for (const char c : full)
    {
        if (c == '_')
        {
            upper = !name.empty();
            continue;
        }
        name += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return MString(name.c_str());
}

bool CBaseAttrHelper::MakeInput(const char* paramName)
{
    const AtParamEntry* param = AiNodeEntryLookUpParameter(entry_, paramName);
    const MString name = GetMayaAttrName(paramName);
    if (param == nullptr)
    {
        AiMsgError("[mtoa] No Arnold parameter %s for the attribute %s", paramName != nullptr ? paramName : "",
                   name.asChar());
        return false;
    }
    if (AiParamGetType(param) == AI_TYPE_ENUM)
    {
        MStringArray fields;
        for (int i = 0; AiParamGetEnumValue(param, i) != nullptr; ++i)
        {
            fields.append(AiParamGetEnumValue(param, i));
        }
        return Add(EnumAttribute(name, name, fields, 0), name);
    }
    return Add(NumericAttribute(name, AiParamGetType(param), AiParamGetDefault(param)), name);
}

bool CBaseAttrHelper::MakeInputEnum(const CAttrData& data)
{
    return Add(EnumAttribute(data.name, data.shortName, data.enums, data.defaultValue.INT), data.name);
}

bool CBaseAttrHelper::MakeInputBoolean(const CAttrData& data)
{
    MFnNumericAttribute numeric;
    const MObject attribute = numeric.create(data.name, data.shortName.length() > 0 ? data.shortName : data.name,
                                             MFnNumericData::kBoolean, data.defaultValue.BOOL ? 1.0 : 0.0);
    numeric.setKeyable(data.keyable);
    return Add(attribute, data.name);
}

bool CBaseAttrHelper::Add(const MObject& attribute, const MString& name)
{
    if (attribute.isNull() || !AddAttribute(attribute))
    {
        AiMsgError("[mtoa] The attribute %s cannot be added", name.asChar());
        return false;
    }
    return true;
}

CExtensionAttrHelper::CExtensionAttrHelper(const MString& nodeClassName, const char* arnoldNodeEntry,
                                           const MString& prefix)
    : CBaseAttrHelper(arnoldNodeEntry, prefix)
    , nodeClassName_(nodeClassName)
{
}

MStatus CExtensionAttrHelper::AddAttribute(const MObject& attribute)
{
    return MNodeClass(nodeClassName_).addExtensionAttribute(attribute);
}
