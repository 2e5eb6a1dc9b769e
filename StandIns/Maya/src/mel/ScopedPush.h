// An entry of one of the interpreter's stacks (a frame of variables, a command's result) held for a scope.
#pragma once

#include <utility>

namespace MayaHost
{

/// Pushes an entry on a stack when made and pops it however the scope is left. The stack must outlive it.
template <typename Stack>
class ScopedPush
{
public:
    ScopedPush(Stack& stack, typename Stack::value_type entry)
        : stack_(stack)
    {
        stack_.push_back(std::move(entry));
    }
    ~ScopedPush() { stack_.pop_back(); }
    ScopedPush(const ScopedPush&) = delete;
    ScopedPush& operator=(const ScopedPush&) = delete;

private:
    Stack& stack_;
};

} // namespace MayaHost
