// Helpers of the stack node tests: hair put straight on a node's input plug as plug-in data, and the hair read back
// from an output plug (which evaluates the node).
#pragma once

#include "HairInputSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFnPluginData.h>
#include <maya/MPlug.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Zantiv::Testing
{

/// Puts the hair on the plug ("node.attribute") as hair data, or as guides data when guides is set.
inline void SetPlugHair(const std::string& plugName, std::shared_ptr<Plugins::Autodesk::Maya::Hirsuvel::Hair> hair,
                        bool guides = false)
{
    using namespace Plugins::Autodesk::Maya::Hirsuvel;
    MFnPluginData function;
    MStatus status;
    const MObject data = function.create(guides ? GetMTypeId<GuidesData>() : GetMTypeId<HairData>(), &status);
    ASSERT_TRUE(status);
    dynamic_cast<HairData*>(function.data())->SetHair(std::move(hair));
    MPlug plug = Plugins::Autodesk::Maya::GetPlugByName(plugName);
    ASSERT_FALSE(plug.isNull()) << plugName;
    ASSERT_TRUE(plug.setValue(data));
}

/// The hair on the plug after evaluation, or null.
inline std::shared_ptr<Plugins::Autodesk::Maya::Hirsuvel::Hair> GetPlugHair(const std::string& plugName)
{
    const auto* data = HairInputSupport::ReadHairData(plugName);
    return data != nullptr ? data->GetHairPointer() : nullptr;
}

} // namespace Zantiv::Testing
