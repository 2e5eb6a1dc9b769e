// The direction manipulator's function set over the value state its container keeps.
#include <maya/MFnDirectionManip.h>
#include <maya/MPlug.h>

#include "StandIns/Maya/src/api/ManipContainerState.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
constexpr BaseManipKind DirectionKind = BaseManipKind::Direction;
}

MFnDirectionManip::MFnDirectionManip(const MObject& object, MStatus* status)
{
    SetStatus(status, setObject(object));
}

MFnDirectionManip::MFnDirectionManip(const MDagPath& path, MStatus* status)
{
    SetStatus(status, MFnDagNode::setObject(path));
}

bool MFnDirectionManip::accepts(const MObject& object) const
{
    return BaseManipOf(object, DirectionKind) != nullptr;
}

MStatus MFnDirectionManip::setStartPoint(const MPoint& startPoint)
{
    BaseManipState* state = BaseManipOf(object_, DirectionKind);
    if (!state)
        return UnattachedManip();
    state->startPoint = startPoint;
    return MS::kSuccess;
}

MStatus MFnDirectionManip::setDirection(const MVector& direction)
{
    BaseManipState* state = BaseManipOf(object_, DirectionKind);
    if (!state)
        return UnattachedManip();
    state->direction = direction;
    return MS::kSuccess;
}

MStatus MFnDirectionManip::connectToDirectionPlug(const MPlug& directionPlug)
{
    BaseManipState* state = BaseManipOf(object_, DirectionKind);
    if (!state)
        return UnattachedManip();
    if (!HoldsThreeNumbers(directionPlug))
        return MStatus(MS::kInvalidParameter, "a direction plug holds three numbers");
    state->directionPlug = directionPlug;
    return MS::kSuccess;
}

unsigned int MFnDirectionManip::startPointIndex(MStatus* status) const
{
    const BaseManipState* state = AttachedManip(object_, status, &DirectionKind);
    return state ? state->firstIndex : 0u;
}

unsigned int MFnDirectionManip::endPointIndex(MStatus* status) const
{
    const BaseManipState* state = AttachedManip(object_, status, &DirectionKind);
    return state ? state->firstIndex + 1 : 0u;
}

unsigned int MFnDirectionManip::directionIndex(MStatus* status) const
{
    const BaseManipState* state = AttachedManip(object_, status, &DirectionKind);
    return state ? state->firstIndex + 2 : 0u;
}
