// Array of MFloatVector.
#pragma once
#include <maya/MFloatVector.h>
#include <maya/MHostArray.h>
MHOST_DECLARE_ARRAY(MFloatVectorArray, MFloatVector)
