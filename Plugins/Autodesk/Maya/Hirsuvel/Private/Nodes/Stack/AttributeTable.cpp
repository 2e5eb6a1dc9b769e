#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/AttributeTable.h"

#include "Plugins/Autodesk/Maya/MayaAttributes.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include "NativeTools/StringTools.h"

#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnGenericAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnStringData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MPxNode.h>
#include <maya/MRampAttribute.h>

#include <string>
#include <utility>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

/// A row's names, kind and default as it is made: a parameter row resolved against the definition.
struct ResolvedRow
{
    const AttributeRow* row;
    AttributeRow::Kind kind;
    std::string longName;
    MFnNumericData::Type numericType;
    MFnData::Type dataType;
    double defaultValue;
    std::vector<EnumField> fields;
    std::vector<std::string> fieldTexts;
    std::string defaultText;
};

MStatus TableFailure(const char* text)
{
    return CheckStatus(MS::kFailure, ZANTIV_LOCATION, text);
}

/// The name the failure texts give the handle: its last part, "CopiesAttribute" of "C::CopiesAttribute".
std::string RowHandleName(const std::string& text)
{
    const std::size_t colon = text.rfind("::");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

MStatus ResolveParameterRow(const AttributeRow& row, const Core::ParameterContainerDefinition* definition,
                            ResolvedRow& resolved)
{
    if (definition == nullptr || row.parameter < 0 || row.parameter >= definition->GetParameterCount())
    {
        return TableFailure("the parameter row's index is not one of the definition's");
    }
    const Core::ParameterDefinition& parameter = definition->GetParameterDefinition(std::uint32_t(row.parameter));
    resolved.longName = !row.longName.empty() ? row.longName : std::string(parameter.name);
    switch (parameter.type)
    {
    case Core::ParameterType_Int:
        if (parameter.valueEnumerationEntries.empty())
        {
            resolved.kind = AttributeRow::Kind::Numeric;
            resolved.numericType = MFnNumericData::kInt;
            resolved.defaultValue = parameter.defaultValue.GetInt();
            return MS::kSuccess;
        }
        resolved.kind = AttributeRow::Kind::Enum;
        resolved.defaultValue = parameter.defaultValue.GetInt();
        for (std::size_t i = 0; i < parameter.valueEnumerationEntries.size(); ++i)
        {
            resolved.fieldTexts.push_back(ToNarrowStringLossy(parameter.valueEnumerationEntries[i]));
        }
        for (std::size_t i = 0; i < resolved.fieldTexts.size(); ++i)
        {
            resolved.fields.push_back({resolved.fieldTexts[i].c_str(), short(i), nullptr});
        }
        return MS::kSuccess;
    case Core::ParameterType_Float:
        resolved.kind = AttributeRow::Kind::Numeric;
        resolved.numericType = MFnNumericData::kFloat;
        resolved.defaultValue = parameter.defaultValue.GetFloat();
        return MS::kSuccess;
    case Core::ParameterType_Bool:
        resolved.kind = AttributeRow::Kind::Numeric;
        resolved.numericType = MFnNumericData::kBoolean;
        resolved.defaultValue = parameter.defaultValue.GetBool() ? 1.0 : 0.0;
        return MS::kSuccess;
    case Core::ParameterType_String:
        resolved.kind = AttributeRow::Kind::Typed;
        resolved.dataType = MFnData::kString;
        if (const wchar_t* text = parameter.defaultValue.GetString())
        {
            resolved.defaultText = ToNarrowStringLossy(text);
        }
        return MS::kSuccess;
    case Core::ParameterType_IntArray:
    case Core::ParameterType_FloatArray:
    case Core::ParameterType_Vector3Array:
        resolved.kind = AttributeRow::Kind::Typed;
        resolved.dataType = parameter.type == Core::ParameterType_IntArray     ? MFnData::kIntArray
                            : parameter.type == Core::ParameterType_FloatArray ? MFnData::kFloatArray
                                                                               : MFnData::kVectorArray;
        return MS::kSuccess;
    default:
        return TableFailure("the parameter row's type has no attribute kind");
    }
}

MStatus ResolveRow(const AttributeRow& row, const Core::ParameterContainerDefinition* definition, ResolvedRow& resolved)
{
    resolved.row = &row;
    resolved.kind = row.kind;
    resolved.longName = row.longName;
    resolved.numericType = row.numericType;
    resolved.dataType = row.dataType;
    resolved.defaultValue = row.defaultValue;
    resolved.fields = row.fields;
    if (row.kind == AttributeRow::Kind::Parameter)
    {
        const MStatus status = ResolveParameterRow(row, definition, resolved);
        if (!status)
        {
            return status;
        }
    }
    if (row.defaultOverride)
    {
        resolved.defaultValue = *row.defaultOverride;
    }
    return MS::kSuccess;
}

MStatus ReportCreated(const MStatus& status)
{
    return ZANTIV_CHECK_MSTATUS_TEXT(status, "status");
}

MStatus CreateNumericOfRow(const ResolvedRow& r, MObject& attribute)
{
    MFnNumericAttribute numeric;
    MStatus status;
    attribute = numeric.create(r.longName.c_str(), r.row->shortName.c_str(), r.numericType, r.defaultValue, &status);
    if (!status)
    {
        return ReportCreated(status);
    }
    using Setter = MStatus (MFnNumericAttribute::*)(double);
    const AttributeRow& row = *r.row;
    const std::pair<const std::optional<double>&, Setter> limits[] = {
        {row.min, static_cast<Setter>(&MFnNumericAttribute::setMin)},
        {row.max, static_cast<Setter>(&MFnNumericAttribute::setMax)},
        {row.softMin, &MFnNumericAttribute::setSoftMin},
        {row.softMax, &MFnNumericAttribute::setSoftMax},
    };
    for (const auto& [limit, setter] : limits)
    {
        if (limit)
        {
            (numeric.*setter)(*limit);
        }
    }
    return MS::kSuccess;
}

MStatus CreateColourOfRow(const ResolvedRow& r, MObject& attribute)
{
    MFnNumericAttribute numeric;
    MStatus status;
    attribute = numeric.createColor(r.longName.c_str(), r.row->shortName.c_str(), &status);
    if (status)
    {
        numeric.setDefault(1.0f, 1.0f, 1.0f);
        numeric.setUsedAsColor(true);
    }
    return ReportCreated(status);
}

MStatus CreateAngleOfRow(const ResolvedRow& r, MObject& attribute)
{
    MFnUnitAttribute unit;
    MStatus status;
    attribute =
        unit.create(r.longName.c_str(), r.row->shortName.c_str(), MFnUnitAttribute::kAngle, r.defaultValue, &status);
    if (!status)
    {
        return ReportCreated(status);
    }
    if (r.row->min)
    {
        unit.setMin(*r.row->min);
    }
    if (r.row->max)
    {
        unit.setMax(*r.row->max);
    }
    return MS::kSuccess;
}

MStatus CreateEnumOfRow(const ResolvedRow& r, MObject& attribute)
{
    MFnEnumAttribute enumAttribute;
    MStatus status;
    attribute = enumAttribute.create(r.longName.c_str(), r.row->shortName.c_str(), short(r.defaultValue), &status);
    if (!status)
    {
        return ReportCreated(status);
    }
    for (const EnumField& field : r.fields)
    {
        const std::string text = field.addText != nullptr ? std::string(field.addText)
                                                          : std::string("enumAttribute.addField( \"") + field.label +
                                                                "\", short( " + std::to_string(field.value) + " ) )";
        status = ZANTIV_CHECK_MSTATUS_TEXT(enumAttribute.addField(field.label, field.value), text);
        if (!status)
        {
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus CreateTypedOfRow(const ResolvedRow& r, MObject& attribute)
{
    const AttributeRow& row = *r.row;
    MObject defaultData = row.defaultData ? row.defaultData() : MObject::kNullObj;
    if (defaultData.isNull() && !r.defaultText.empty())
    {
        defaultData = MFnStringData().create(r.defaultText.c_str());
    }
    MFnTypedAttribute typed;
    MStatus status;
    attribute = row.pluginType != nullptr
                    ? typed.create(r.longName.c_str(), row.shortName.c_str(), row.pluginType(), defaultData, &status)
                    : typed.create(r.longName.c_str(), row.shortName.c_str(), r.dataType, defaultData, &status);
    return ReportCreated(status);
}

MStatus CreateGenericOfRow(const ResolvedRow& r, MObject& attribute)
{
    MFnGenericAttribute generic;
    MStatus status;
    attribute = generic.create(r.longName.c_str(), r.row->shortName.c_str(), &status);
    if (!status)
    {
        return ReportCreated(status);
    }
    for (const DataTypeIdFunction type : r.row->accepts)
    {
        generic.addDataAccept(type());
    }
    return MS::kSuccess;
}

MStatus CreateRowAttribute(const AttributeRow& row, const Core::ParameterContainerDefinition* definition,
                           MObject& attribute);

MStatus CreateCompoundOfRow(const ResolvedRow& r, const Core::ParameterContainerDefinition* definition,
                            MObject& attribute)
{
    std::vector<MObject> children;
    for (const AttributeRow& child : r.row->children)
    {
        const MStatus status = CreateRowAttribute(child, definition, *child.handle);
        if (!status)
        {
            return status;
        }
        children.push_back(*child.handle);
    }
    MFnCompoundAttribute compound;
    MStatus status;
    attribute = compound.create(r.longName.c_str(), r.row->shortName.c_str(), &status);
    if (!status)
    {
        return ReportCreated(status);
    }
    for (const MObject& child : children)
    {
        compound.addChild(child);
    }
    return MS::kSuccess;
}

/// The attribute of the row's kind, before its flags.
MStatus CreateOfRowKind(const ResolvedRow& r, const Core::ParameterContainerDefinition* definition, MObject& attribute)
{
    MStatus status;
    switch (r.kind)
    {
    case AttributeRow::Kind::Numeric:
        return CreateNumericOfRow(r, attribute);
    case AttributeRow::Kind::Enum:
        return CreateEnumOfRow(r, attribute);
    case AttributeRow::Kind::Typed:
        return CreateTypedOfRow(r, attribute);
    case AttributeRow::Kind::Generic:
        return CreateGenericOfRow(r, attribute);
    case AttributeRow::Kind::Message:
        attribute = MFnMessageAttribute().create(r.longName.c_str(), r.row->shortName.c_str(), &status);
        return ReportCreated(status);
    case AttributeRow::Kind::Matrix:
        attribute = MFnMatrixAttribute().create(r.longName.c_str(), r.row->shortName.c_str(),
                                                MFnMatrixAttribute::kDouble, &status);
        return ReportCreated(status);
    case AttributeRow::Kind::CurveRamp:
        attribute = MRampAttribute::createCurveRamp(r.longName.c_str(), r.row->shortName.c_str(), &status);
        return ReportCreated(status);
    case AttributeRow::Kind::Compound:
        return CreateCompoundOfRow(r, definition, attribute);
    case AttributeRow::Kind::Angle:
        return CreateAngleOfRow(r, attribute);
    case AttributeRow::Kind::Colour:
        return CreateColourOfRow(r, attribute);
    case AttributeRow::Kind::Made:
        attribute = r.row->make();
        return ReportCreated(attribute.isNull() ? MS::kFailure : MS::kSuccess);
    case AttributeRow::Kind::Parameter:
    case AttributeRow::Kind::Map:
        break;
    }
    return TableFailure("the row's kind makes no attribute here");
}

void SetRowFlags(const AttributeRow& row, const MObject& attribute)
{
    MFnAttribute flags(attribute);
    const std::pair<AttributeFlag, MStatus (MFnAttribute::*)(bool)> setters[] = {
        {AttributeFlag::Keyable, &MFnAttribute::setKeyable},
        {AttributeFlag::Hidden, &MFnAttribute::setHidden},
        {AttributeFlag::Storable, &MFnAttribute::setStorable},
        {AttributeFlag::Readable, &MFnAttribute::setReadable},
        {AttributeFlag::Writable, &MFnAttribute::setWritable},
        {AttributeFlag::Connectable, &MFnAttribute::setConnectable},
        {AttributeFlag::Cached, &MFnAttribute::setCached},
        {AttributeFlag::Array, &MFnAttribute::setArray},
        {AttributeFlag::IndexMatters, &MFnAttribute::setIndexMatters},
        {AttributeFlag::ArrayDataBuilder, &MFnAttribute::setUsesArrayDataBuilder},
        {AttributeFlag::AffectsAppearance, &MFnAttribute::setAffectsAppearance},
        {AttributeFlag::AffectsWorldSpace, &MFnAttribute::setAffectsWorldSpace},
        {AttributeFlag::WorldSpace, &MFnAttribute::setWorldSpace},
        {AttributeFlag::UsedAsColor, &MFnAttribute::setUsedAsColor},
        {AttributeFlag::ChannelBox, &MFnAttribute::setChannelBox},
        {AttributeFlag::Internal, &MFnAttribute::setInternal},
    };
    for (const auto& [flag, setter] : setters)
    {
        const std::uint32_t bit = std::uint32_t(flag);
        if ((row.flagsOn & bit) != 0)
        {
            (flags.*setter)(true);
        }
        if ((row.flagsOff & bit) != 0)
        {
            (flags.*setter)(false);
        }
    }
    if (row.disconnect)
    {
        flags.setDisconnectBehavior(*row.disconnect);
    }
}

/// The row's attribute with its flags, not added yet; a failure is reported and returned.
MStatus CreateRowAttribute(const AttributeRow& row, const Core::ParameterContainerDefinition* definition,
                           MObject& attribute)
{
    ResolvedRow resolved;
    MStatus status = ResolveRow(row, definition, resolved);
    if (status)
    {
        status = CreateOfRowKind(resolved, definition, attribute);
    }
    if (!status)
    {
        return status;
    }
    SetRowFlags(row, attribute);
    if (row.adjust != nullptr)
    {
        row.adjust(attribute);
    }
    return MS::kSuccess;
}

/// Makes and adds the row's attribute; a failure is reported and returned.
MStatus AddTableRow(const AttributeRow& row, const Core::ParameterContainerDefinition* definition)
{
    if (row.kind == AttributeRow::Kind::Map)
    {
        MFnNumericAttribute numeric;
        const float value = row.defaultOverride ? float(*row.defaultOverride) : 1.0f;
        return InitializeMapAttribute(numeric, *row.handle, row.longName.c_str(), row.shortName.c_str(), value);
    }
    const MStatus status = CreateRowAttribute(row, definition, *row.handle);
    if (!status)
    {
        return status;
    }
    return ZANTIV_CHECK_MSTATUS_TEXT(MPxNode::addAttribute(*row.handle),
                                     "addAttribute( " + RowHandleName(row.handleText) + " )");
}

MStatus SetAffects(const MObject& source, const std::string& sourceText, const std::vector<const MObject*>& targets)
{
    for (const MObject* target : targets)
    {
        const std::string text =
            "attributeAffects( " + sourceText + ", " + MFnAttribute(*target).name().asChar() + " )";
        const MStatus status = ZANTIV_CHECK_MSTATUS_TEXT(MPxNode::attributeAffects(source, *target), text);
        if (!status)
        {
            return status;
        }
    }
    return MS::kSuccess;
}

/// The rows' parameters, the children's after their compound's.
void CollectRowParameters(const std::vector<AttributeRow>& rows, std::map<std::int32_t, MObject>& parameters)
{
    for (const AttributeRow& row : rows)
    {
        if (row.parameter >= 0)
        {
            parameters[row.parameter] = *row.handle;
        }
        CollectRowParameters(row.children, parameters);
    }
}

AttributeRow MakeRow(AttributeRow::Kind kind, MObject& handle, std::string handleText, std::string longName,
                     std::string shortName)
{
    AttributeRow row;
    row.kind = kind;
    row.handle = &handle;
    row.handleText = std::move(handleText);
    row.longName = std::move(longName);
    row.shortName = std::move(shortName);
    return row;
}

} // namespace

AttributeRow AttributeRow::On(AttributeFlag flag) const
{
    AttributeRow row = *this;
    row.flagsOn |= std::uint32_t(flag);
    row.flagsOff &= ~std::uint32_t(flag);
    return row;
}

AttributeRow AttributeRow::Off(AttributeFlag flag) const
{
    AttributeRow row = *this;
    row.flagsOff |= std::uint32_t(flag);
    row.flagsOn &= ~std::uint32_t(flag);
    return row;
}

AttributeRow NumericRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                        MFnNumericData::Type type, double defaultValue)
{
    AttributeRow row =
        MakeRow(AttributeRow::Kind::Numeric, handle, std::move(handleText), std::move(longName), std::move(shortName));
    row.numericType = type;
    row.defaultValue = defaultValue;
    return row;
}

AttributeRow ParameterRow(MObject& handle, std::string handleText, int index, std::string shortName)
{
    AttributeRow row = MakeRow(AttributeRow::Kind::Parameter, handle, std::move(handleText), {}, std::move(shortName));
    row.parameter = index;
    return row;
}

AttributeRow EnumRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                     short defaultValue, std::vector<EnumField> fields)
{
    AttributeRow row =
        MakeRow(AttributeRow::Kind::Enum, handle, std::move(handleText), std::move(longName), std::move(shortName));
    row.defaultValue = defaultValue;
    row.fields = std::move(fields);
    return row;
}

std::vector<EnumField> NumberedFields(std::initializer_list<const char*> labels)
{
    std::vector<EnumField> fields;
    for (const char* label : labels)
    {
        fields.push_back({label, short(fields.size()), nullptr});
    }
    return fields;
}

AttributeRow StringRow(MObject& handle, std::string handleText, std::string longName, std::string shortName)
{
    return TypedRow(handle, handleText, longName, shortName, MFnData::kString);
}

AttributeRow TypedRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                      MFnData::Type type)
{
    AttributeRow row =
        MakeRow(AttributeRow::Kind::Typed, handle, std::move(handleText), std::move(longName), std::move(shortName));
    row.dataType = type;
    return row;
}

