// The attribute parts of a component name.
#pragma once
#include <maya/MAttributeSpec.h>
#include <maya/MHostArray.h>
MHOST_DECLARE_ARRAY(MAttributeSpecArray, MAttributeSpec)
