// The docked workspace controls of the headless host: each has a name, a label, its widget script, the plug-in it
// requires and whether it is visible. No widget is built; the controls are records that scripts create, show,
// hide, query and close.
#pragma once

#include <map>
#include <string>

namespace MayaHost
{

struct WorkspaceControl
{
    std::string label;
    std::string uiScript;
    std::string requiredPlugin;
    bool visible = true;
};

class WorkspaceControls
{
public:
    static WorkspaceControls& Get();

    /// The control of the name, or null.
    WorkspaceControl* find(const std::string& name);
    /// Creates a visible control; false when the name is taken.
    bool create(const std::string& name, WorkspaceControl control);
    /// Removes the control (close, deleteUI); false when there is none.
    bool remove(const std::string& name);
    /// Removes every control (a new session).
    void clear() { controls_.clear(); }

private:
    std::map<std::string, WorkspaceControl> controls_;
};

} // namespace MayaHost
