// Array of double values.
#pragma once
#include <maya/MHostArray.h>
MHOST_DECLARE_ARRAY(MDoubleArray, double)
