// Function set of MVectorArray data objects.
#pragma once
#include <maya/MFnData.h>
#include <maya/MVectorArray.h>

class OPENMAYA_EXPORT MFnVectorArrayData : public MFnData
{
public:
    MFnVectorArrayData() = default;
    MFnVectorArrayData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kVectorArrayData; }
    /// A new data object holding a copy of the values, attached.
    MObject create(const MVectorArray& values, MStatus* status = nullptr);
    MObject create(MStatus* status = nullptr);
    unsigned int length(MStatus* status = nullptr) const;
    /// The held array; edits change the data object.
    MVectorArray array(MStatus* status = nullptr);
    MVector operator[](unsigned int index) const;
    MStatus set(const MVectorArray& values);
    MStatus copyTo(MVectorArray& values) const;
    MVectorArray& hostArray();

protected:
    bool accepts(const MObject& object) const override;
};
