// Steps of a node class's static attribute set-up, for classes with many attributes: a numeric attribute described
// by one table row, a curve ramp, a string, each created and added with the failure texts of the node's own
// initializer, and a runner that stops at the first failed step.
#pragma once

#include <maya/MFnData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

/// One numeric attribute: storable (Maya's default), with the limits given, keyable and hidden when asked.
struct NumericAttributeRow
{
    MObject* attribute;
    const char* longName;
    const char* shortName;
    MFnNumericData::Type type;
    double defaultValue;
    /// The add call as the initializer writes it, "addAttribute( CopiesAttribute )".
    const char* addText;
    bool keyable = false;
    std::optional<double> min = {};
    std::optional<double> max = {};
    std::optional<double> softMin = {};
    std::optional<double> softMax = {};
    bool hidden = false;
};

/// The "strandGroup" ("sg") row of the operator nodes: an int of default 0 and soft minimum 0, with the node's
/// keyability and soft maximum.
NumericAttributeRow StrandGroupAttributeRow(MObject& attribute, bool keyable, double softMax);
/// Creates and adds the row's attribute. A failed creation is reported as "status", a failed add with the row's
/// text; the failing status is returned.
MStatus AddNumericAttribute(MFnNumericAttribute& numericAttribute, const NumericAttributeRow& row);
/// Creates and adds a curve ramp; failures as AddNumericAttribute.
MStatus AddCurveRampAttribute(MObject& attribute, const char* longName, const char* shortName, const char* addText);
/// Creates and adds a string attribute with an empty default, hidden when asked; failures as AddNumericAttribute.
MStatus AddStringAttribute(MObject& attribute, const char* longName, const char* shortName, const char* addText,
                           bool hidden);
/// Creates and adds a typed attribute of the data type with no default, hidden and storable as asked; failures as
/// AddNumericAttribute.
MStatus AddTypedAttribute(MObject& attribute, const char* longName, const char* shortName, MFnData::Type type,
                          const char* addText, bool hidden, bool storable = true);
/// Creates a keyable enum attribute with fields numbered from 0, each (name, the initializer's text of its addField
/// call), and adds it; a failed creation or add is reported as "status", a failed field with its text.
MStatus AddEnumAttribute(MObject& attribute, const char* longName, const char* shortName, short defaultValue,
                         std::initializer_list<std::pair<const char*, const char*>> fields);
/// Creates and adds a generic input accepting hair and guides data, not readable, storable and cached as asked;
/// failures as AddNumericAttribute.
MStatus AddHairInputAttribute(MObject& attribute, const char* longName, const char* shortName, bool storable,
                              const char* addText);
/// One field of an enumeration with its own value: the label, the value and the initializer's text of its addField
/// call.
struct EnumFieldRow
{
    const char* name;
    short value;
    const char* addText;
};
/// Creates a keyable enum attribute with the fields in the order given (values need not follow that order) and adds
/// it; a failed creation is reported as "status", a failed field with its text, a failed add with addText.
MStatus AddEnumAttribute(MObject& attribute, const char* longName, const char* shortName, short defaultValue,
                         std::initializer_list<EnumFieldRow> fields, const char* addText);
/// Creates and adds a storable, keyable attribute of three doubles at (0, 0, 0); failures as AddNumericAttribute.
MStatus AddDouble3Attribute(MObject& attribute, const char* longName, const char* shortName, const char* addText);
/// Runs the steps in order and returns the first failed status (kSuccess when none failed).
MStatus RunSetUpSteps(std::initializer_list<std::function<MStatus()>> steps);

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
