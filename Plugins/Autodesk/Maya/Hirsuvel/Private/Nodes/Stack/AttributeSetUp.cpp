#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeSetUp.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFnEnumAttribute.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPxNode.h>
#include <maya/MRampAttribute.h>

#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

namespace
{

MStatus Add(const MObject& attribute, const char* addText)
{
    return ZANTIV_CHECK_MSTATUS_TEXT(MPxNode::addAttribute(attribute), addText);
}

MStatus CreateEnumAttribute(MObject& attribute, const char* longName, const char* shortName, short defaultValue,
                            const std::vector<EnumFieldRow>& fields, const char* addText)
{
    MFnEnumAttribute enumAttribute;
    MStatus status;
    attribute = enumAttribute.create(longName, shortName, defaultValue, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    for (const EnumFieldRow& field : fields)
    {
        status = ZANTIV_CHECK_MSTATUS_TEXT(enumAttribute.addField(field.name, field.value), field.addText);
        if (!status)
        {
            return status;
        }
    }
    enumAttribute.setKeyable(true);
    return Add(attribute, addText);
}

} // namespace

NumericAttributeRow StrandGroupAttributeRow(MObject& attribute, bool keyable, double softMax)
{
    return {&attribute, "strandGroup",
            "sg",       MFnNumericData::kInt,
            0.0,        "addAttribute( StrandGroupAttribute )",
            keyable,    0.0,
            {},         {},
            softMax};
}

MStatus AddNumericAttribute(MFnNumericAttribute& numericAttribute, const NumericAttributeRow& row)
{
    MStatus status;
    *row.attribute = numericAttribute.create(row.longName, row.shortName, row.type, row.defaultValue, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    numericAttribute.setKeyable(row.keyable);
    numericAttribute.setHidden(row.hidden);
    if (row.min)
    {
        numericAttribute.setMin(*row.min);
    }
    if (row.max)
    {
        numericAttribute.setMax(*row.max);
    }
    if (row.softMin)
    {
        numericAttribute.setSoftMin(*row.softMin);
    }
    if (row.softMax)
    {
        numericAttribute.setSoftMax(*row.softMax);
    }
    return Add(*row.attribute, row.addText);
}

MStatus AddCurveRampAttribute(MObject& attribute, const char* longName, const char* shortName, const char* addText)
{
    MStatus status;
    attribute = MRampAttribute::createCurveRamp(longName, shortName, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    return Add(attribute, addText);
}

MStatus AddStringAttribute(MObject& attribute, const char* longName, const char* shortName, const char* addText,
                           bool hidden)
{
    MFnTypedAttribute typedAttribute;
    MStatus status;
    attribute = typedAttribute.create(longName, shortName, MFnData::kString, MObject::kNullObj, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    typedAttribute.setHidden(hidden);
    return Add(attribute, addText);
}

MStatus AddTypedAttribute(MObject& attribute, const char* longName, const char* shortName, MFnData::Type type,
                          const char* addText, bool hidden, bool storable)
{
    MFnTypedAttribute typedAttribute;
    MStatus status;
    attribute = typedAttribute.create(longName, shortName, type, MObject::kNullObj, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    typedAttribute.setHidden(hidden);
    typedAttribute.setStorable(storable);
    return Add(attribute, addText);
}

MStatus AddEnumAttribute(MObject& attribute, const char* longName, const char* shortName, short defaultValue,
                         std::initializer_list<std::pair<const char*, const char*>> fields)
{
    std::vector<EnumFieldRow> rows;
    short value = 0;
    for (const auto& field : fields)
    {
        rows.push_back({field.first, value++, field.second});
    }
    return CreateEnumAttribute(attribute, longName, shortName, defaultValue, rows, "status");
}

MStatus AddEnumAttribute(MObject& attribute, const char* longName, const char* shortName, short defaultValue,
                         std::initializer_list<EnumFieldRow> fields, const char* addText)
{
    return CreateEnumAttribute(attribute, longName, shortName, defaultValue, std::vector<EnumFieldRow>(fields),
                               addText);
}

MStatus AddHairInputAttribute(MObject& attribute, const char* longName, const char* shortName, bool storable,
                              const char* addText)
{
    MFnGenericAttribute generic;
    MStatus status;
    attribute = generic.create(longName, shortName, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    generic.addDataAccept(HairDataTypeId());
    generic.addDataAccept(GuidesDataTypeId());
    generic.setReadable(false);
    generic.setStorable(storable);
    generic.setCached(storable);
    return Add(attribute, addText);
}

MStatus AddDouble3Attribute(MObject& attribute, const char* longName, const char* shortName, const char* addText)
{
    MFnNumericAttribute numericAttribute;
    MStatus status;
    attribute = numericAttribute.create(longName, shortName, MFnNumericData::k3Double, 0.0, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    numericAttribute.setStorable(true);
    numericAttribute.setKeyable(true);
    return Add(attribute, addText);
}

MStatus RunSetUpSteps(std::initializer_list<std::function<MStatus()>> steps)
{
    for (const auto& step : steps)
    {
        const MStatus status = step();
        if (!status)
        {
            return status;
        }
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
