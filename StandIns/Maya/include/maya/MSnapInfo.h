// What the legacy viewport tells a surface shape UI when it snaps a point to the shape. The headless host never
// snaps; the type exists for the UI's interface.
#pragma once

#include <maya/MTypes.h>

class OPENMAYA_EXPORT MSnapInfo
{
public:
    MSnapInfo() = default;
};
