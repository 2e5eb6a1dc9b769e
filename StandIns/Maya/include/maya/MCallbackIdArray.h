// Array of message callback ids.
#pragma once
#include <maya/MHostArray.h>
#include <maya/MTypes.h>
MHOST_DECLARE_ARRAY(MCallbackIdArray, MCallbackId)
