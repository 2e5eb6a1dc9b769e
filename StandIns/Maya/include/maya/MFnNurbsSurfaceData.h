// Function set of NURBS surface data objects.
#pragma once
#include <maya/MFnGeometryData.h>

class OPENMAYA_EXPORT MFnNurbsSurfaceData : public MFnGeometryData
{
public:
    MFnNurbsSurfaceData() = default;
    MFnNurbsSurfaceData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kNurbsSurfaceData; }
    MObject create(MStatus* status = nullptr);

protected:
    bool accepts(const MObject& object) const override;
};
