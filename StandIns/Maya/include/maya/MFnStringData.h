// Function set of string data objects.
#pragma once
#include <maya/MFnData.h>

class OPENMAYA_EXPORT MFnStringData : public MFnData
{
public:
    MFnStringData() = default;
    MFnStringData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kStringData; }
    MObject create(const MString& value, MStatus* status = nullptr);
    MObject create(MStatus* status = nullptr);
    MString string(MStatus* status = nullptr) const;
    MStatus set(const MString& value);

protected:
    bool accepts(const MObject& object) const override;
};
