// The render settings the hair procedural reads from a hair shape: the record for strand group 0 of the
// RenderSettingsData on its "inputRenderSettings" plug, kept readable for as long as this object lives.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Arnold/ProceduralCurveLists.h"

#include <maya/MDataHandle.h>
#include <maya/MPlug.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class ShapeRenderSettings
{
public:
    /// Reads the plug (which must exist). A plug without render settings (nothing connected), settings without a
    /// record for strand group 0 and a record without a radius curve are reported as warnings: the profile is
    /// then radius 0.5 (no record) or the record's radius with a factor of 1 (no curve).
    ShapeRenderSettings(const MPlug& plug, const char* shapeName);
    ~ShapeRenderSettings();
    ShapeRenderSettings(const ShapeRenderSettings&) = delete;
    ShapeRenderSettings& operator=(const ShapeRenderSettings&) = delete;

    const RadiusProfile& Profile() const { return profile_; }

private:
    MPlug plug_;
    MDataHandle handle_;
    bool hasHandle_ = false;
    RadiusProfile profile_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
