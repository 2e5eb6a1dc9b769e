// Function set of MFloatArray data objects.
#pragma once
#include <maya/MFloatArray.h>
#include <maya/MFnData.h>

class OPENMAYA_EXPORT MFnFloatArrayData : public MFnData
{
public:
    MFnFloatArrayData() = default;
    MFnFloatArrayData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kFloatArrayData; }
    /// A new data object holding a copy of the values, attached.
    MObject create(const MFloatArray& values, MStatus* status = nullptr);
    MObject create(MStatus* status = nullptr);
    unsigned int length(MStatus* status = nullptr) const;
    /// The held array; edits change the data object.
    MFloatArray array(MStatus* status = nullptr);
    float operator[](unsigned int index) const;
    MStatus set(const MFloatArray& values);
    MStatus copyTo(MFloatArray& values) const;
    MFloatArray& hostArray();

protected:
    bool accepts(const MObject& object) const override;
};
