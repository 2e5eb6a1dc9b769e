// The source location of a log line or a failed check: shown file, qualified function and line.
#pragma once

#include <cstdint>
#include <cstring>

#ifndef ZANTIV_BUILD_ROOT_LENGTH
#define ZANTIV_BUILD_ROOT_LENGTH 0
#endif

namespace Zantiv::Log
{

/// A plain value; the pointers refer to the call site's string literals and are never owned.
struct Location
{
    /// All null, line 0.
    Location() = default;

    /// Keeps path as fullFile; file skips the build root (ZANTIV_BUILD_ROOT_LENGTH characters) when the path is
    /// absolute and longer than that, so the shown path starts with the separator after the root.
    Location(const char* path, const char* functionName, std::int32_t lineNumber)
        : file(ShownPath(path))
        , function(functionName)
        , line(lineNumber)
        , fullFile(path)
    {
    }

    /// True for a path starting with '/' or '\', or of 3 characters or more with ':' second and a separator third.
    static bool IsAbsolute(const char* path)
    {
        if (path == nullptr || path[0] == '\0')
        {
            return false;
        }
        if (path[0] == '/' || path[0] == '\\')
        {
            return true;
        }
        return path[1] == ':' && (path[2] == '/' || path[2] == '\\');
    }

    static const char* ShownPath(const char* path, std::size_t rootLength = ZANTIV_BUILD_ROOT_LENGTH)
    {
        if (path != nullptr && std::strlen(path) > rootLength && IsAbsolute(path))
        {
            return path + rootLength;
        }
        return path;
    }

    const char* file = nullptr;
    const char* function = nullptr;
    std::int32_t line = 0;
    const char* fullFile = nullptr;
};

} // namespace Zantiv::Log

/// The Location of the code where it stands: this file, the qualified function name as the compiler gives it,
/// and the line.
#define ZANTIV_LOCATION ::Zantiv::Log::Location(__FILE__, __PRETTY_FUNCTION__, __LINE__)
