// Function set of NURBS curve data objects.
#pragma once
#include <maya/MFnGeometryData.h>

class OPENMAYA_EXPORT MFnNurbsCurveData : public MFnGeometryData
{
public:
    MFnNurbsCurveData() = default;
    MFnNurbsCurveData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kNurbsCurveData; }
    MObject create(MStatus* status = nullptr);

protected:
    bool accepts(const MObject& object) const override;
};
