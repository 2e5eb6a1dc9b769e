// The Lambert material function set: its attributes by name.
#include <maya/MFnLambertShader.h>

#include <maya/MDGModifier.h>
#include <maya/MPlug.h>

#include "StandIns/Maya/src/graph/SetStatus.h"

using MayaHost::SetStatus;

MFnLambertShader::MFnLambertShader(const MObject& object, MStatus* status)
{
    attach(object, status);
}

bool MFnLambertShader::accepts(const MObject& object) const
{
    return object.hasFn(MFn::kLambert);
}

MObject MFnLambertShader::create(bool, MStatus* status)
{
    MDGModifier modifier;
    MStatus s;
    MObject node = modifier.createNode("lambert", &s);
    if (s)
        s = modifier.renameNode(node, "lambert#");
    if (s)
        s = modifier.doIt();
    if (s)
        s = setObject(node);
    SetStatus(status, s);
    return s ? node : MObject::kNullObj;
}

MColor MFnLambertShader::colorOf(const char* attribute, MStatus* status) const
{
    MStatus s;
    MPlug plug = findPlug(attribute, true, &s);
    MColor value;
    if (s && plug.numChildren() == 3)
        value = MColor(plug.child(0).asFloat(), plug.child(1).asFloat(), plug.child(2).asFloat());
    SetStatus(status, s);
    return value;
}

MStatus MFnLambertShader::setColorOf(const char* attribute, const MColor& value)
{
    MStatus s;
    MPlug plug = findPlug(attribute, true, &s);
    for (unsigned i = 0; s && i < 3; ++i)
        s = plug.child(i).setFloat(value[i]);
    return s;
}

float MFnLambertShader::numberOf(const char* attribute, MStatus* status) const
{
    MStatus s;
    MPlug plug = findPlug(attribute, true, &s);
    const float value = s ? plug.asFloat() : 0.0f;
    SetStatus(status, s);
    return value;
}

MStatus MFnLambertShader::setNumberOf(const char* attribute, double value)
{
    MStatus s;
    MPlug plug = findPlug(attribute, true, &s);
    return s ? plug.setDouble(value) : s;
}

MColor MFnLambertShader::color(MStatus* status) const
{
    return colorOf("color", status);
}
MStatus MFnLambertShader::setColor(const MColor& value)
{
    return setColorOf("color", value);
}
MColor MFnLambertShader::transparency(MStatus* status) const
{
    return colorOf("transparency", status);
}
MStatus MFnLambertShader::setTransparency(const MColor& value)
{
    return setColorOf("transparency", value);
}
MColor MFnLambertShader::ambientColor(MStatus* status) const
{
    return colorOf("ambientColor", status);
}
MStatus MFnLambertShader::setAmbientColor(const MColor& value)
{
    return setColorOf("ambientColor", value);
}
MColor MFnLambertShader::incandescence(MStatus* status) const
{
    return colorOf("incandescence", status);
}
MStatus MFnLambertShader::setIncandescence(const MColor& value)
{
    return setColorOf("incandescence", value);
}
float MFnLambertShader::diffuseCoeff(MStatus* status) const
{
    return numberOf("diffuse", status);
}
MStatus MFnLambertShader::setDiffuseCoeff(const float& value)
{
    return setNumberOf("diffuse", value);
}
float MFnLambertShader::translucenceCoeff(MStatus* status) const
{
    return numberOf("translucence", status);
}
MStatus MFnLambertShader::setTranslucenceCoeff(const float& value)
{
    return setNumberOf("translucence", value);
}
float MFnLambertShader::glowIntensity(MStatus* status) const
{
    return numberOf("glowIntensity", status);
}
MStatus MFnLambertShader::setGlowIntensity(const float& value)
{
    return setNumberOf("glowIntensity", value);
}
bool MFnLambertShader::hideSource(MStatus* status) const
{
    return numberOf("hideSource", status) != 0.0f;
}
MStatus MFnLambertShader::setHideSource(const bool& value)
{
    return setNumberOf("hideSource", value ? 1.0 : 0.0);
}
