// Array of MTime.
#pragma once
#include <maya/MHostArray.h>
#include <maya/MTime.h>
MHOST_DECLARE_ARRAY(MTimeArray, MTime)
