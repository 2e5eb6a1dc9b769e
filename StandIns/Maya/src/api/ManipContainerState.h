// The host's side of a manipulator container: its base manipulators (transforms under it with a value state),
// its manipulator-value indices and its conversions. The function sets of base manipulators find their state
// through the transform's node.
#pragma once

#include <maya/MEulerRotation.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MPoint.h>
#include <maya/MPxManipContainer.h>
#include <maya/MVector.h>

#include <map>
#include <memory>
#include <vector>

#include "StandIns/Maya/src/graph/Node.h"

namespace MayaHost
{

enum class BaseManipKind
{
    Rotate,
    FreePointTriad,
    Direction,
    State
};

/// One value a base manipulator offers the conversions, by the order of its indices: a rotate manipulator has
/// Rotation then Center, a triad Point, a direction manipulator StartPoint, EndPoint, Direction, a state
/// manipulator Position then State.
enum class ManipValueSlot
{
    Rotation,
    Center,
    Point,
    StartPoint,
    EndPoint,
    Direction,
    Position,
    State
};

struct BaseManipState
{
    BaseManipKind kind = BaseManipKind::Rotate;
    NodePtr node;
    bool visible = true;
    float scale = 1.0f;
    /// The index of the first value; the others follow it in slot order.
    unsigned firstIndex = 0;

    // Rotate manipulator.
    MEulerRotation rotation;
    MPoint center;
    int mode = 0;
    bool snap = false;
    double snapIncrement = 15.0;
    MObject displayNode;
    /// Plugs the values follow directly (null plugs when not connected).
    MPlug rotationPlug;
    MPlug centerPlug;

    // Free-point triad.
    MPoint point;
    MPlug pointPlug;

    // Direction manipulator: the end point is start + direction.
    MPoint startPoint;
    MVector direction{0.0, 0.0, 1.0};
    MPlug directionPlug;

    // State manipulator: the state cycles 0 … maxStates - 1 by clicks.
    MPoint position;
    unsigned state = 0;
    unsigned maxStates = 4;
    MPlug statePlug;
};

struct ManipContainerState
{
    struct PlugConversion
    {
        MPlug plug;
        MPxManipContainer::manipToPlugConversionCallback callback = nullptr;
    };

    std::vector<std::unique_ptr<BaseManipState>> baseManips;
    /// Children of plug-in manipulator types (addMPxManipulatorNode), in the order added.
    std::vector<NodePtr> proxyManips;
    std::vector<PlugConversion> plugConversions;
    std::map<unsigned, MPxManipContainer::plugToManipConversionCallback> manipConversions;
    unsigned nextValueIndex = 0;
    MObject connectedNode;
};

/// The base manipulator state of a transform a container added, and its container; null for any other node.
BaseManipState* FindBaseManip(const Node* node, MPxManipContainer** container = nullptr);

/// The state of the base manipulator an object is: of any kind, or only of the kind given; null for anything else.
BaseManipState* BaseManipOf(const MObject& object);
BaseManipState* BaseManipOf(const MObject& object, BaseManipKind kind);
/// The same, with a failure in status when there is none.
BaseManipState* AttachedManip(const MObject& object, MStatus* status, const BaseManipKind* kind = nullptr);
/// The failure of a function set on an object that is no base manipulator of its kind.
MStatus UnattachedManip();
/// Whether the plug holds three numbers, as point, direction and rotation plugs do.
bool HoldsThreeNumbers(const MPlug& plug);

/// Runs the container's plug-to-manipulator conversions and reads the directly connected plugs into the values.
MStatus UpdateManipValues(MPxManipContainer& container);
/// Runs the container's manipulator-to-plug conversions and writes the directly connected plugs.
MStatus WriteManipPlugs(MPxManipContainer& container);

} // namespace MayaHost
