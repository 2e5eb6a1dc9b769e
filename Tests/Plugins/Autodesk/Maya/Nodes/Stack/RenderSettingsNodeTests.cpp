// The render settings node in a scene: the entry of its strand-group pattern added to or replacing the upstream
// settings, its channel numbers packed, "has no effect", its radius ramp on new and loaded nodes, the chain closed
// over a deleted node, and a copy of the settings still usable after the node recomputed and went away.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/RenderSettingsData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/RenderSettingsNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Private/Maps/ITextureMapSA.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPluginData.h>
#include <maya/MPlugArray.h>

#include <memory>

namespace RenderSettingsNodeTests
{
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::RenderSettingsData;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::RenderSettingsNode;
using Zantiv::Testing::Mel;
using Properties = Zantiv::Hirsuvel::HairRenderingProperties;

class RenderSettingsNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
    }

    /// The node's settings after evaluation; null when there are none.
    static const RenderSettingsData* Settings(const std::string& node)
    {
        MStatus status;
        const MObject value = GetPlugByName(node + ".outputRenderSettings").asMObject(&status);
        if (!status || value.isNull())
        {
            return nullptr;
        }
        return dynamic_cast<const RenderSettingsData*>(MFnPluginData(value).data());
    }
    static const Properties& Entry(const RenderSettingsData& data, int index)
    {
        return *dynamic_cast<const Properties*>(data.GetProperties().GetProperties(index));
    }
};

TEST_F(RenderSettingsNodeTest, ALoneNodeGivesOneEntryOfItsOwn)
{
    ASSERT_TRUE(Mel("createNode RenderSettingsNode -n rs; setAttr rs.radius 0.25; setAttr rs.radiusChannel 2"));
    const RenderSettingsData* settings = Settings("rs");
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->GetCount(), 1);
    const Properties& entry = Entry(*settings, 0);
    EXPECT_STREQ(entry.GetStrandGroupPattern(), "");
    EXPECT_FLOAT_EQ(entry.GetRadius(), 0.25f);
    EXPECT_EQ(entry.GetRadiusChannel(), 2);
    ASSERT_NE(entry.GetRadiusCurve(), nullptr);
    EXPECT_NEAR(entry.GetRadiusCurve()->Evaluate(0.0f), 1.0f, 1e-5f) << "a falling default curve";
    EXPECT_NEAR(entry.GetRadiusCurve()->Evaluate(0.5f), 0.45f, 1e-5f);
    EXPECT_NEAR(entry.GetRadiusCurve()->Evaluate(1.0f), 0.0f, 1e-5f);
    ASSERT_NE(entry.GetRadiusMap(), nullptr);
    EXPECT_FLOAT_EQ(entry.SampleRadiusMap(0.5f, 0.5f), 1.0f) << "a white map";
    EXPECT_TRUE(entry.IsEnabled()) << "the other fields keep their defaults";
}

TEST_F(RenderSettingsNodeTest, TheGroupPatternKeysTheEntry)
{
    const struct
    {
        const char* settings;
        const char* pattern;
    } cases[] = {
        {"setAttr rs.strandGroup 3", "3"},
        {"setAttr rs.strandGroup 0", ""},
        {"setAttr rs.strandGroup 3; setAttr rs.strandGroupPattern -type \"string\" \"1-4\"", "1-4"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.settings);
        ASSERT_TRUE(Mel("createNode RenderSettingsNode -n rs"));
        ASSERT_TRUE(Mel(c.settings));
        const RenderSettingsData* settings = Settings("rs");
        ASSERT_NE(settings, nullptr);
        ASSERT_EQ(settings->GetCount(), 1);
        EXPECT_STREQ(Entry(*settings, 0).GetStrandGroupPattern(), c.pattern);
        ASSERT_TRUE(Mel("delete rs"));
    }
}

TEST_F(RenderSettingsNodeTest, ChannelNumbersArePacked)
{
    const struct
    {
        int channel;
        std::int32_t id;
    } cases[] = {{0, 0}, {-3, 0}, {1000, 0}, {2000, 0}, {7, 7}, {255, 255}, {256, 0}, {1003, 768}, {2001, 65536}};
    ASSERT_TRUE(Mel("createNode RenderSettingsNode -n rs"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.channel);
        ASSERT_TRUE(Mel("setAttr rs.radiusChannel " + std::to_string(c.channel)));
        const RenderSettingsData* settings = Settings("rs");
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(Entry(*settings, 0).GetRadiusChannel(), c.id);
    }
}

TEST_F(RenderSettingsNodeTest, AChainReplacesTheSamePatternAndAppendsAnother)
{
    ASSERT_TRUE(Mel("createNode RenderSettingsNode -n up; createNode RenderSettingsNode -n down; "
                    "connectAttr up.outputRenderSettings down.inputRenderSettings; "
                    "setAttr up.strandGroup 1; setAttr up.radius 0.1; setAttr up.radiusChannel 1; "
                    "createNode RenderSettingsNode -n other; setAttr other.strandGroup 4"));
    ASSERT_TRUE(Mel("setAttr down.strandGroup 2; setAttr down.radius 0.2"));
    const RenderSettingsData* settings = Settings("down");
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->GetCount(), 2);
    EXPECT_STREQ(Entry(*settings, 0).GetStrandGroupPattern(), "1");
    EXPECT_FLOAT_EQ(Entry(*settings, 0).GetRadius(), 0.1f);
    EXPECT_STREQ(Entry(*settings, 1).GetStrandGroupPattern(), "2");
    EXPECT_FLOAT_EQ(Entry(*settings, 1).GetRadius(), 0.2f);

    ASSERT_TRUE(Mel("setAttr down.strandGroup 1"));
    settings = Settings("down");
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->GetCount(), 1) << "the same pattern is replaced in place";
    EXPECT_FLOAT_EQ(Entry(*settings, 0).GetRadius(), 0.2f);
    EXPECT_EQ(Entry(*settings, 0).GetRadiusChannel(), 0);
}