AttributeRow PluginTypedRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                            DataTypeIdFunction type)
{
    AttributeRow row =
        MakeRow(AttributeRow::Kind::Typed, handle, std::move(handleText), std::move(longName), std::move(shortName));
    row.pluginType = type;
    return row;
}

AttributeRow GenericRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                        std::vector<DataTypeIdFunction> accepts)
{
    AttributeRow row =
        MakeRow(AttributeRow::Kind::Generic, handle, std::move(handleText), std::move(longName), std::move(shortName));
    row.accepts = std::move(accepts);
    return row;
}

AttributeRow MessageRow(MObject& handle, std::string handleText, std::string longName, std::string shortName)
{
    return MakeRow(AttributeRow::Kind::Message, handle, std::move(handleText), std::move(longName),
                   std::move(shortName));
}

AttributeRow MatrixRow(MObject& handle, std::string handleText, std::string longName, std::string shortName)
{
    return MakeRow(AttributeRow::Kind::Matrix, handle, std::move(handleText), std::move(longName),
                   std::move(shortName));
}

AttributeRow CurveRampRow(MObject& handle, std::string handleText, std::string longName, std::string shortName)
{
    return MakeRow(AttributeRow::Kind::CurveRamp, handle, std::move(handleText), std::move(longName),
                   std::move(shortName));
}

