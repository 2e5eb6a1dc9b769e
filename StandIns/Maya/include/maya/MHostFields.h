// Host extension (not part of Maya's API) for tests of code that samples fields: what MFnField::getForceAtPoint was
// last asked, since the fields' own forces do not show the time step.
#pragma once

#include <maya/MTypes.h>

struct MHostFieldQuery
{
    /// Queries made since the process started, failed ones included.
    unsigned long long count = 0;
    /// The point count and time step of the last query.
    unsigned int pointCount = 0;
    double deltaTime = 0.0;
};

/// The record of the field queries so far. Never fails.
OPENMAYA_EXPORT MHostFieldQuery MHostLastFieldQuery();
