// Array of MPlug.
#pragma once
#include <maya/MHostArray.h>
#include <maya/MPlug.h>
MHOST_DECLARE_ARRAY(MPlugArray, MPlug)
