// Function set of plug-in data objects: creates values of registered plug-in data types and reaches their
// MPxData.
#pragma once

#include <maya/MFnData.h>
#include <maya/MTypeId.h>

class MPxData;

class OPENMAYA_EXPORT MFnPluginData : public MFnData
{
public:
    MFnPluginData() = default;
    MFnPluginData(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kPluginData; }

    /// A new value of the registered type, attached. Fails with kInvalidParameter for an unregistered id.
    MObject create(const MTypeId& id, MStatus* status = nullptr);
    MTypeId typeId(MStatus* status = nullptr) const;
    MPxData* data(MStatus* status = nullptr);
    const MPxData* constData(MStatus* status = nullptr) const;

protected:
    bool accepts(const MObject& object) const override;
};
