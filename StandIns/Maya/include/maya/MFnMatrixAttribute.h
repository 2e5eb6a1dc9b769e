// Function set of matrix attributes (double or float precision).
#pragma once

#include <maya/MFnAttribute.h>
#include <maya/MMatrix.h>

class OPENMAYA_EXPORT MFnMatrixAttribute : public MFnAttribute
{
public:
    enum Type
    {
        kFloat,
        kDouble
    };

    MFnMatrixAttribute() = default;
    MFnMatrixAttribute(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kMatrixAttribute; }
    MObject create(const MString& fullName, const MString& briefName, Type type = kDouble, MStatus* status = nullptr);
    MStatus getDefault(MMatrix& value) const;
    MStatus setDefault(const MMatrix& value);

protected:
    bool accepts(const MObject& object) const override;
};
