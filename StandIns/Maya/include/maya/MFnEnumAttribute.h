// Function set of enumeration attributes: named fields with short values.
#pragma once

#include <maya/MFnAttribute.h>

class OPENMAYA_EXPORT MFnEnumAttribute : public MFnAttribute
{
public:
    MFnEnumAttribute() = default;
    MFnEnumAttribute(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kEnumAttribute; }

    MObject create(const MString& fullName, const MString& briefName, short defaultValue = 0,
                   MStatus* status = nullptr);
    /// Adds a field; fails with kInvalidParameter when the name or value is taken.
    MStatus addField(const MString& fieldName, short value);
    MString fieldName(short value, MStatus* status = nullptr) const;
    short fieldIndex(const MString& fieldName, MStatus* status = nullptr) const;
    MStatus getMin(short& minValue) const;
    MStatus getMax(short& maxValue) const;
    MStatus setDefault(short value);
    MStatus setDefault(const MString& fieldName);
    MStatus getDefault(short& value) const;
    MString defaultValue(MStatus* status = nullptr) const;

protected:
    bool accepts(const MObject& object) const override;
};
