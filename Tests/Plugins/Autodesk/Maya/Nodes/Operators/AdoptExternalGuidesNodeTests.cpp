// The adopt-external-guides node in a scene: guides following the control guides, which changes keep the binding
// and which make it again, and the Warnings of missing inputs and of failed bindings.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/AdoptExternalGuidesNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFnDependencyNode.h>

namespace AdoptExternalGuidesNodeTests
{
using HairTestSupport::FillHair;
using HairTestSupport::ReadStrand;
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::AdoptExternalGuidesNode;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;

/// Four upright strands of three points at the corners of a square, all moved by offset.
std::shared_ptr<Hair> Guides(float offset)
{
    auto hair = std::make_shared<Hair>();
    std::vector<std::vector<Vector3>> strands;
    for (const auto& [x, z] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}})
    {
        strands.push_back({{x + offset, 0, z}, {x + offset, 1, z}, {x + offset, 2, z}});
    }
    FillHair(*hair, strands, CoordinateSpace_Object);
    return hair;
}

/// How far the tip of the output's first strand lies from where it started, along x.
float TipShift(const Hair& output)
{
    return ReadStrand(output, 0, CoordinateSpace_Object).back()[0];
}

class AdoptExternalGuidesNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(Mel("createNode AdoptExternalGuidesNode -n adopt"));
        SetPlugHair("adopt.inputStrands", Guides(0.0f), true);
        Source("reference", Guides(0.0f));
        Source("control", Guides(1.0f));
    }

    /// A length node that changes nothing, carrying the guides.
    static void Source(const std::string& name, std::shared_ptr<Hair> guides)
    {
        ASSERT_TRUE(Mel("createNode LengthNode -n " + name));
        SetPlugHair(name + ".inputStrands", std::move(guides), true);
    }

    static void ConnectBoth()
    {
        ASSERT_TRUE(Mel("connectAttr reference.outputStrands adopt.referenceObject"));
        ASSERT_TRUE(Mel("connectAttr control.outputStrands adopt.controlObject"));
    }

    AdoptExternalGuidesNode& Node()
    {
        return *dynamic_cast<AdoptExternalGuidesNode*>(MFnDependencyNode(GetDepNodeByName("adopt")).userNode());
    }
};

TEST_F(AdoptExternalGuidesNodeTest, GuidesFollowTheControlByTheAmount)
{
    ConnectBoth();
    std::shared_ptr<Hair> output = GetPlugHair("adopt.outputStrands");
    ASSERT_NE(output, nullptr);
    EXPECT_NEAR(TipShift(*output), 1.0f, 1e-4f);
    EXPECT_NEAR(ReadStrand(*output, 0, CoordinateSpace_Object).front()[0], 0.0f, 1e-6f) << "roots stay";

    ASSERT_TRUE(Mel("setAttr adopt.amount 0.5"));
    output = GetPlugHair("adopt.outputStrands");
    ASSERT_NE(output, nullptr);
    EXPECT_NEAR(TipShift(*output), 0.5f, 1e-4f);
}

TEST_F(AdoptExternalGuidesNodeTest, BindingParametersAndInputsRebindOthersReapply)
{
    ConnectBoth();
    struct Case
    {
        const char* change;
        bool keepsBinding;
    };
    const std::vector<Case> cases{
        {"setAttr adopt.a 0.5", true},
        {"setAttr adopt.sg 1", true},
        {"setAttr adopt.cp 0.5", false},
        {"setAttr adopt.mcsd 1", false},
        {"disconnectAttr reference.outputStrands adopt.ro; connectAttr reference.outputStrands adopt.ro", false},
        {"dgdirty adopt.inputStrands", false},
        {"dgdirty adopt.controlObject", true},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(GetPlugHair("adopt.outputStrands"), nullptr) << c.change;
        ASSERT_TRUE(Node().IsBindingValid()) << c.change;
        ASSERT_TRUE(Mel(c.change)) << c.change;
        EXPECT_EQ(Node().IsBindingValid(), c.keepsBinding) << c.change;
    }
    EXPECT_NE(GetPlugHair("adopt.outputStrands"), nullptr);
    EXPECT_TRUE(Node().IsBindingValid());
}

TEST_F(AdoptExternalGuidesNodeTest, MissingInputsAndFailedBindingsWarn)
{
    HairTestSupport::ReportCapture capture;
    ASSERT_TRUE(Mel("connectAttr control.outputStrands adopt.controlObject"));
    EXPECT_EQ(GetPlugHair("adopt.outputStrands"), nullptr) << "the compute fails";
    EXPECT_EQ(capture.log.Count(L"adopt: connect guides or hair to both referenceObject and controlObject; the "
                                L"guides pass unchanged"),
              1);
    EXPECT_FALSE(Node().IsBindingValid());

    // Control guides of another topology than the reference.
    capture.Clear();
    auto fewer = std::make_shared<Hair>();
    FillHair(*fewer, {{{0, 0, 0}, {0, 1, 0}}}, CoordinateSpace_Object);
    SetPlugHair("control.inputStrands", fewer, true);
    ASSERT_TRUE(Mel("connectAttr reference.outputStrands adopt.referenceObject"));
    EXPECT_EQ(GetPlugHair("adopt.outputStrands"), nullptr);
    EXPECT_EQ(capture.log.Count(L"AdoptExternalGuides: Binding failed. Please make sure that control guides do not "
                                L"change topology"),
              1);
    EXPECT_FALSE(Node().IsBindingValid());
}

TEST_F(AdoptExternalGuidesNodeTest, TemplatesSeeTheFourParameters)
{
    const auto& map = Node().GetParameterAttributeMap();
    ASSERT_EQ(map.size(), 4u);
    float controlPoint = -1.0f;
    ASSERT_TRUE(Mel("setAttr adopt.cp 0.25"));
    Node().GetParameterContainer()->GetFloat(2, controlPoint);
    EXPECT_FLOAT_EQ(controlPoint, 0.25f);
}

} // namespace AdoptExternalGuidesNodeTests
