// The process-wide switch that says whether a render is under way, and tells every registered render
// representable when it changes. Used from the host's main thread only; nothing is locked.
#pragma once

namespace Zantiv
{
namespace Plugins
{
namespace Hirsuvel
{

class RenderRepresentable;

class RenderNotifier
{
public:
    /// Adds a representable (not owned). Registering twice keeps one entry.
    static void Register(RenderRepresentable* representable);
    /// Removes a representable; an absent pointer is ignored.
    static void Unregister(RenderRepresentable* representable);

    /// The notifier's own flag, false at start.
    static bool IsRendering();

    /// Stores a changed state and runs NotifyRenderingScene with it; an unchanged state does nothing.
    static void SetIsRendering(bool state, bool update);

    /// Logs "NotifyRenderingScene: {}" at Verbose and calls IsRendering(state, update) on every registered
    /// representable. Does not change the notifier's own flag. A representable may unregister itself (or
    /// others) while it is told; representables registered during the call are not told.
    static void NotifyRenderingScene(bool state, bool update);
};

} // namespace Hirsuvel
} // namespace Plugins
} // namespace Zantiv
