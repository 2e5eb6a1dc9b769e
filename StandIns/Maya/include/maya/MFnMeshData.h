// Function set of mesh data objects (meshes that travel through plugs).
#pragma once
#include <maya/MFnGeometryData.h>

class OPENMAYA_EXPORT MFnMeshData : public MFnGeometryData
{
public:
    MFnMeshData() = default;
    MFnMeshData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kMeshData; }
    /// A new, empty mesh data object, attached.
    MObject create(MStatus* status = nullptr);

protected:
    bool accepts(const MObject& object) const override;
};
