// Groups the Maya undo entries made during its lifetime into one undo chunk, so that one user action is undone in
// one step.
#pragma once

#include <string_view>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Not copyable. Closes exactly the chunk it opened.
class ScopedUndoChunk
{
public:
    /// With enable false nothing is opened. A name is passed to MEL as a quoted, escaped string literal.
    explicit ScopedUndoChunk(std::string_view name, bool enable = true);
    ScopedUndoChunk(const ScopedUndoChunk&) = delete;
    ScopedUndoChunk& operator=(const ScopedUndoChunk&) = delete;
    ~ScopedUndoChunk();

    /// Whether the chunk was opened.
    bool IsOpen() const { return open_; }

private:
    bool open_ = false;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
