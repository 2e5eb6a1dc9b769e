// The docked workspace controls of the headless host: each has a name, a label, its widget script, the plug-in it
// requires and whether it is visible. With a user interface (MHostSetUserInterface, mayabatch -ui) each control
// also has a widget of its name under the main window, with a vertical layout, which becomes the current parent
// when the control is made; without one the controls are records only.
#pragma once

#include <QPointer>
#include <QWidget>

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
    /// The control's widget; null without a user interface.
    QPointer<QWidget> widget;
};

class WorkspaceControls
{
public:
    static WorkspaceControls& Get();

    /// The control of the name, or null.
    WorkspaceControl* find(const std::string& name);
    /// Creates the control (with its widget when there is a user interface, made the current parent); false when
    /// the name is taken.
    bool create(const std::string& name, WorkspaceControl control);
    /// Removes the control and deletes its widget (close, deleteUI); false when there is none.
    bool remove(const std::string& name);
    /// Removes every control (a new session).
    void clear();

private:
    std::map<std::string, WorkspaceControl> controls_;
};

} // namespace MayaHost
