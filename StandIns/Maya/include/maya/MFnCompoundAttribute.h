// Function set of compound attributes: attributes made of child attributes.
#pragma once

#include <maya/MFnAttribute.h>

class OPENMAYA_EXPORT MFnCompoundAttribute : public MFnAttribute
{
public:
    MFnCompoundAttribute() = default;
    MFnCompoundAttribute(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kCompoundAttribute; }

    MObject create(const MString& fullName, const MString& briefName, MStatus* status = nullptr);
    /// Adds a child; fails with kFailure once the compound belongs to a node type, or for a child with a parent.
    MStatus addChild(const MObject& child);
    MStatus removeChild(const MObject& child);
    unsigned int numChildren(MStatus* status = nullptr) const;
    MObject child(unsigned int index, MStatus* status = nullptr) const;
    MStatus getAddAttrCmds(class MStringArray& commands, bool useLongNames = false) const;

protected:
    bool accepts(const MObject& object) const override;
};
