// Test support for nodes that read hair or guides from a plug: a fixture with the plug-in loaded, a holder node whose
// dynamic attribute carries a hair value connected to the node's input, and reads of hair values from plugs.
#pragma once

#include "MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFnPluginData.h>
#include <maya/MPlug.h>

#include <functional>
#include <string>

namespace HairInputSupport
{
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::HairData;

/// Creates the node "holder" with a hair (or guides) attribute "value" connected to destination ("node.attr").
inline void ConnectHolder(const std::string& destination, bool guides = false)
{
    ASSERT_TRUE(Zantiv::Testing::Mel(std::string("createNode transform -n holder; addAttr -ln value -dt ") +
                                     (guides ? "GuidesData" : "HairData") + " holder"));
    ASSERT_TRUE(Zantiv::Testing::Mel("connectAttr holder.value " + destination));
}

/// Sets the holder's value to a new data object whose hair fill prepares.
inline void SetHolderHair(const std::function<void(Hair&)>& fill, bool guides = false)
{
    using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
    MFnPluginData data;
    MObject object = data.create(guides ? GuidesDataTypeId() : HairDataTypeId());
    auto* hairData = dynamic_cast<HairData*>(data.data());
    EXPECT_NE(hairData, nullptr);
    if (hairData != nullptr)
    {
        fill(*hairData->GetHairPointer());
        EXPECT_TRUE(Zantiv::Plugins::Autodesk::Maya::GetPlugByName("holder.value").setValue(object));
    }
}

/// The hair data a plug ("node.attr") holds after evaluation; null when it holds none.
/// A test with the plug-in loaded; the scene is emptied before the plug-in unloads.
class LoadedPluginTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
    }
    void TearDown() override
    {
        EXPECT_TRUE(MFileIO::newFile(true));
        EXPECT_TRUE(Unload());
        PluginTest::TearDown();
    }
};

inline const HairData* ReadHairData(const std::string& plugName)
{
    MObject value;
    if (!Zantiv::Plugins::Autodesk::Maya::GetPlugByName(plugName.c_str()).getValue(value))
    {
        return nullptr;
    }
    return dynamic_cast<const HairData*>(MFnPluginData(value).constData());
}

} // namespace HairInputSupport
