// Function set of message attributes: attributes without a value, used only for connections.
#pragma once

#include <maya/MFnAttribute.h>

class OPENMAYA_EXPORT MFnMessageAttribute : public MFnAttribute
{
public:
    MFnMessageAttribute() = default;
    MFnMessageAttribute(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kMessageAttribute; }
    MObject create(const MString& fullName, const MString& briefName, MStatus* status = nullptr);

protected:
    bool accepts(const MObject& object) const override;
};