AttributeRow MapRow(MObject& handle, std::string handleText, std::string longName, std::string shortName)
{
    return MakeRow(AttributeRow::Kind::Map, handle, std::move(handleText), std::move(longName), std::move(shortName));
}

AttributeRow CompoundRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                         std::vector<AttributeRow> children)
{
    AttributeRow row =
        MakeRow(AttributeRow::Kind::Compound, handle, std::move(handleText), std::move(longName), std::move(shortName));
    row.children = std::move(children);
    return row;
}

AttributeRow ColourRow(MObject& handle, std::string handleText, std::string longName, std::string shortName)
{
    return MakeRow(AttributeRow::Kind::Colour, handle, std::move(handleText), std::move(longName),
                   std::move(shortName));
}

AttributeRow AngleRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                      double defaultRadians)
{
    AttributeRow row =
        MakeRow(AttributeRow::Kind::Angle, handle, std::move(handleText), std::move(longName), std::move(shortName));
    row.defaultValue = defaultRadians;
    return row;
}

AttributeRow TimeRow(MObject& handle, std::string handleText, std::string longName, std::string shortName)
{
    return MadeRow(handle, std::move(handleText),
                   [longName = std::move(longName), shortName = std::move(shortName)]
                   {
                       MFnUnitAttribute unit;
                       return unit.create(longName.c_str(), shortName.c_str(), MFnUnitAttribute::kTime, 0.0);
                   });
}

