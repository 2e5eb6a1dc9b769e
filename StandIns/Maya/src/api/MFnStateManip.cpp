// The state manipulator's function set over the value state its container keeps.
#include <maya/MFnStateManip.h>
#include <maya/MPlug.h>

#include "StandIns/Maya/src/api/ManipContainerState.h"
#include "StandIns/Maya/src/graph/SetStatus.h"

using namespace MayaHost;

namespace
{
constexpr BaseManipKind StateKind = BaseManipKind::State;
}

MFnStateManip::MFnStateManip(const MObject& object, MStatus* status)
{
    SetStatus(status, setObject(object));
}

MFnStateManip::MFnStateManip(const MDagPath& path, MStatus* status)
{
    SetStatus(status, MFnDagNode::setObject(path));
}

bool MFnStateManip::accepts(const MObject& object) const
{
    return BaseManipOf(object, StateKind) != nullptr;
}

MStatus MFnStateManip::setInitialState(unsigned int initialState)
{
    BaseManipState* state = BaseManipOf(object_, StateKind);
    if (!state)
        return UnattachedManip();
    if (initialState >= state->maxStates)
        return MStatus(MS::kInvalidParameter, "the state is not below the number of states");
    state->state = initialState;
    return MS::kSuccess;
}

MStatus MFnStateManip::setMaxStates(unsigned int numStates)
{
    BaseManipState* state = BaseManipOf(object_, StateKind);
    if (!state)
        return UnattachedManip();
    if (numStates == 0)
        return MStatus(MS::kInvalidParameter, "a state manipulator has at least one state");
    state->maxStates = numStates;
    if (state->state >= numStates)
        state->state = 0;
    return MS::kSuccess;
}

unsigned int MFnStateManip::maxStates(MStatus* status) const
{
    const BaseManipState* state = AttachedManip(object_, status, &StateKind);
    return state ? state->maxStates : 0u;
}

unsigned int MFnStateManip::state(MStatus* status) const
{
    const BaseManipState* state = AttachedManip(object_, status, &StateKind);
    return state ? state->state : 0u;
}

MStatus MFnStateManip::connectToStatePlug(const MPlug& statePlug)
{
    BaseManipState* state = BaseManipOf(object_, StateKind);
    if (!state)
        return UnattachedManip();
    if (statePlug.isNull() || statePlug.numChildren() != 0)
        return MStatus(MS::kInvalidParameter, "a state plug holds one number");
    state->statePlug = statePlug;
    return MS::kSuccess;
}

unsigned int MFnStateManip::positionIndex(MStatus* status) const
{
    const BaseManipState* state = AttachedManip(object_, status, &StateKind);
    return state ? state->firstIndex : 0u;
}

unsigned int MFnStateManip::stateIndex(MStatus* status) const
{
    const BaseManipState* state = AttachedManip(object_, status, &StateKind);
    return state ? state->firstIndex + 1 : 0u;
}
