// Array of float values.
#pragma once
#include <maya/MHostArray.h>
MHOST_DECLARE_ARRAY(MFloatArray, float)
