// Function set of a container's state manipulator: a button at a position that each click moves to its next state
// (after the last back to 0). Its position and state are manipulator values a container converts to and from
// plugs.
#pragma once

#include <maya/MFnManip3D.h>

class MPlug;

class OPENMAYA_EXPORT MFnStateManip : public MFnManip3D
{
public:
    MFnStateManip() = default;
    MFnStateManip(const MObject& object, MStatus* status = nullptr);
    MFnStateManip(const MDagPath& path, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kManip3D; }

    /// The state the manipulator shows until clicked; fails for a state not below the number of states.
    MStatus setInitialState(unsigned int initialState);
    /// The number of states a click cycles through (4 for a new manipulator); fails for 0. A state no longer
    /// below it goes back to 0.
    MStatus setMaxStates(unsigned int numStates);
    unsigned int maxStates(MStatus* status = nullptr) const;
    unsigned int state(MStatus* status = nullptr) const;
    /// The state follows the plug (one number) and writes it when clicked; fails for a compound plug.
    MStatus connectToStatePlug(const MPlug& statePlug);
    /// The manipulator-value indices of the position and the state.
    unsigned int positionIndex(MStatus* status = nullptr) const;
    unsigned int stateIndex(MStatus* status = nullptr) const;

protected:
    bool accepts(const MObject& object) const override;
};
