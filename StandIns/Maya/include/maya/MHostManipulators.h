// Host extension: a drag of a container's base manipulator as a user's would run. The container's doPress runs;
// at each step the child takes the value, the container's manipulator-to-plug conversions (and direct plug
// connections) write their plugs, its doDrag runs and its plug-to-manipulator conversions run again; doRelease
// ends the gesture. A click on a state manipulator moves it to its next state and runs the conversions, without
// press or release.
#pragma once

#include <maya/MDagPath.h>
#include <maya/MEulerRotation.h>
#include <maya/MObject.h>
#include <maya/MPointArray.h>
#include <maya/MStatus.h>

/// Each fails, changing nothing, for a path of no manipulator of its kind or a hidden one; a conversion or a
/// container handler that throws fails it after the values written so far (the release still runs).

/// Drags a rotate manipulator (a path addRotateManip answered) to the rotation in one step.
OPENMAYA_EXPORT MStatus MHostDragRotateManip(const MDagPath& rotateManip, const MEulerRotation& rotation);
/// Drags a free-point triad through the points, one step each.
OPENMAYA_EXPORT MStatus MHostDragFreePointTriadManip(const MDagPath& triadManip, const MPointArray& points);
/// Drags the end of a direction manipulator through the points, one step each; its start stays.
OPENMAYA_EXPORT MStatus MHostDragDirectionManip(const MDagPath& directionManip, const MPointArray& endPoints);
/// Runs the container's plug-to-manipulator conversions, as a redraw of the view does, so that its children show
/// what the plugs hold now. Fails for an object of no container; a conversion that throws fails it.
OPENMAYA_EXPORT MStatus MHostRefreshManipulators(const MObject& container);
/// Clicks a state manipulator: its state goes to the next, after the last back to 0.
OPENMAYA_EXPORT MStatus MHostClickStateManip(const MDagPath& stateManip);
