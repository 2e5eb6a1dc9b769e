// The model panels of the session: each looks through a camera of its own at a port of its own size, draws with
// Viewport 2.0 or the legacy renderer, and has a Qt widget (made on first use, in an offscreen Qt application when
// the process has none). One panel has the focus; the active 3D view is its view. The session starts with Maya's
// four: modelPanel1 (top), modelPanel2 (side), modelPanel3 (front) and modelPanel4 (persp, with the focus).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <maya/MStatus.h>

class QWidget;

namespace MayaHost
{

struct Panel
{
    std::string name;
    /// The camera's name as given (a transform or a camera shape).
    std::string camera;
    int width = 640;
    int height = 480;
    bool viewport2 = true;
    /// The shaded display shows the wireframe of meshes on top (modelEditor -wireframeOnShaded).
    bool wireframeOnShaded = false;
    /// Where the pointer was last, in view pixels (origin at the bottom left).
    int pointerX = 0;
    int pointerY = 0;
    QWidget* widget = nullptr;
};

class Panels
{
public:
    static Panels& Get();

    /// The panel of the name, or null.
    Panel* find(const std::string& name);
    Panel& focused();
    MStatus setFocus(const std::string& name);
    std::vector<std::string> names() const;
    /// Adds a panel looking through the camera: named as wanted, or "modelPanel" with the first free number; answers
    /// the name. Fails when the wanted name is taken.
    MStatus create(const std::string& wanted, const std::string& camera, std::string& name);
    /// The largest port a panel has, in pixels a side.
    static constexpr int kMaxPanelSize = 16384;
    /// Resizes the port (and its widget); fails, leaving it as it was, for a side under 1 or over kMaxPanelSize.
    MStatus resize(Panel& panel, int width, int height);
    /// The panel's widget, made on first use. Fails when the process runs a Qt application without widgets.
    QWidget* widget(Panel& panel, MStatus* status = nullptr);

private:
    Panels();

    std::vector<std::unique_ptr<Panel>> panels_;
    std::string focus_;
};

} // namespace MayaHost
