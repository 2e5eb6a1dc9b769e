// The per-thread stack of context names (the node or object a log line concerns).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Zantiv::Log
{

/// The calling thread's stack of context names, created empty on the thread's first call. Only the calling
/// thread may use it; its address stays valid until the process ends.
std::vector<std::wstring>& GetThreadContextStack();

/// The top entry of the calling thread's stack, or an empty text.
std::wstring GetThreadContext();
/// The same without a copy: valid until the calling thread's stack next changes.
std::wstring_view PeekThreadContext();

/// Pushes a name (UTF-8, converted to wide) on the calling thread's stack and pops it when destroyed. Scopes
/// nest and must end in reverse order on the thread that opened them.
class ScopedLogContext
{
public:
    explicit ScopedLogContext(const char* name);
    ~ScopedLogContext();

    ScopedLogContext(const ScopedLogContext&) = delete;
    ScopedLogContext& operator=(const ScopedLogContext&) = delete;
};

} // namespace Zantiv::Log
