// Host extensions (not part of Maya's API) for tool contexts: tests and scripts drive the current tool with mouse
// events, as a user would in the legacy viewport or in Viewport 2.0, send a panel synthetic input (mouse, keys,
// enter and leave, pen pressure) as its widget would get it, and draw the current tool's manipulators in a panel.
#pragma once

#include <maya/MEvent.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

#include <string>

class MPxContext;
namespace MHWRender
{
class MUIDrawManager;
}

/// The phases of a mouse gesture.
enum MHostToolEventKind
{
    kHostToolPress,
    kHostToolDrag,
    kHostToolHold,
    kHostToolRelease,
    kHostToolEnter,
    kHostToolPtrMoved
};

/// Sends the event to the current tool (setToolTo): its Viewport 2.0 handler when viewport2 is true, with a fresh
/// draw manager and frame, else its MEvent& handler. Fails with kNotFound when no plug-in tool is current, and
/// otherwise returns what the handler returned. Exceptions of the handler are reported and give kFailure.
OPENMAYA_EXPORT MStatus MHostSendToolEvent(MHostToolEventKind kind, MEvent& event, bool viewport2 = true);
/// The context created under the name, or null.
OPENMAYA_EXPORT MPxContext* MHostFindContext(const MString& name);

/// One synthetic input into a panel. Positions are the widget's pixels (origin at the top left, as Qt's); the
/// tool gets them as view pixels (origin at the bottom left: y' = height - y).
struct MHostPanelInput
{
    enum Kind
    {
        /// A button goes down: the widget gets the press, the current tool doPress; the panel takes the focus.
        kPress,
        /// The mouse moves with the button down: the widget gets the move, the tool doDrag.
        kDrag,
        /// The button comes up: the widget gets the release, the tool doRelease.
        kRelease,
        /// The mouse moves with no button down (hover): the widget gets the move, the tool doPtrMoved.
        kMove,
        /// The mouse enters the panel: the widget gets Enter, the tool doEnterRegion; the panel takes the focus.
        kEnter,
        /// The mouse leaves the panel: the widget gets Leave.
        kLeave,
        /// A key goes down or up (key: one character, or Shift, Control, Alt, Escape, Return, Space, Tab).
        kKeyPress,
        kKeyRelease,
        /// The pen moves over the panel with a pressure: the widget gets a tablet move.
        kTablet,
        /// The panel's port and widget get the size (x, y).
        kResize
    };
    Kind kind = kMove;
    int x = 0;
    int y = 0;
    MEvent::MouseButtonType button = MEvent::kLeftMouse;
    /// MEvent::ModifierType bits held during the input.
    int modifiers = 0;
    std::string key;
    bool autoRepeat = false;
    double pressure = 1.0;
};

/// Sends the input to the panel's widget (through the application's event filters, with the modifiers as Qt's
/// keyboard state) and, for presses, drags, releases and enters, to the current tool: its Viewport 2.0 handler
/// when the panel draws with Viewport 2.0, else its legacy one. Fails with kNotFound for no such panel, with the
/// handler's status otherwise; no tool being current is no failure.
OPENMAYA_EXPORT MStatus MHostSendPanelInput(const MString& panel, const MHostPanelInput& input);

/// Draws the current tool's manipulators as the panel would: preDrawUI and drawUI into the draw manager on
/// Viewport 2.0, draw between beginGL and endGL on the legacy renderer. Fails with kNotFound for no such panel.
OPENMAYA_EXPORT MStatus MHostDrawManipulators(const MString& panel, MHWRender::MUIDrawManager& drawManager);
