// Array of 64-bit integer values.
#pragma once
#include <cstdint>
#include <maya/MHostArray.h>
MHOST_DECLARE_ARRAY(MInt64Array, std::int64_t)
