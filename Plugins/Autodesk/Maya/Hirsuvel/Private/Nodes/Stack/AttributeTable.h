// A node class's static attributes as one table: a row per attribute gives its handle, names, kind and default,
// then only what differs from Maya's defaults (keyable, hidden, limits, array, ...), the operator parameter it holds
// and what it affects. AddAttributeTable creates and adds the rows' attributes in order, then makes them affect their
// targets, then fills the class's parameter map; a row bound to a parameter of the operator's definition may take
// its name, type and default from it.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"

#include "Core/OperatorDefinition.h"

#include <maya/MFnAttribute.h>
#include <maya/MFnData.h>
#include <maya/MFnNumericData.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypeId.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// A row's handle and the name its failure texts give it: HV_HANDLE(C::CopiesAttribute) reports a failed add as
/// "addAttribute( CopiesAttribute )".
#define HV_HANDLE(handle) (handle), #handle

/// An enumeration field whose failure text names its value as the code spells it:
/// HV_ENUM_FIELD("Random", Scatter::DistributionMethod::Random).
#define HV_ENUM_FIELD(label, value)                                                                                    \
    ::Zantiv::Plugins::Autodesk::Maya::Hirsuvel::EnumField                                                             \
    {                                                                                                                  \
        label, short(value), "enumAttribute.addField( \"" label "\", short( " #value " ) )"                            \
    }

/// The flags a row turns on or off; the others keep Maya's defaults.
enum class AttributeFlag : std::uint32_t
{
    Keyable = 1u << 0,
    Hidden = 1u << 1,
    Storable = 1u << 2,
    Readable = 1u << 3,
    Writable = 1u << 4,
    Connectable = 1u << 5,
    Cached = 1u << 6,
    Array = 1u << 7,
    IndexMatters = 1u << 8,
    ArrayDataBuilder = 1u << 9,
    AffectsAppearance = 1u << 10,
    AffectsWorldSpace = 1u << 11,
    WorldSpace = 1u << 12,
    UsedAsColor = 1u << 13,
    ChannelBox = 1u << 14,
    Internal = 1u << 15,
};

/// One field of an enumeration attribute.
struct EnumField
{
    const char* label;
    short value;
    /// The failure text of its addField; null gives "enumAttribute.addField( \"<label>\", short( <value> ) )".
    const char* addText = nullptr;
};

/// The type id of a plug-in data type, asked for when the attribute is made.
using DataTypeIdFunction = MTypeId (*)();

/// The DataTypeIdFunction of the plug-in data class TData.
template <class TData>
MTypeId DataTypeIdOf()
{
    return GetMTypeId<TData>();
}

struct AttributeRow
{
    enum class Kind
    {
        Numeric,
        /// Name, type and default from the table's definition (a number, truth value, enumeration or string; an
        /// int, float or vector array without a default).
        Parameter,
        Enum,
        Typed,
        Generic,
        Message,
        /// A double matrix.
        Matrix,
        CurveRamp,
        /// A keyable colour of three floats at (1, 1, 1) (or the row's Default), as InitializeMapAttribute makes it.
        Map,
        Compound,
        /// A colour of three floats (children R, G and B) at (1, 1, 1), used as a colour.
        Colour,
        /// An angle (a unit attribute), default and limits in radians.
        Angle,
        /// Made by a function of the plug-in's own (the stack's shared ports and inputs).
        Made,
    };

    Kind kind = Kind::Numeric;
    MObject* handle = nullptr;
    /// The handle as the code names it; a failed add reports "addAttribute( <last name part> )".
    std::string handleText;
    /// Empty for a parameter row that takes the definition's name.
    std::string longName;
    std::string shortName;
    MFnNumericData::Type numericType = MFnNumericData::kInvalid;
    MFnData::Type dataType = MFnData::kInvalid;
    /// The plug-in data type of a typed row (dataType ignored), or null.
    DataTypeIdFunction pluginType = nullptr;
    /// The plug-in data types a generic row accepts, in order.
    std::vector<DataTypeIdFunction> accepts;
    /// Of numeric and enumeration rows; a parameter row takes the definition's unless defaultOverride is set.
    double defaultValue = 0.0;
    std::optional<double> defaultOverride;
    /// The default data of a typed row, made when the attribute is made; none when empty.
    std::function<MObject()> defaultData;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> softMin;
    std::optional<double> softMax;
    std::vector<EnumField> fields;
    std::vector<AttributeRow> children;
    std::function<MObject()> make;
    /// Run on the made attribute before it is added (defaults and limits known only when the plug-in loads).
    void (*adjust)(const MObject& attribute) = nullptr;
    std::uint32_t flagsOn = 0;
    std::uint32_t flagsOff = 0;
    std::optional<MFnAttribute::DisconnectBehavior> disconnect;
    /// The operator parameter the attribute holds, or -1.
    int parameter = -1;
    /// What the attribute affects, in order; unset: the table's targets (children: nothing).
    std::optional<std::vector<const MObject*>> affects;

