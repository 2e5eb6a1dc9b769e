// The free-point triad's function set over the value state its container keeps.
#include <maya/MFnFreePointTriadManip.h>
#include <maya/MPlug.h>

#include "StandIns/Maya/src/api/ManipContainerState.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
constexpr BaseManipKind TriadKind = BaseManipKind::FreePointTriad;
}

MFnFreePointTriadManip::MFnFreePointTriadManip(const MObject& object, MStatus* status)
{
    SetStatus(status, setObject(object));
}

MFnFreePointTriadManip::MFnFreePointTriadManip(const MDagPath& path, MStatus* status)
{
    SetStatus(status, MFnDagNode::setObject(path));
}

bool MFnFreePointTriadManip::accepts(const MObject& object) const
{
    return BaseManipOf(object, TriadKind) != nullptr;
}

MStatus MFnFreePointTriadManip::setPoint(const MPoint& pointValue)
{
    BaseManipState* state = BaseManipOf(object_, TriadKind);
    if (!state)
        return UnattachedManip();
    state->point = pointValue;
    return MS::kSuccess;
}

MStatus MFnFreePointTriadManip::connectToPointPlug(const MPlug& pointPlug)
{
    BaseManipState* state = BaseManipOf(object_, TriadKind);
    if (!state)
        return UnattachedManip();
    if (!HoldsThreeNumbers(pointPlug))
        return MStatus(MS::kInvalidParameter, "a point plug holds three distances");
    state->pointPlug = pointPlug;
    return MS::kSuccess;
}

unsigned int MFnFreePointTriadManip::pointIndex(MStatus* status) const
{
    const BaseManipState* state = AttachedManip(object_, status, &TriadKind);
    return state ? state->firstIndex : 0u;
}
