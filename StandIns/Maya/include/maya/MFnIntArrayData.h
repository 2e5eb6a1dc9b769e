// Function set of MIntArray data objects.
#pragma once
#include <maya/MFnData.h>
#include <maya/MIntArray.h>

class OPENMAYA_EXPORT MFnIntArrayData : public MFnData
{
public:
    MFnIntArrayData() = default;
    MFnIntArrayData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kIntArrayData; }
    /// A new data object holding a copy of the values, attached.
    MObject create(const MIntArray& values, MStatus* status = nullptr);
    MObject create(MStatus* status = nullptr);
    unsigned int length(MStatus* status = nullptr) const;
    /// The held array; edits change the data object.
    MIntArray array(MStatus* status = nullptr);
    int operator[](unsigned int index) const;
    MStatus set(const MIntArray& values);
    MStatus copyTo(MIntArray& values) const;
    MIntArray& hostArray();

protected:
    bool accepts(const MObject& object) const override;
};
