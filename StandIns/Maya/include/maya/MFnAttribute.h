// Base function set of attributes: names and the flags (readable, writable, storable, keyable, hidden, array,
// internal, disconnect behaviour ...) that every attribute kind shares.
#pragma once

#include <maya/MFnBase.h>
#include <maya/MFnData.h>
#include <maya/MTypeId.h>

class OPENMAYA_EXPORT MFnAttribute : public MFnBase
{
public:
    enum DisconnectBehavior
    {
        kDelete,
        kReset,
        kNothing
    };

    MFnAttribute() = default;
    MFnAttribute(const MObject& object, MStatus* status = nullptr);
    MFn::Type type() const override { return MFn::kAttribute; }

    bool isReadable(MStatus* status = nullptr) const;
    bool isWritable(MStatus* status = nullptr) const;
    bool isConnectable(MStatus* status = nullptr) const;
    bool isStorable(MStatus* status = nullptr) const;
    bool isCached(MStatus* status = nullptr) const;
    bool isArray(MStatus* status = nullptr) const;
    bool indexMatters(MStatus* status = nullptr) const;
    bool isKeyable(MStatus* status = nullptr) const;
    bool isChannelBoxFlagSet(MStatus* status = nullptr) const;
    bool isHidden(MStatus* status = nullptr) const;
    bool isUsedAsColor(MStatus* status = nullptr) const;
    bool isUsedAsFilename(MStatus* status = nullptr) const;
    bool isIndeterminant(MStatus* status = nullptr) const;
    bool isRenderSource(MStatus* status = nullptr) const;
    bool isWorldSpace(MStatus* status = nullptr) const;
    bool isAffectsWorldSpace(MStatus* status = nullptr) const;
    bool isAffectsAppearance(MStatus* status = nullptr) const;
    bool isInternal(MStatus* status = nullptr) const;
    bool isDynamic(MStatus* status = nullptr) const;
    bool usesArrayDataBuilder(MStatus* status = nullptr) const;
    DisconnectBehavior disconnectBehavior(MStatus* status = nullptr) const;

    MStatus setReadable(bool state);
    MStatus setWritable(bool state);
    MStatus setConnectable(bool state);
    MStatus setStorable(bool state);
    MStatus setCached(bool state);
    MStatus setArray(bool state);
    MStatus setIndexMatters(bool state);
    MStatus setKeyable(bool state);
    MStatus setChannelBox(bool state);
    MStatus setHidden(bool state);
    MStatus setUsedAsColor(bool state);
    MStatus setUsedAsFilename(bool state);
    MStatus setIndeterminant(bool state);
    MStatus setRenderSource(bool state);
    MStatus setWorldSpace(bool state);
    MStatus setAffectsWorldSpace(bool state);
    MStatus setAffectsAppearance(bool state);
    MStatus setInternal(bool state);
    MStatus setUsesArrayDataBuilder(bool state);
    MStatus setDisconnectBehavior(DisconnectBehavior behavior);
    MStatus setNiceNameOverride(const MString& name);

    MString name(MStatus* status = nullptr) const;
    MString shortName(MStatus* status = nullptr) const;
    MString niceNameOverride(MStatus* status = nullptr) const;
    /// The full path of compound parents: "parent.child".
    MString pathName(bool longName = true, MStatus* status = nullptr) const;
    MObject parent(MStatus* status = nullptr) const;
    bool accepts(MFnData::Type dataType, MStatus* status = nullptr) const;
    bool accepts(const MTypeId& id, MStatus* status = nullptr) const;
    MStatus addToCategory(const MString& category);
    bool hasCategory(const MString& category) const;

protected:
    bool accepts(const MObject& object) const override;
};
