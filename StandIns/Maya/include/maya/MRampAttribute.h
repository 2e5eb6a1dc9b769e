// Ramps: array compound attributes of (position, value, interpolation) entries, curve ramps (float values) and
// colour ramps, with evaluation at a position.
#pragma once

#include <maya/MColor.h>
#include <maya/MColorArray.h>
#include <maya/MFloatArray.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class MDGModifier;

class OPENMAYA_EXPORT MRampAttribute
{
public:
    enum MInterpolation
    {
        kNone = 0,
        kLinear = 1,
        kSmooth = 2,
        kSpline = 3
    };

    MRampAttribute();
    MRampAttribute(const MRampAttribute& other);
    /// Attaches to the ramp plug; status kInvalidParameter when the plug is not a ramp.
    MRampAttribute(const MPlug& plug, MStatus* status = nullptr);
    MRampAttribute(const MObject& node, const MObject& attribute, MStatus* status = nullptr);
    MRampAttribute& operator=(const MRampAttribute& other);
    ~MRampAttribute();

    unsigned int getNumEntries(MStatus* status = nullptr);
    /// Entries in logical index order.
    void getEntries(MIntArray& indexes, MFloatArray& positions, MFloatArray& values, MIntArray& interps,
                    MStatus* status = nullptr);
    void getEntries(MIntArray& indexes, MFloatArray& positions, MColorArray& colors, MIntArray& interps,
                    MStatus* status = nullptr);
    void addEntries(MFloatArray& positions, MFloatArray& values, MIntArray& interps, MStatus* status = nullptr);
    void addEntries(MFloatArray& positions, MColorArray& colors, MIntArray& interps, MStatus* status = nullptr);
    void deleteEntries(MIntArray& indexes, MStatus* status = nullptr);
    void setValueAtIndex(float value, unsigned int index, MStatus* status = nullptr);
    void setColorAtIndex(MColor& color, unsigned int index, MStatus* status = nullptr);
    void setPositionAtIndex(float position, unsigned int index, MStatus* status = nullptr);
    void setInterpolationAtIndex(MInterpolation interp, unsigned int index, MStatus* status = nullptr);
    void getValueAtPosition(float position, float& value, MStatus* status = nullptr);
    void getColorAtPosition(float position, MColor& color, MStatus* status = nullptr);
    /// Replaces all entries.
    MStatus setRamp(const MFloatArray& values, const MFloatArray& positions, const MIntArray& interps);
    MStatus setRamp(const MColorArray& colors, const MFloatArray& positions, const MIntArray& interps);
    MStatus setRamp(float value, float position = 0.0f, MInterpolation interp = kLinear);
    MStatus sort(bool ascending);
    bool isCurveRamp(MStatus* status = nullptr) const;
    bool isColorRamp(MStatus* status = nullptr) const;
    MString getAddAttrCmd(MStatus* status = nullptr) const;

    /// A curve ramp attribute: children "<name>_Position", "<name>_FloatValue", "<name>_Interp".
    static MObject createCurveRamp(const MString& attrLongName, const MString& attrShortName,
                                   MStatus* status = nullptr);
    /// A colour ramp attribute: children "<name>_Position", "<name>_Color", "<name>_Interp".
    static MObject createColorRamp(const MString& attrLongName, const MString& attrShortName,
                                   MStatus* status = nullptr);

private:
    MPlug plug_;
};
