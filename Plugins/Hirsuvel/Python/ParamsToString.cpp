#include "Plugins/Hirsuvel/Python/ParamsToString.h"

#include "NativeTools/Log.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace Zantiv::Plugins::Hirsuvel
{

namespace
{
using Parameter = ZuvoPythonContext::Parameter;
using Type = ZuvoPythonContext::ParameterType;

void AppendItem(std::string& line, const std::string& item)
{
    line += ", ";
    line += item;
}

void AppendSoftRange(std::string& line, const Parameter& parameter)
{
    if (parameter.extraCount == 2)
    {
        AppendItem(line, FloatToShortestText(parameter.extra[0]));
        AppendItem(line, FloatToShortestText(parameter.extra[1]));
    }
}

/// The values after the type text, each preceded by ", ".
void AppendValues(std::string& line, const Parameter& parameter)
{
    switch (parameter.type)
    {
    case Type::Int:
        AppendItem(line, std::to_string(parameter.i));
        AppendSoftRange(line, parameter);
        return;
    case Type::Float:
        AppendItem(line, FloatToShortestText(parameter.f));
        AppendSoftRange(line, parameter);
        return;
    case Type::Bool:
        AppendItem(line, parameter.b ? "True" : "False");
        return;
    case Type::String:
        AppendItem(line, ToPythonStringLiteral(parameter.s));
        return;
    case Type::Enum:
        AppendItem(line, std::to_string(parameter.i));
        for (const std::string& name : parameter.enumNames)
            AppendItem(line, ToPythonStringLiteral(name));
        return;
    case Type::RampCurve:
        for (const ZuvoPythonContext::RampCurvePoint& point : parameter.rampPoints)
        {
            AppendItem(line, FloatToShortestText(point.position));
            AppendItem(line, FloatToShortestText(point.value));
            AppendItem(line, std::to_string(point.interpolation));
        }
        return;
    case Type::Time:
        AppendItem(line, FloatToShortestText(parameter.f));
        return;
    case Type::Group:
        AppendItem(line, parameter.b ? "1" : "0");
        return;
    case Type::DataGenerator:
    case Type::ChannelSelector:
    case Type::Separator:
    case Type::Invalid:
        return;
    }
}
} // namespace

std::string FloatToShortestText(float value)
{
    char digits[32];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

std::string ToPythonStringLiteral(const std::string& text)
{
    std::string literal = "'";
    for (const char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'')
        {
            literal += '\\';
            literal += c;
        }
        else if (c == '\n')
            literal += "\\n";
        else if (c == '\r')
            literal += "\\r";
        else if (byte < 0x20 || byte == 0x7F)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", unsigned(byte));
            literal += escaped;
        }
        else
            literal += c;
    }
    return literal + "'";
}

void ParamsToString::AddParam(const Parameter& parameter)
{
    const char* typeText = ZuvoPythonContext::GetParameterTypeText(parameter.type);
    if (std::string_view(typeText) == "Invalid")
        ZANTIV_LOG_DEBUG("Parameter {} of unknown type encountered", parameter.name);
    std::string line = "(" + ToPythonStringLiteral(parameter.name);
    AppendItem(line, ToPythonStringLiteral(typeText));
    AppendValues(line, parameter);
    buffer_ += line + "),\n";
}

std::vector<std::string> ParamsToString::GetLines() const
{
    return {"ZuvoSavedParameters = (", buffer_, ")"};
}

} // namespace Zantiv::Plugins::Hirsuvel
