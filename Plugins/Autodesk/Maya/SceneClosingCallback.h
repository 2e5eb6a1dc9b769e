// Runs a function before the current scene goes: before a new scene and before a file is opened in its place. A tool
// that holds objects of the scene (nodes, plugs, manipulators, the plug-in objects of nodes) drops them there, for
// the scene's end destroys them and the tool lives on.
#pragma once

#include "Plugins/Autodesk/Maya/ScopedCallback.h"

#include <functional>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Not copyable; it stays at one address while it holds the callbacks (Maya holds that address).
class SceneClosingCallback
{
public:
    /// Runs the function before every new scene and every file opened until Remove or destruction; a second call
    /// replaces the function. A callback Maya refuses is reported through the assertion manager and that message is
    /// not followed. An exception from the function is reported and goes no further.
    void Register(std::function<void()> function);
    void Remove();

private:
    ScopedCallback<void()> beforeNew_;
    ScopedCallback<void()> beforeOpen_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
