// Function sets of base manipulators: the visibility any of them has, and the value state a container keeps for each
// of its rotate manipulators.
#include <maya/MFnManip3D.h>
#include <maya/MFnRotateManip.h>
#include <maya/MPlug.h>

#include "StandIns/Maya/src/api/ManipContainerState.h"
#include "StandIns/Maya/src/graph/Node.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
/// The rotate manipulator's state of the object; null for any other.
BaseManipState* StateOf(const MObject& object)
{
    return BaseManipOf(object, BaseManipKind::Rotate);
}

/// The state of the attached manipulator, or null with a failure in status.
BaseManipState* Attached(const MObject& object, MStatus* status)
{
    BaseManipState* state = StateOf(object);
    SetStatus(status, state ? MStatus(MS::kSuccess) : UnattachedManip());
    return state;
}

MStatus Unattached()
{
    return UnattachedManip();
}
} // namespace

MFnManip3D::MFnManip3D(const MObject& object, MStatus* status)
{
    SetStatus(status, setObject(object));
}

MFnManip3D::MFnManip3D(const MDagPath& path, MStatus* status)
{
    SetStatus(status, MFnDagNode::setObject(path));
}

bool MFnManip3D::accepts(const MObject& object) const
{
    return BaseManipOf(object) != nullptr;
}

bool MFnManip3D::isVisible(MStatus* status) const
{
    const BaseManipState* state = AttachedManip(object_, status);
    return state && state->visible;
}

MStatus MFnManip3D::setVisible(bool isVisible)
{
    BaseManipState* state = BaseManipOf(object_);
    if (!state)
        return Unattached();
    state->visible = isVisible;
    return MS::kSuccess;
}

float MFnManip3D::manipScale(MStatus* status) const
{
    const BaseManipState* state = AttachedManip(object_, status);
    return state ? state->scale : 0.0f;
}

MStatus MFnManip3D::setManipScale(float size)
{
    BaseManipState* state = BaseManipOf(object_);
    if (!state)
        return Unattached();
    state->scale = size;
    return MS::kSuccess;
}

MFnRotateManip::MFnRotateManip(const MObject& object, MStatus* status)
{
    SetStatus(status, setObject(object));
}

MFnRotateManip::MFnRotateManip(const MDagPath& path, MStatus* status)
{
    SetStatus(status, MFnDagNode::setObject(path));
}

bool MFnRotateManip::accepts(const MObject& object) const
{
    return StateOf(object) != nullptr;
}

MStatus MFnRotateManip::setInitialRotation(const MEulerRotation& rotation)
{
    BaseManipState* state = StateOf(object_);
    if (!state)
        return Unattached();
    state->rotation = rotation;
    return MS::kSuccess;
}

MEulerRotation MFnRotateManip::rotation(MStatus* status) const
{
    const BaseManipState* state = Attached(object_, status);
    return state ? state->rotation : MEulerRotation();
}

MStatus MFnRotateManip::setRotateMode(RotateMode mode)
{
    BaseManipState* state = StateOf(object_);
    if (!state)
        return Unattached();
    state->mode = mode;
    return MS::kSuccess;
}

MFnRotateManip::RotateMode MFnRotateManip::rotateMode(MStatus* status) const
{
    const BaseManipState* state = Attached(object_, status);
    return state ? RotateMode(state->mode) : kObjectSpace;
}

MStatus MFnRotateManip::setSnapMode(bool snapEnabled)
{
    BaseManipState* state = StateOf(object_);
    if (!state)
        return Unattached();
    state->snap = snapEnabled;
    return MS::kSuccess;
}

bool MFnRotateManip::isSnapModeOn(MStatus* status) const
{
    const BaseManipState* state = Attached(object_, status);
    return state && state->snap;
}

MStatus MFnRotateManip::setSnapIncrement(double snapInc)
{
    BaseManipState* state = StateOf(object_);
    if (!state)
        return Unattached();
    state->snapIncrement = snapInc;
    return MS::kSuccess;
}

double MFnRotateManip::snapIncrement(MStatus* status) const
{
    const BaseManipState* state = Attached(object_, status);
    return state ? state->snapIncrement : 0.0;
}

MStatus MFnRotateManip::displayWithNode(const MObject& node)
{
    BaseManipState* state = StateOf(object_);
    if (!state)
        return Unattached();
    if (!NodeOf(node))
        return MStatus(MS::kInvalidParameter, "no node to display with");
    state->displayNode = node;
    return MS::kSuccess;
}

MStatus MFnRotateManip::setRotationCenter(const MPoint& rotationCenter)
{
    BaseManipState* state = StateOf(object_);
    if (!state)
        return Unattached();
    state->center = rotationCenter;
    return MS::kSuccess;
}

MPoint MFnRotateManip::rotationCenter(MStatus* status) const
{
    const BaseManipState* state = Attached(object_, status);
    return state ? state->center : MPoint();
}

MStatus MFnRotateManip::connectToRotationPlug(const MPlug& rotationPlug)
{
    BaseManipState* state = StateOf(object_);
    if (!state)
        return Unattached();
    if (!HoldsThreeNumbers(rotationPlug))
        return MStatus(MS::kInvalidParameter, "a rotation plug holds three angles");
    state->rotationPlug = rotationPlug;
    return MS::kSuccess;
}

MStatus MFnRotateManip::connectToRotationCenterPlug(const MPlug& rotationCenterPlug)
{
    BaseManipState* state = StateOf(object_);
    if (!state)
        return Unattached();
    if (!HoldsThreeNumbers(rotationCenterPlug))
        return MStatus(MS::kInvalidParameter, "a rotation centre plug holds three distances");
    state->centerPlug = rotationCenterPlug;
    return MS::kSuccess;
}

unsigned int MFnRotateManip::rotationIndex(MStatus* status) const
{
    const BaseManipState* state = Attached(object_, status);
    return state ? state->firstIndex : 0u;
}

unsigned int MFnRotateManip::rotationCenterIndex(MStatus* status) const
{
    const BaseManipState* state = Attached(object_, status);
    return state ? state->firstIndex + 1 : 0u;
}