TEST_F(RenderSettingsNodeTest, HasNoEffectPassesTheUpstreamSettingsThrough)
{
    ASSERT_TRUE(Mel("createNode RenderSettingsNode -n up; createNode RenderSettingsNode -n down; "
                    "connectAttr up.outputRenderSettings down.inputRenderSettings; setAttr up.strandGroup 1; "
                    "setAttr down.strandGroup 2"));
    ASSERT_NE(Settings("down"), nullptr);
    ASSERT_EQ(Settings("down")->GetCount(), 2);
    ASSERT_TRUE(Mel("setAttr down.nodeState 1"));
    ASSERT_NE(Settings("down"), nullptr);
    EXPECT_EQ(Settings("down")->GetCount(), 1) << "the state dirties the output";
    ASSERT_TRUE(Mel("setAttr up.nodeState 1"));
    ASSERT_NE(Settings("down"), nullptr);
    EXPECT_EQ(Settings("down")->GetCount(), 0);
}

TEST_F(RenderSettingsNodeTest, DeletingANodeJoinsItsNeighbours)
{
    ASSERT_TRUE(Mel("createNode RenderSettingsNode -n a; createNode RenderSettingsNode -n b; "
                    "createNode RenderSettingsNode -n c; connectAttr a.outputRenderSettings b.inputRenderSettings; "
                    "connectAttr b.outputRenderSettings c.inputRenderSettings; connectAttr a.outputStack "
                    "b.inputStack; connectAttr b.outputStack c.inputStack; delete b"));
    for (const char* plug : {"c.inputRenderSettings", "c.inputStack"})
    {
        MPlugArray sources;
        GetPlugByName(plug).connectedTo(sources, true, false);
        ASSERT_EQ(sources.length(), 1u) << plug;
        EXPECT_EQ(MFnDependencyNode(sources[0].node()).name(), MString("a")) << plug;
    }
}

TEST_F(RenderSettingsNodeTest, ACopyOfTheSettingsOutlivesRecomputesAndTheNode)
{
    ASSERT_TRUE(Mel("createNode RenderSettingsNode -n rs"));
    const RenderSettingsData* settings = Settings("rs");
    ASSERT_NE(settings, nullptr);
    RenderSettingsData copy;
    copy.copy(*settings);
    ASSERT_TRUE(Mel("setAttr rs.radius 0.3"));
    ASSERT_NE(Settings("rs"), nullptr);
    ASSERT_TRUE(Mel("setAttr rs.radius 0.4"));
    ASSERT_NE(Settings("rs"), nullptr);
    ASSERT_TRUE(Mel("delete rs"));
    const Properties& entry = Entry(copy, 0);
    EXPECT_FLOAT_EQ(entry.GetRadius(), 0.5f);
    ASSERT_NE(entry.GetRadiusCurve(), nullptr);
    EXPECT_NEAR(entry.GetRadiusCurve()->Evaluate(0.0f), 1.0f, 1e-5f);
    ASSERT_NE(entry.GetRadiusMap(), nullptr);
}

TEST_F(RenderSettingsNodeTest, RampAndParameters)
{
    ASSERT_TRUE(Mel("createNode RenderSettingsNode -n rs"));
    auto* node = dynamic_cast<RenderSettingsNode*>(MFnDependencyNode(GetDepNodeByName("rs")).userNode());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetOperatorName(), "RenderSettings");
    Zantiv::Core::IParameterContainer& container = *node->GetParameterContainer();
    EXPECT_EQ(container.GetParameterIndex("radiusCurve"), 1);
    EXPECT_EQ(container.GetParameterIndex("radiusChannel"), -1);
    std::vector<float> curve;
    container.GetFloatArray(1, curve);
    EXPECT_EQ(curve, (std::vector<float>{0.0f, 1.0f, 0.5f, 0.45f, 1.0f, 0.0f}));

    const float stored[] = {0.0f, 0.6f, 1.0f, 0.6f};
    container.SetFloatArray(1, Zantiv::Span<const float>(stored, 4));
    const std::string file = scratch_.File("settings.ma");
    ASSERT_TRUE(MFileIO::saveAs(file.c_str(), "mayaAscii", true));
    ASSERT_TRUE(MFileIO::open(file.c_str(), nullptr, true));
    node = dynamic_cast<RenderSettingsNode*>(MFnDependencyNode(GetDepNodeByName("rs")).userNode());
    ASSERT_NE(node, nullptr);
    node->GetParameterContainer()->GetFloatArray(1, curve);
    EXPECT_EQ(curve, (std::vector<float>{0.0f, 0.6f, 1.0f, 0.6f})) << "a loaded node keeps its ramp";

    MDataBlock block = node->forceCache();
    EXPECT_EQ(node->compute(GetPlugByName("rs.outputStack"), block), MStatus(MS::kUnknownParameter));
}

} // namespace RenderSettingsNodeTests
