// Host extension (not part of Maya's API) for tests of nodes that run parallel loops: the dependency graph may
// only be evaluated on the thread that made the scene, so plug-ins read and sample what their worker threads need
// before a loop starts. The host counts the plug evaluations entered on any other thread so that a test can see
// that none happened.
#pragma once

#include <maya/MTypes.h>

/// The number of plug evaluations entered on a thread other than the one that made their scene, since the start
/// of the process or the last reset.
OPENMAYA_EXPORT unsigned int MHostOffThreadEvaluationCount();
/// Sets the count back to 0.
OPENMAYA_EXPORT void MHostResetOffThreadEvaluationCount();
