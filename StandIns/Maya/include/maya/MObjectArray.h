// Array of MObject.
#pragma once
#include <maya/MHostArray.h>
#include <maya/MObject.h>
MHOST_DECLARE_ARRAY(MObjectArray, MObject)
