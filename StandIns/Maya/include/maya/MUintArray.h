// Array of unsigned int values.
#pragma once
#include <maya/MHostArray.h>
MHOST_DECLARE_ARRAY(MUintArray, unsigned int)
