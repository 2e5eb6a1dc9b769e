// Level names.
#include "NativeTools/LogLevel.h"

#include <cctype>
#include <cstring>

namespace Zantiv::Log
{

namespace
{
const char* const LevelNames[] = {"Undefined", "None", "Error", "Warning", "Info", "Verbose", "Debug"};
}

const char* GetLevelName(Level level)
{
    const auto index = static_cast<std::int32_t>(level);
    return index >= 0 && index <= 6 ? LevelNames[index] : LevelNames[0];
}

Level ParseLevel(std::string_view text)
{
    if (text.empty())
    {
        return Level::Undefined;
    }
    for (int value = 1; value <= 6; ++value)
    {
        const char* name = LevelNames[value];
        const std::size_t nameLength = std::strlen(name);
        if (text.size() > nameLength)
        {
            continue;
        }
        bool match = true;
        for (std::size_t i = 0; i < text.size() && match; ++i)
        {
            match =
                std::toupper(static_cast<unsigned char>(text[i])) == std::toupper(static_cast<unsigned char>(name[i]));
        }
        if (match)
        {
            return static_cast<Level>(value);
        }
    }
    return Level::Undefined;
}

} // namespace Zantiv::Log
