// Keyed values into argument lists.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/MArgListValueWriter.h"

#include "NativeTools/Assert.h"
#include "NativeTools/StringTools.h"

#include <cstdio>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{
/// Appends through add and reports the expression when the list did not grow by one.
template <class Add>
void Append(MArgList& arguments, Add add, const char* expression)
{
    const unsigned before = arguments.length();
    add();
    if (arguments.length() != before + 1)
    {
        ReportCheckFailure(ZANTIV_LOCATION, expression, nullptr);
    }
}

std::string Component(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.10g", static_cast<double>(value));
    return text;
}
} // namespace

std::string EncodeVector3(const Zantiv::Hirsuvel::Vector3& value)
{
    std::string text = Component(value.x()) + "_" + Component(value.y()) + "_" + Component(value.z());
    text = ReplaceAll_(text, ".", "p");
    text = ReplaceAll_(text, "-", "m");
    return "v" + text;
}

MArgListValueWriter::MArgListValueWriter(MArgList& arguments)
    : arguments_(arguments)
{
}

MArgListValueWriter::~MArgListValueWriter() = default;

void MArgListValueWriter::Write(double value)
{
    Append(
        arguments_, [&] { arguments_.addArg(value); }, "arguments_.addArg( value )");
}

void MArgListValueWriter::Write(const wchar_t* text)
{
    const MString value(text != nullptr ? text : L"");
    Append(
        arguments_, [&] { arguments_.addArg(value); }, "arguments_.addArg( MString( value ) )");
}

void MArgListValueWriter::Write(const Zantiv::Hirsuvel::Vector3& value)
{
    const std::string encoded = EncodeVector3(value);
    Append(
        arguments_, [&] { arguments_.addArg(MString(encoded.c_str())); },
        "arguments_.addArg( MString( encoded.c_str() ) )");
}

void MArgListValueWriter::Write(int value)
{
    Append(
        arguments_, [&] { arguments_.addArg(value); }, "arguments_.addArg( value )");
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
