// Host extensions (not part of Maya's API) for tool contexts: tests and scripts drive the current tool with mouse
// events, as a user would in the legacy viewport or in Viewport 2.0.
#pragma once

#include <maya/MEvent.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class MPxContext;

/// The phases of a mouse gesture.
enum MHostToolEventKind
{
    kHostToolPress,
    kHostToolDrag,
    kHostToolHold,
    kHostToolRelease
};

/// Sends the event to the current tool (setToolTo): its Viewport 2.0 handler when viewport2 is true, with a fresh
/// draw manager and frame, else its MEvent& handler. Fails with kNotFound when no plug-in tool is current, and
/// otherwise returns what the handler returned. Exceptions of the handler are reported and give kFailure.
OPENMAYA_EXPORT MStatus MHostSendToolEvent(MHostToolEventKind kind, MEvent& event, bool viewport2 = true);
/// The context created under the name, or null.
OPENMAYA_EXPORT MPxContext* MHostFindContext(const MString& name);
