// Base function set of data values, and the data type enumeration of typed attributes.
#pragma once

#include <maya/MFnBase.h>

class OPENMAYA_EXPORT MFnData : public MFnBase
{
public:
    enum Type
    {
        kInvalid = 0,
        kNumeric = 1,
        kPlugin = 2,
        kPluginGeometry = 3,
        kString = 4,
        kMatrix = 5,
        kStringArray = 6,
        kDoubleArray = 7,
        kFloatArray = 8,
        kIntArray = 9,
        kPointArray = 10,
        kVectorArray = 11,
        kMatrixArray = 12,
        kComponentList = 13,
        kMesh = 14,
        kLattice = 15,
        kNurbsCurve = 16,
        kNurbsSurface = 17,
        kSphere = 18,
        kDynArrayAttrs = 19,
        kDynSweptGeometry = 20,
        kSubdSurface = 21,
        kNObject = 22,
        kNId = 23,
        kAny = 24,
        kLast = 25
    };

    MFnData() = default;
    MFnData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kData; }

protected:
    bool accepts(const MObject& object) const override;
};
