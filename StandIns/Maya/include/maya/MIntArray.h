// Array of int values.
#pragma once
#include <maya/MHostArray.h>
MHOST_DECLARE_ARRAY(MIntArray, int)
