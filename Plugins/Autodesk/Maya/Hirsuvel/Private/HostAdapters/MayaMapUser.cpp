// A node's colour attribute bound to its texture map.
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MayaMapUser.h"

#include "Plugins/Autodesk/Maya/MayaDataAccess.h"

#include <maya/MPlug.h>

namespace Zantiv::Plugins::Autodesk::Maya
{

MayaMapUser::MayaMapUser(MDataBlock& block, const MObject& node, const MObject& mapAttribute,
                         const MObject& invertAttribute)
{
    const MPlug plug(node, mapAttribute);
    if (!plug.isConnected())
    {
        return;
    }
    plug_ = std::make_unique<Hirsuvel::LockedPlug>(plug);
    map_ = std::make_unique<TextureMapSA>(plug_.get());
    const bool invert = !invertAttribute.isNull() && GetDataHandleValue<bool>(block, invertAttribute);
    plugSampler_ = PlugMapSampler(plug_.get(), invert);
    strandSampler_ = ::Zantiv::Hirsuvel::StrandMapSampler(map_.get(), invert);
}

MayaMapUser::~MayaMapUser()
{
    // The samplers let go of the map and the plug before these are destroyed.
    strandSampler_ = ::Zantiv::Hirsuvel::StrandMapSampler();
    plugSampler_ = PlugMapSampler();
}

} // namespace Zantiv::Plugins::Autodesk::Maya
