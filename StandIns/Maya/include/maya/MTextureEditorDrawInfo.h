// What the UV texture editor tells a surface shape UI when it draws UVs. The headless host has no texture editor;
// the type exists for the UI's interface.
#pragma once

#include <maya/MTypes.h>

class OPENMAYA_EXPORT MTextureEditorDrawInfo
{
public:
    MTextureEditorDrawInfo() = default;
};
