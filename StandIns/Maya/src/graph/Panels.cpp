// Model panels and their offscreen widgets.
#include "StandIns/Maya/src/graph/Panels.h"

#include <QApplication>
#include <QWidget>

#include "StandIns/Maya/src/graph/SetStatus.h"

namespace MayaHost
{
namespace
{
/// The process's widget application: the one running, or an offscreen one made here and kept until the process
/// ends. Null when the process runs a Qt application without widgets.
QApplication* WidgetApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return qobject_cast<QApplication*>(QCoreApplication::instance());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "maya";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return application;
}
} // namespace

Panels& Panels::Get()
{
    static Panels panels;
    return panels;
}

Panels::Panels()
{
    const char* cameras[] = {"top", "side", "front", "persp"};
    for (int i = 0; i < 4; ++i)
    {
        auto panel = std::make_unique<Panel>();
        panel->name = "modelPanel" + std::to_string(i + 1);
        panel->camera = cameras[i];
        panels_.push_back(std::move(panel));
    }
    focus_ = "modelPanel4";
}

Panel* Panels::find(const std::string& name)
{
    for (auto& panel : panels_)
        if (panel->name == name)
            return panel.get();
    return nullptr;
}

Panel& Panels::focused()
{
    Panel* panel = find(focus_);
    return panel ? *panel : *panels_.back();
}

MStatus Panels::setFocus(const std::string& name)
{
    if (!find(name))
        return MStatus(MS::kNotFound, "Object '" + name + "' not found.");
    focus_ = name;
    return MS::kSuccess;
}

std::vector<std::string> Panels::names() const
{
    std::vector<std::string> out;
    for (const auto& panel : panels_)
        out.push_back(panel->name);
    return out;
}

MStatus Panels::create(const std::string& wanted, const std::string& camera, std::string& name)
{
    name = wanted;
    if (name.empty())
        for (int n = 1; name.empty() || find(name); ++n)
            name = "modelPanel" + std::to_string(n);
    else if (find(name))
        return MStatus(MS::kFailure, "A panel named '" + name + "' already exists.");
    auto panel = std::make_unique<Panel>();
    panel->name = name;
    panel->camera = camera.empty() ? "persp" : camera;
    panels_.push_back(std::move(panel));
    return MS::kSuccess;
}

MStatus Panels::resize(Panel& panel, int width, int height)
{
    if (width < 1 || height < 1 || width > kMaxPanelSize || height > kMaxPanelSize)
        return MStatus(MS::kInvalidParameter, "a panel is 1 to " + std::to_string(kMaxPanelSize) +
                                                  " pixels wide and high, not " + std::to_string(width) + "x" +
                                                  std::to_string(height));
    panel.width = width;
    panel.height = height;
    if (panel.widget)
        panel.widget->resize(width, height);
    return MS::kSuccess;
}

QWidget* Panels::widget(Panel& panel, MStatus* status)
{
    if (!panel.widget)
    {
        if (!WidgetApplication())
        {
            SetStatus(status, MStatus(MS::kFailure, "the process runs a Qt application without widgets"));
            return nullptr;
        }
        // Kept until the process ends, as the application is: widgets outlive every scene.
        panel.widget = new QWidget();
        panel.widget->setObjectName(QString::fromStdString(panel.name));
        panel.widget->setMouseTracking(true);
        panel.widget->resize(panel.width, panel.height);
    }
    SetStatus(status, MS::kSuccess);
    return panel.widget;
}

} // namespace MayaHost
