// Keyed values as MEL argument text.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/StringValueWriter.h"

#include "NativeTools/StringTools.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

namespace Zantiv::Plugins::Hirsuvel
{

void StringValueWriter::Write(double value)
{
    stream_ << fmt::format(L"{} ", value);
}

void StringValueWriter::Write(const wchar_t* text)
{
    const std::string literal =
        Autodesk::Maya::ToMelStringLiteral(text != nullptr ? ToNarrowString(std::wstring_view(text)) : std::string());
    stream_ << ToWideString(std::string_view(literal)) << L' ';
}

void StringValueWriter::Write(const Zantiv::Hirsuvel::Vector3& value)
{
    stream_ << fmt::format(L"{} {} {} ", value.x(), value.y(), value.z());
}

void StringValueWriter::WriteRaw(const wchar_t* word)
{
    stream_ << (word != nullptr ? word : L"") << L' ';
}

void StringValueWriter::Write(int value)
{
    stream_ << value << L' ';
}

} // namespace Zantiv::Plugins::Hirsuvel
