// Function set of Lambert materials (lambert, and the blinn and phong materials built on it): making one and its
// colour, transparency, ambient colour, incandescence, diffuse, translucence and glow.
#pragma once

#include <maya/MColor.h>
#include <maya/MFnDependencyNode.h>

class OPENMAYA_EXPORT MFnLambertShader : public MFnDependencyNode
{
public:
    MFnLambertShader() = default;
    MFnLambertShader(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kLambert; }

    /// A new lambert node ("lambert2", ...), attached.
    MObject create(bool UIvisible = true, MStatus* status = nullptr);

    MColor color(MStatus* status = nullptr) const;
    MStatus setColor(const MColor& value);
    MColor transparency(MStatus* status = nullptr) const;
    MStatus setTransparency(const MColor& value);
    MColor ambientColor(MStatus* status = nullptr) const;
    MStatus setAmbientColor(const MColor& value);
    MColor incandescence(MStatus* status = nullptr) const;
    MStatus setIncandescence(const MColor& value);
    float diffuseCoeff(MStatus* status = nullptr) const;
    MStatus setDiffuseCoeff(const float& value);
    float translucenceCoeff(MStatus* status = nullptr) const;
    MStatus setTranslucenceCoeff(const float& value);
    float glowIntensity(MStatus* status = nullptr) const;
    MStatus setGlowIntensity(const float& value);
    bool hideSource(MStatus* status = nullptr) const;
    MStatus setHideSource(const bool& value);

protected:
    bool accepts(const MObject& object) const override;

private:
    MColor colorOf(const char* attribute, MStatus* status) const;
    MStatus setColorOf(const char* attribute, const MColor& value);
    float numberOf(const char* attribute, MStatus* status) const;
    MStatus setNumberOf(const char* attribute, double value);
};
