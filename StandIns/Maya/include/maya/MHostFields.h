// Host extension (not part of Maya's API) for tests of code that samples fields: what MFnField::getForceAtPoint was
// last asked, since the fields' own forces do not show the time step or the velocities.
#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MTypes.h>
#include <maya/MVectorArray.h>

struct MHostFieldQuery
{
    /// Queries made since the process started, failed ones included.
    unsigned long long count = 0;
    /// The point count and time step of the last query.
    unsigned int pointCount = 0;
    double deltaTime = 0.0;
    /// The velocities and masses of the last query while recording is on (empty otherwise).
    MVectorArray velocities;
    MDoubleArray masses;
};

/// The record of the field queries so far. Never fails.
OPENMAYA_EXPORT MHostFieldQuery MHostLastFieldQuery();
/// Turns keeping the last query's velocities and masses on or off (off at start). Never fails.
OPENMAYA_EXPORT void MHostRecordFieldQueryArrays(bool on);
