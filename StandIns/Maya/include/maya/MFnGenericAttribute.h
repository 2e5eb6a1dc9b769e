// Function set of generic attributes: attributes that accept several data and numeric types.
#pragma once

#include <maya/MFnAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MTypeId.h>

class OPENMAYA_EXPORT MFnGenericAttribute : public MFnAttribute
{
public:
    MFnGenericAttribute() = default;
    MFnGenericAttribute(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kGenericAttribute; }

    MObject create(const MString& fullName, const MString& briefName, MStatus* status = nullptr);
    MStatus addNumericDataAccept(MFnNumericData::Type type);
    MStatus addDataAccept(MFnData::Type type);
    MStatus addDataAccept(const MTypeId& id);
    MStatus addAccept(MFnData::Type type) { return addDataAccept(type); }
    MStatus addAccept(const MTypeId& id) { return addDataAccept(id); }
    MStatus addAccept(MFnNumericData::Type type) { return addNumericDataAccept(type); }
    MStatus removeNumericDataAccept(MFnNumericData::Type type);
    MStatus removeDataAccept(MFnData::Type type);
    MStatus removeDataAccept(const MTypeId& id);

protected:
    bool accepts(const MObject& object) const override;
};
