// Synthetic input into a model panel: Qt events sent to the panel's widget, as the window system would deliver
// them (spontaneous, so the application's keyboard state follows their modifiers), and the matching calls of the
// current tool; and the drawing of the tool's manipulators in a panel.
#include <maya/M3dView.h>
#include <maya/MFrameContext.h>
#include <maya/MHostContext.h>
#include <maya/MPxContext.h>
#include <maya/MPxManipulatorNode.h>
#include <maya/MUIDrawManager.h>

#include <climits>
#include <string>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QWidget>

#include "StandIns/Maya/src/api/ManipulatorHandles.h"
#include "StandIns/Maya/src/graph/Contexts.h"
#include "StandIns/Maya/src/graph/GuardedCall.h"
#include "StandIns/Maya/src/graph/MessageCenter.h"
#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/Panels.h"
#include "StandIns/Maya/src/graph/Session.h"

/// QEvent lets this class mark events as coming from the window system (the same access Qt's own test library
/// takes); the application then takes its keyboard modifiers from them.
class QSpontaneKeyEvent
{
public:
    static void setSpontaneous(QEvent* event) { event->setSpontaneous(); }
};

namespace MayaHost
{
namespace
{
Qt::KeyboardModifiers QtModifiers(int modifiers)
{
    Qt::KeyboardModifiers out = Qt::NoModifier;
    if (modifiers & MEvent::shiftKey)
        out |= Qt::ShiftModifier;
    if (modifiers & MEvent::controlKey)
        out |= Qt::ControlModifier;
    if (modifiers & MEvent::altKey)
        out |= Qt::AltModifier;
    return out;
}

Qt::MouseButton QtButton(MEvent::MouseButtonType button)
{
    switch (button)
    {
    case MEvent::kMiddleMouse:
        return Qt::MiddleButton;
    case MEvent::kRightMouse:
        return Qt::RightButton;
    default:
        return Qt::LeftButton;
    }
}

/// The Qt key of a key text: one letter, digit or sign, or a key name. Qt::Key_unknown for others.
int QtKey(const std::string& key)
{
    static const std::pair<const char*, int> names[] = {
        {"Shift", Qt::Key_Shift},   {"Control", Qt::Key_Control}, {"Alt", Qt::Key_Alt}, {"Escape", Qt::Key_Escape},
        {"Return", Qt::Key_Return}, {"Space", Qt::Key_Space},     {"Tab", Qt::Key_Tab}};
    for (const auto& name : names)
        if (key == name.first)
            return name.second;
    if (key.size() != 1 || key[0] <= ' ' || key[0] > '~')
        return Qt::Key_unknown;
    const char c = key[0];
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

/// Sends a spontaneous event to the widget; an exception of a filter or handler is reported, never passed on.
MStatus SendToWidget(QWidget* widget, QEvent& event)
{
    QSpontaneKeyEvent::setSpontaneous(&event);
    try
    {
        QCoreApplication::sendEvent(widget, &event);
        return MS::kSuccess;
    }
    catch (...)
    {
        ReportCallbackException("a Qt event filter");
        return MStatus(MS::kFailure, "an event filter of the panel failed");
    }
}

MStatus SendMouse(QWidget* widget, QEvent::Type type, const MHostPanelInput& input, Qt::MouseButton button,
                  Qt::MouseButtons buttons)
{
    const QPointF position(input.x, input.y);
    QMouseEvent event(type, position, widget->mapToGlobal(position.toPoint()), button, buttons,
                      QtModifiers(input.modifiers));
    return SendToWidget(widget, event);
}

MStatus SendKey(QWidget* widget, const MHostPanelInput& input)
{
    const int key = QtKey(input.key);
    if (key == Qt::Key_unknown)
        return MStatus(MS::kInvalidParameter, "unknown key '" + input.key + "'");
    QString text;
    if (input.key.size() == 1)
        text = QString::fromLatin1(input.key.c_str(), 1);
    QKeyEvent event(input.kind == MHostPanelInput::kKeyPress ? QEvent::KeyPress : QEvent::KeyRelease, key,
                    QtModifiers(input.modifiers), text, input.autoRepeat);
    return SendToWidget(widget, event);
}

MStatus SendTablet(QWidget* widget, const MHostPanelInput& input)
{
    const QPointF position(input.x, input.y);
    QTabletEvent event(QEvent::TabletMove, position, widget->mapToGlobal(position.toPoint()), QTabletEvent::Stylus,
                       QTabletEvent::Pen, input.pressure, 0, 0, 0.0, 0.0, 0, QtModifiers(input.modifiers), 1,
                       Qt::NoButton, Qt::NoButton);
    return SendToWidget(widget, event);
}

/// The tool's handler for the input, with the position in view pixels. No current tool, or a tool without a
/// handler for the input, is no failure.
MStatus ToTool(int kind, const MHostPanelInput& input, Panel& panel)
{
    M3dView view;
    MStatus status = M3dView::getM3dViewFromModelPanel(MString(panel.name.c_str()), view);
    if (!status)
        return status;
    MEvent event(short(input.x), short(panel.height - input.y), input.button, MEvent::ModifierType(input.modifiers));
    status = DispatchToolEvent(kind, event, view, panel.viewport2);
    const bool ignored = status.statusCode() == MS::kNotFound || status.statusCode() == MS::kNotImplemented;
    return ignored ? MStatus(MS::kSuccess) : status;
}

bool IsPositioned(const MHostPanelInput& input)
{
    return input.kind <= MHostPanelInput::kEnter || input.kind == MHostPanelInput::kTablet;
}

/// Refuses a position that a view event cannot hold: view events keep their coordinates in 16 bits, in widget
/// pixels (origin top left) as in view pixels (origin bottom left).
MStatus CheckPosition(const Panel& panel, const MHostPanelInput& input)
{
    auto fits = [](long long v) { return v >= SHRT_MIN && v <= SHRT_MAX; };
    const long long viewY = static_cast<long long>(panel.height) - input.y;
    if (fits(input.x) && fits(input.y) && fits(viewY))
        return MS::kSuccess;
    return MStatus(MS::kInvalidParameter, "the position " + std::to_string(input.x) + " " + std::to_string(input.y) +
                                              " is outside what a view event holds (" + std::to_string(SHRT_MIN) +
                                              " to " + std::to_string(SHRT_MAX) + " in widget and view pixels)");
}

MStatus SendInput(Panel& panel, QWidget* widget, const MHostPanelInput& input)
{
    if (IsPositioned(input))
    {
        MStatus position = CheckPosition(panel, input);
        if (!position)
            return position;
        panel.pointerX = input.x;
        panel.pointerY = panel.height - input.y;
    }
    const Qt::MouseButton button = QtButton(input.button);
    MStatus status;
    switch (input.kind)
    {
    case MHostPanelInput::kPress:
        Panels::Get().setFocus(panel.name);
        status = SendMouse(widget, QEvent::MouseButtonPress, input, button, button);
        return status ? ToTool(kHostToolPress, input, panel) : status;
    case MHostPanelInput::kDrag:
        status = SendMouse(widget, QEvent::MouseMove, input, Qt::NoButton, button);
        return status ? ToTool(kHostToolDrag, input, panel) : status;
    case MHostPanelInput::kRelease:
        status = SendMouse(widget, QEvent::MouseButtonRelease, input, button, Qt::NoButton);
        return status ? ToTool(kHostToolRelease, input, panel) : status;
    case MHostPanelInput::kMove:
        status = SendMouse(widget, QEvent::MouseMove, input, Qt::NoButton, Qt::NoButton);
        return status ? ToTool(kHostToolPtrMoved, input, panel) : status;
    case MHostPanelInput::kEnter:
    {
        Panels::Get().setFocus(panel.name);
        const QPointF position(input.x, input.y);
        QEnterEvent event(position, position, widget->mapToGlobal(position.toPoint()));
        status = SendToWidget(widget, event);
        return status ? ToTool(kHostToolEnter, input, panel) : status;
    }
    case MHostPanelInput::kLeave:
    {
        QEvent event(QEvent::Leave);
        return SendToWidget(widget, event);
    }
    case MHostPanelInput::kKeyPress:
    case MHostPanelInput::kKeyRelease:
        return SendKey(widget, input);
    case MHostPanelInput::kTablet:
        return SendTablet(widget, input);
    case MHostPanelInput::kResize:
        return Panels::Get().resize(panel, input.x, input.y);
    }
    return MS::kInvalidParameter;
}

void DrawManipulator(MPxManipulatorNode& manipulator, const MDagPath& path, M3dView& view, bool viewport2,
                     MHWRender::MUIDrawManager& drawManager)
{
    if (viewport2)
    {
        manipulator.preDrawUI(view);
        const MHWRender::MFrameContext frame(view);
        manipulator.drawUI(drawManager, frame);
        return;
    }
    if (!view.beginGL())
        throw std::runtime_error("the legacy viewport has no OpenGL context");
    manipulator.draw(view, path, M3dView::kGouraudShaded, M3dView::kActive);
    view.endGL();
}
} // namespace
} // namespace MayaHost

MStatus MHostSendPanelInput(const MString& panelName, const MHostPanelInput& input)
{
    using namespace MayaHost;
    Panel* panel = Panels::Get().find(panelName.asChar());
    if (!panel)
        return MStatus(MS::kNotFound, std::string("no model panel ") + panelName.asChar());
    MStatus status;
    QWidget* widget = Panels::Get().widget(*panel, &status);
    if (!widget)
        return status;
    return SendInput(*panel, widget, input);
}

MStatus MHostDrawManipulators(const MString& panelName, MHWRender::MUIDrawManager& drawManager)
{
    using namespace MayaHost;
    Panel* panel = Panels::Get().find(panelName.asChar());
    if (!panel)
        return MStatus(MS::kNotFound, std::string("no model panel ") + panelName.asChar());
    M3dView view;
    MStatus status = M3dView::getM3dViewFromModelPanel(panelName, view);
    if (!status)
        return status;
    MPxContext* context = Contexts::Get().find(Contexts::Get().current());
    if (!context)
        return MS::kSuccess;
    for (const ToolManipulator& manip : ToolManipulators(*context))
    {
        status = GuardedCall(
            [&]
            {
                DrawManipulator(*manip.manipulator, manip.path, view, panel->viewport2, drawManager);
                return MStatus(MS::kSuccess);
            },
            [](const char* what)
            { return MStatus(MS::kFailure, std::string("A manipulator failed to draw: ") + ExceptionText(what)); });
        if (!status)
            return status;
    }
    return MS::kSuccess;
}
