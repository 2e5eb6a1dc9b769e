// Log levels, their names and the parsing of a level name typed by a user or read from settings.
#pragma once

#include <cstdint>
#include <string_view>

namespace Zantiv::Log
{

/// A record passes a logger when its level <= the logger's threshold. Call sites use Error to Debug.
enum class Level : std::int32_t
{
    Undefined = 0,
    None = 1,
    Error = 2,
    Warning = 3,
    Info = 4,
    Verbose = 5,
    Debug = 6,
};

/// "Undefined", "None", "Error", "Warning", "Info", "Verbose" or "Debug"; "Undefined" for any other value.
const char* GetLevelName(Level level);

/// The first of None, Error, Warning, Info, Verbose, Debug whose name starts with the whole text, compared
/// without case ("warn", "W", "info" match; "Informational" does not); Undefined for no match or an empty text.
Level ParseLevel(std::string_view text);

} // namespace Zantiv::Log
