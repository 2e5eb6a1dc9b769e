// What the attribute commands tell about an attribute.
#include "StandIns/Maya/src/commands/AttributeFacts.h"

#include <cstdlib>

#include "StandIns/Maya/src/graph/TypeNames.h"

namespace MayaHost
{
namespace
{
std::optional<double>& LimitSlot(Attribute& a, AttributeLimit which)
{
    switch (which)
    {
    case AttributeLimit::kMin:
        return a.minValue[0];
    case AttributeLimit::kMax:
        return a.maxValue[0];
    case AttributeLimit::kSoftMin:
        return a.softMin;
    default:
        return a.softMax;
    }
}
} // namespace

std::optional<double> LimitInUI(const Attribute& a, AttributeLimit which)
{
    const std::optional<double>& limit = LimitSlot(const_cast<Attribute&>(a), which);
    return limit ? std::optional<double>(a.toUI(*limit)) : std::nullopt;
}

void SetLimitFromUI(Attribute& a, AttributeLimit which, std::optional<double> value)
{
    LimitSlot(a, which) = value ? std::optional<double>(a.fromUI(*value)) : std::nullopt;
}

std::vector<double> DefaultsInUI(const Attribute& a)
{
    std::vector<double> values;
    if (!a.defaultValue.isNumeric())
        return values;
    for (unsigned i = 0; i < NumericComponentCount(a.defaultValue.numeric); ++i)
        values.push_back(a.component(i)->toUI(a.defaultValue.get(i)));
    return values;
}

void SetDefaultFromUI(Attribute& a, double value)
{
    bool scalar =
        a.kind == Attribute::Kind::Numeric || a.kind == Attribute::Kind::Enum || a.kind == Attribute::Kind::Unit;
    if (!scalar || a.isNumericCompound())
        return;
    if (!a.defaultValue.isNumeric())
        a.defaultValue.setNumericType(a.kind == Attribute::Kind::Enum ? MFnNumericData::kShort
                                                                      : MFnNumericData::kDouble);
    a.defaultValue.set(0, a.fromUI(value));
}

std::string AttributeTypeName(const Attribute& a)
{
    switch (a.kind)
    {
    case Attribute::Kind::Message:
        return "message";
    case Attribute::Kind::Compound:
        return "compound";
    case Attribute::Kind::Enum:
        return "enum";
    case Attribute::Kind::Matrix:
        return a.matrixType == MFnMatrixAttribute::kFloat ? "fltMatrix" : "matrix";
    case Attribute::Kind::Unit:
        return UnitTypeName(a.unitType);
    case Attribute::Kind::Typed:
        return "typed";
    case Attribute::Kind::Generic:
        return "generic";
    case Attribute::Kind::Light:
        return "lightData";
    case Attribute::Kind::Numeric:
    {
        if (a.numericType == MFnNumericData::kAddr)
            return "addr";
        const char* name = NumericTypeName(a.numericType);
        return name ? name : "double";
    }
    }
    return "double";
}

std::string EnumFieldsText(const Attribute& a)
{
    std::string text;
    short expected = 0;
    for (const auto& field : a.enumFields)
    {
        if (!text.empty())
            text += ":";
        text += field.first;
        if (field.second != expected)
            text += "=" + std::to_string(field.second);
        expected = static_cast<short>(field.second + 1);
    }
    return text;
}

bool SetEnumFields(Attribute& a, const std::string& text)
{
    std::vector<std::pair<std::string, short>> fields;
    short index = 0;
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = text.find(':', start);
        std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto eq = field.find('=');
        if (eq != std::string::npos)
        {
            index = static_cast<short>(std::atoi(field.c_str() + eq + 1));
            field = field.substr(0, eq);
        }
        if (!field.empty())
            fields.emplace_back(field, index++);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (fields.empty())
        return false;
    a.enumFields = std::move(fields);
    return true;
}

} // namespace MayaHost
