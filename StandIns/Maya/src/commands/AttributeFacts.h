// What the attribute commands (addAttr -q/-e, attributeQuery, listAttr) tell about an attribute and change in it:
// its type name, limits and defaults in the UI units scripts use, and its flags by the names the commands give.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "StandIns/Maya/src/graph/Attribute.h"

namespace MayaHost
{

enum class AttributeLimit
{
    kMin,
    kMax,
    kSoftMin,
    kSoftMax
};

/// A limit of the attribute (its first component) in UI units; empty when it has none.
std::optional<double> LimitInUI(const Attribute& a, AttributeLimit which);
/// Sets a limit given in UI units, or removes it (an empty value).
void SetLimitFromUI(Attribute& a, AttributeLimit which, std::optional<double> value);
/// The default of each component, in UI units (one value for scalars; empty for non-numeric attributes).
std::vector<double> DefaultsInUI(const Attribute& a);
/// Sets the default of a scalar numeric, enum or unit attribute from a value in UI units (other attributes keep
/// theirs).
void SetDefaultFromUI(Attribute& a, double value);
/// The type as addAttr -at names it ("double", "long", "bool", "enum", "double3", "doubleLinear", "message",
/// "compound", "matrix"); "typed" for data attributes, "generic" for generic ones.
std::string AttributeTypeName(const Attribute& a);
/// "A:B=3:C" for an enum attribute's fields.
std::string EnumFieldsText(const Attribute& a);
/// Replaces an enum attribute's fields from "A:B=3:C" (values count on from the previous one); false when the text
/// names no field.
bool SetEnumFields(Attribute& a, const std::string& text);

} // namespace MayaHost
