// Array of MVector.
#pragma once
#include <maya/MHostArray.h>
#include <maya/MVector.h>
MHOST_DECLARE_ARRAY(MVectorArray, MVector)
