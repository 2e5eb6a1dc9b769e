// Function set of MStringArray data objects.
#pragma once
#include <maya/MFnData.h>
#include <maya/MStringArray.h>

class OPENMAYA_EXPORT MFnStringArrayData : public MFnData
{
public:
    MFnStringArrayData() = default;
    MFnStringArrayData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kStringArrayData; }
    /// A new data object holding a copy of the values, attached.
    MObject create(const MStringArray& values, MStatus* status = nullptr);
    MObject create(MStatus* status = nullptr);
    unsigned int length(MStatus* status = nullptr) const;
    /// The held array; edits change the data object.
    MStringArray array(MStatus* status = nullptr);
    MStatus set(const MStringArray& values);
    MStatus copyTo(MStringArray& values) const;
    MStringArray& hostArray();

protected:
    bool accepts(const MObject& object) const override;
};