    AttributeRow Keyable() const { return On(AttributeFlag::Keyable); }
    AttributeRow Hidden() const { return On(AttributeFlag::Hidden); }
    AttributeRow NotStorable() const { return Off(AttributeFlag::Storable); }
    AttributeRow NotReadable() const { return Off(AttributeFlag::Readable); }
    AttributeRow NotWritable() const { return Off(AttributeFlag::Writable); }
    AttributeRow NotCached() const { return Off(AttributeFlag::Cached); }
    AttributeRow Array() const { return On(AttributeFlag::Array); }
    AttributeRow AffectsAppearance() const { return On(AttributeFlag::AffectsAppearance); }
    AttributeRow On(AttributeFlag flag) const;
    AttributeRow Off(AttributeFlag flag) const;
    AttributeRow Min(double value) const { return With(&AttributeRow::min, std::optional<double>(value)); }
    AttributeRow Max(double value) const { return With(&AttributeRow::max, std::optional<double>(value)); }
    AttributeRow Range(double minimum, double maximum) const { return Min(minimum).Max(maximum); }
    AttributeRow SoftMin(double value) const { return With(&AttributeRow::softMin, std::optional<double>(value)); }
    AttributeRow SoftMax(double value) const { return With(&AttributeRow::softMax, std::optional<double>(value)); }
    AttributeRow SoftRange(double minimum, double maximum) const { return SoftMin(minimum).SoftMax(maximum); }
    AttributeRow Default(double value) const
    {
        return With(&AttributeRow::defaultOverride, std::optional<double>(value));
    }
    AttributeRow DefaultData(std::function<MObject()> make) const { return With(&AttributeRow::defaultData, make); }
    AttributeRow Disconnect(MFnAttribute::DisconnectBehavior behavior) const
    {
        return With(&AttributeRow::disconnect, std::optional<MFnAttribute::DisconnectBehavior>(behavior));
    }
    AttributeRow Adjust(void (*function)(const MObject& attribute)) const
    {
        return With(&AttributeRow::adjust, function);
    }
    AttributeRow Parameter(int index) const { return With(&AttributeRow::parameter, index); }
    AttributeRow Affects(std::vector<const MObject*> targets) const
    {
        return With(&AttributeRow::affects, std::optional<std::vector<const MObject*>>(std::move(targets)));
    }
    AttributeRow AffectsNothing() const { return Affects({}); }

    /// A copy with the member set to the value.
    template <class T>
    AttributeRow With(T AttributeRow::*member, T value) const
    {
        AttributeRow row = *this;
        row.*member = std::move(value);
        return row;
    }
};

// The rows, by kind; handle and handleText come from HV_HANDLE.
AttributeRow NumericRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                        MFnNumericData::Type type, double defaultValue);
/// Name, type and default from parameter `index` of the table's definition.
AttributeRow ParameterRow(MObject& handle, std::string handleText, int index, std::string shortName);
AttributeRow EnumRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                     short defaultValue, std::vector<EnumField> fields);
/// Fields labelled in order from 0, with failure texts "enumAttribute.addField( \"<label>\", short( <value> ) )".
std::vector<EnumField> NumberedFields(std::initializer_list<const char*> labels);
/// A string attribute without a default.
AttributeRow StringRow(MObject& handle, std::string handleText, std::string longName, std::string shortName);
AttributeRow TypedRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                      MFnData::Type type);
AttributeRow PluginTypedRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                            DataTypeIdFunction type);
AttributeRow GenericRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                        std::vector<DataTypeIdFunction> accepts);
AttributeRow MessageRow(MObject& handle, std::string handleText, std::string longName, std::string shortName);
AttributeRow MatrixRow(MObject& handle, std::string handleText, std::string longName, std::string shortName);
AttributeRow CurveRampRow(MObject& handle, std::string handleText, std::string longName, std::string shortName);
AttributeRow MapRow(MObject& handle, std::string handleText, std::string longName, std::string shortName);
AttributeRow CompoundRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                         std::vector<AttributeRow> children);
/// A colour at white (MFnNumericAttribute::createColor), used as a colour.
AttributeRow ColourRow(MObject& handle, std::string handleText, std::string longName, std::string shortName);
/// An angle of the default, in radians; its limits are set in radians too.
AttributeRow AngleRow(MObject& handle, std::string handleText, std::string longName, std::string shortName,
                      double defaultRadians);
/// A time (a unit attribute) of default 0.
AttributeRow TimeRow(MObject& handle, std::string handleText, std::string longName, std::string shortName);
/// An attribute the function makes (null when it cannot).
AttributeRow MadeRow(MObject& handle, std::string handleText, std::function<MObject()> make);

/// The typed row's default: the text as string data.
std::function<MObject()> StringData(const char* text);

/// π: the limit of angles of half a turn, in radians.
inline constexpr double HalfTurn = 3.141592653589793;

/// A table and what it is added with.
struct AttributeTable
{
    std::vector<AttributeRow> rows;
    /// The definition that parameter rows read; null when the node has none.
    const Core::ParameterContainerDefinition* definition = nullptr;
    /// What every top-level row affects unless it names its own targets.
    std::vector<const MObject*> affects = {};
    /// Parameters held by attributes that are not rows of the table (made by a set-up shared with other nodes).
    std::vector<std::pair<std::int32_t, const MObject*>> parameters = {};
    /// Attributes that are not rows (the node state, those of a base class) and what each affects, made after the
    /// rows' relations.
    std::vector<std::pair<const MObject*, std::vector<const MObject*>>> otherAffects = {};
};

/// Makes the row's attribute, with its flags, into its handle without adding it (a row that takes its name from a
/// definition cannot be made so); a failure is reported and returned, the handle then null.
MStatus MakeRowAttribute(const AttributeRow& row);

/// Creates and adds every row's attribute in order, stopping at the first failure: a failed creation is reported
/// as "status", a failed field with its text, a failed add as "addAttribute( <handle> )"; the failing status is
/// returned and the attributes of the later rows stay as they were. Then makes each row's attribute affect its
/// targets in row order, then those of otherAffects (a failure is reported with both names and returned), and last,
/// only when everything succeeded, replaces *parameters (when given) with the table's parameters and the rows'.
MStatus AddAttributeTable(const AttributeTable& table, std::map<std::int32_t, MObject>* parameters);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
