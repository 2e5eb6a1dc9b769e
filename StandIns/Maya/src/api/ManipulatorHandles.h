// The current tool's manipulators as a panel draws and picks them: the manipulator nodes the tool keeps and the
// plug-in manipulator children of its containers; the handle under the pointer when a button goes down (the front
// one where pickable handles overlap), and the gesture that then belongs to that handle's manipulator.
#pragma once

#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MGLdefinitions.h>
#include <maya/MObject.h>

#include <vector>

class MEvent;
class MPxContext;
class MPxManipContainer;
class MPxManipulatorNode;

namespace MayaHost
{

/// One manipulator of a tool, with the container it belongs to (itself for a container the tool keeps; null for
/// a manipulator node the tool keeps directly).
struct ToolManipulator
{
    MPxManipulatorNode* manipulator = nullptr;
    MPxManipContainer* container = nullptr;
    MObject object;
    MDagPath path;
};

/// The tool's manipulators that exist, each followed by its container's plug-in manipulator children.
std::vector<ToolManipulator> ToolManipulators(const MPxContext& context);

/// Half the side of the square about the pointer that a handle must meet to be picked, in pixels.
constexpr int HandlePickRadius = 4;

/// A picked handle: its manipulator, its name and its depth (smaller is nearer the camera).
struct HandleHit
{
    ToolManipulator owner;
    MGLuint name = 0;
    double depth = 0.0;
};

/// The front pickable handle of the tool's manipulators within the pick square about the view pixel, drawn as
/// the panel's renderer draws them (Viewport 2.0 drawables or the legacy drawing in OpenGL's selection mode).
/// False when no pickable handle is there. A manipulator whose drawing throws is skipped.
bool PickHandle(const MPxContext& context, M3dView& view, bool viewport2, short x, short y, HandleHit& hit);

/// Gives a tool event to a manipulator when it belongs to one: a press that meets a handle makes it the
/// manipulator's active handle and goes to the manipulator's doPress and then its container's; the drags and the
/// release of that gesture go to the same manipulator. A press that meets no handle clears the active handles.
/// kNotFound when the event is the tool's; otherwise what the manipulator answered (kUnknownParameter, the
/// bases' answer, counts as success).
MStatus DispatchHandleEvent(MPxContext& context, int kind, MEvent& event, M3dView& view, bool viewport2);

} // namespace MayaHost