AttributeRow MadeRow(MObject& handle, std::string handleText, std::function<MObject()> make)
{
    AttributeRow row = MakeRow(AttributeRow::Kind::Made, handle, std::move(handleText), {}, {});
    row.make = std::move(make);
    return row;
}

std::function<MObject()> StringData(const char* text)
{
    return [text] { return MFnStringData().create(text); };
}

MStatus MakeRowAttribute(const AttributeRow& row)
{
    const MStatus status = CreateRowAttribute(row, nullptr, *row.handle);
    if (!status)
    {
        *row.handle = MObject();
    }
    return status;
}

MStatus AddAttributeTable(const AttributeTable& table, std::map<std::int32_t, MObject>* parameters)
{
    for (const AttributeRow& row : table.rows)
    {
        const MStatus status = AddTableRow(row, table.definition);
        if (!status)
        {
            return status;
        }
    }
    for (const AttributeRow& row : table.rows)
    {
        const MStatus status =
            SetAffects(*row.handle, RowHandleName(row.handleText), row.affects ? *row.affects : table.affects);
        if (!status)
        {
            return status;
        }
    }
    for (const auto& [source, targets] : table.otherAffects)
    {
        const MStatus status = SetAffects(*source, MFnAttribute(*source).name().asChar(), targets);
        if (!status)
        {
            return status;
        }
    }
    if (parameters != nullptr)
    {
        std::map<std::int32_t, MObject> filled;
        for (const auto& [index, attribute] : table.parameters)
        {
            filled[index] = *attribute;
        }
        CollectRowParameters(table.rows, filled);
        parameters->swap(filled);
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
