#include "StandIns/Maya/src/graph/WorkspaceControls.h"

#include <maya/MHostQt.h>
#include <maya/MQtUtil.h>

#include <QVBoxLayout>

#include <utility>

namespace MayaHost
{

namespace
{

/// The size a docked panel starts with.
constexpr int ControlWidth = 320;
constexpr int ControlHeight = 640;

void DeleteWidget(WorkspaceControl& control)
{
    delete control.widget.data();
    control.widget.clear();
}

} // namespace

WorkspaceControls& WorkspaceControls::Get()
{
    static WorkspaceControls controls;
    return controls;
}

WorkspaceControl* WorkspaceControls::find(const std::string& name)
{
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : &it->second;
}

bool WorkspaceControls::create(const std::string& name, WorkspaceControl control)
{
    auto [it, created] = controls_.emplace(name, std::move(control));
    if (!created)
        return false;
    if (QWidget* mainWindow = MQtUtil::mainWindow())
    {
        auto* widget = new QWidget(mainWindow);
        widget->setObjectName(QString::fromStdString(name));
        new QVBoxLayout(widget);
        widget->setGeometry(0, 0, ControlWidth, ControlHeight);
        widget->setVisible(it->second.visible);
        it->second.widget = widget;
        MHostSetUserInterface(mainWindow, widget);
    }
    return true;
}

bool WorkspaceControls::remove(const std::string& name)
{
    auto it = controls_.find(name);
    if (it == controls_.end())
        return false;
    DeleteWidget(it->second);
    controls_.erase(it);
    return true;
}

void WorkspaceControls::clear()
{
    for (auto& [name, control] : controls_)
        DeleteWidget(control);
    controls_.clear();
}

} // namespace MayaHost
