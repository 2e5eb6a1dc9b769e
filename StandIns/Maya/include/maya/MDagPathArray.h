// Array of MDagPath.
#pragma once
#include <maya/MDagPath.h>
#include <maya/MHostArray.h>
MHOST_DECLARE_ARRAY(MDagPathArray, MDagPath)
