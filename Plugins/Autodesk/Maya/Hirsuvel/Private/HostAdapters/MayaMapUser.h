// MayaMapUser: the binding of one colour attribute of a node to the texture map connected to it, with the
// two samplers through which the core reads the map (per strand through the plug, or through the texture-map
// interface). A node builds a new binding in each compute and replaces the previous one.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/LockedPlug.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/TextureMapSA.h"

#include "Private/Maps/PlugMapSampler.h"
#include "Private/Maps/StrandMapSampler.h"

#include <maya/MDataBlock.h>
#include <maya/MObject.h>

#include <memory>

namespace Zantiv::Plugins::Autodesk::Maya
{

/// Unmapped (no plug, no map, samplers without a map) when the attribute's plug has no incoming connection;
/// otherwise bound to a locked copy of the plug. Not copyable: the samplers point into the object.
class MayaMapUser
{
public:
    /// Binds mapAttribute of node. The invert flag is the boolean input value of invertAttribute in block (false
    /// when invertAttribute is the null object). Throws as GetDataHandleValue<bool> when that value cannot be read.
    MayaMapUser(MDataBlock& block, const MObject& node, const MObject& mapAttribute, const MObject& invertAttribute);
    ~MayaMapUser();
    MayaMapUser(const MayaMapUser&) = delete;
    MayaMapUser& operator=(const MayaMapUser&) = delete;

    bool IsMapped() const { return plug_ != nullptr; }
    const Hirsuvel::LockedPlug* GetPlug() const { return plug_.get(); }
    const TextureMapSA* GetMap() const { return map_.get(); }
    PlugMapSampler& GetPlugSampler() { return plugSampler_; }
    ::Zantiv::Hirsuvel::StrandMapSampler& GetStrandSampler() { return strandSampler_; }

private:
    std::unique_ptr<Hirsuvel::LockedPlug> plug_;
    std::unique_ptr<TextureMapSA> map_;
    PlugMapSampler plugSampler_;
    ::Zantiv::Hirsuvel::StrandMapSampler strandSampler_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya
