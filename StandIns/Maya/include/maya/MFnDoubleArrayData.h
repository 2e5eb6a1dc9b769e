// Function set of MDoubleArray data objects.
#pragma once
#include <maya/MDoubleArray.h>
#include <maya/MFnData.h>

class OPENMAYA_EXPORT MFnDoubleArrayData : public MFnData
{
public:
    MFnDoubleArrayData() = default;
    MFnDoubleArrayData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kDoubleArrayData; }
    /// A new data object holding a copy of the values, attached.
    MObject create(const MDoubleArray& values, MStatus* status = nullptr);
    MObject create(MStatus* status = nullptr);
    unsigned int length(MStatus* status = nullptr) const;
    /// The held array; edits change the data object.
    MDoubleArray array(MStatus* status = nullptr);
    double operator[](unsigned int index) const;
    MStatus set(const MDoubleArray& values);
    MStatus copyTo(MDoubleArray& values) const;
    MDoubleArray& hostArray();

protected:
    bool accepts(const MObject& object) const override;
};
