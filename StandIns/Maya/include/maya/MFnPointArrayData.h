// Function set of MPointArray data objects.
#pragma once
#include <maya/MFnData.h>
#include <maya/MPointArray.h>

class OPENMAYA_EXPORT MFnPointArrayData : public MFnData
{
public:
    MFnPointArrayData() = default;
    MFnPointArrayData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kPointArrayData; }
    /// A new data object holding a copy of the values, attached.
    MObject create(const MPointArray& values, MStatus* status = nullptr);
    MObject create(MStatus* status = nullptr);
    unsigned int length(MStatus* status = nullptr) const;
    /// The held array; edits change the data object.
    MPointArray array(MStatus* status = nullptr);
    MPoint operator[](unsigned int index) const;
    MStatus set(const MPointArray& values);
    MStatus copyTo(MPointArray& values) const;
    MPointArray& hostArray();

protected:
    bool accepts(const MObject& object) const override;
};
