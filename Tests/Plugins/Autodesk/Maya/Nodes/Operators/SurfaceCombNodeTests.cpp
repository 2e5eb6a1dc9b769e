// The surface comb node in a scene: a new node's slope ramp, the failure without a mesh, sinks stored at every save
// and restored, templates carrying the sinks, per-sink slope ramps (the limit, deletion moving later ones), edits
// of the sink tools (counter, edits before the first evaluation), re-attachment to a changed mesh and sink curves
// that stay frozen.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"
#include "Tests/Plugins/Autodesk/Maya/StackNodeTestSupport.h"

#include "Core/ParameterContainer.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Operators/SurfaceCombNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnFloatArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MRampAttribute.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace SurfaceCombNodeTests
{
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::SurfaceCombNode;
using Zantiv::Testing::GetPlugHair;
using Zantiv::Testing::Mel;
using Zantiv::Testing::SetPlugHair;
using SurfaceComber = Zantiv::Hirsuvel::SurfaceComber;

class SurfaceCombNodeTest : public Zantiv::Testing::PluginTest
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

    /// A 10 x 10 plane, guides and hair grown on it, and a comb node over the hair.
    void MakeScene()
    {
        ASSERT_TRUE(Mel("polyPlane -n plane -w 10 -h 10 -sx 4 -sy 4 -ch 0"));
        ASSERT_TRUE(Mel("createNode GuidesFromMeshNode -n gfm; connectAttr planeShape.outMesh gfm.inputMesh"));
        ASSERT_TRUE(Mel("setAttr gfm.count 8"));
        ASSERT_TRUE(Mel("createNode HairFromGuidesNode -n hfg; setAttr hfg.renderCount 200"));
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh hfg.distributionMesh"));
        ASSERT_TRUE(Mel("connectAttr gfm.outputGuides hfg.inputGuides"));
        ASSERT_TRUE(Mel("createNode SurfaceCombNode -n comb; connectAttr hfg.outputHair comb.inputStrands"));
        ASSERT_TRUE(Mel("connectAttr planeShape.outMesh comb.distributionMesh"));
    }

    static SurfaceCombNode* Node(const char* name = "comb")
    {
        return dynamic_cast<SurfaceCombNode*>(MFnDependencyNode(GetDepNodeByName(name)).userNode());
    }

    static std::shared_ptr<Hair> Evaluate(const char* name = "comb")
    {
        return GetPlugHair(std::string(name) + ".outputStrands");
    }

    static bool OutputClean()
    {
        MDataBlock block = Node()->forceCache();
        return block.isClean(SurfaceCombNode::Ports.outputStrands);
    }

    /// Adds a repelling sink at (x, 0, z) on the plane, its direction along +x, through the tools' entry points.
    static void AddSink(float x, float z)
    {
        SurfaceComber& comber = Node()->GetSurfaceComber();
        const int index = comber.AddSink();
        comber.SetSinkPosition(index, Vector3(x, 0.0f, z));
        comber.SetSinkDirection(index, Vector3(1.0f, 0.0f, 0.0f));
        comber.SetSinkSurfacePosition(index, 0, Vector3(0.2f, 0.3f, 0.5f));
        comber.EnsureSinkPointsSized();
        comber.SetSinkPoint(index, Vector3(2.0f, 0.0f, 0.0f));
        comber.ClearCache();
        Node()->IncrementUpdateCounter();
    }

    static unsigned ArrayLength(const std::string& plugName)
    {
        MObject data;
        if (!GetPlugByName(plugName).getValue(data) || data.isNull())
        {
            return 0;
        }
        if (data.hasFn(MFn::kIntArrayData))
        {
            return MFnIntArrayData(data).length();
        }
        if (data.hasFn(MFn::kFloatArrayData))
        {
            return MFnFloatArrayData(data).length();
        }
        return MFnVectorArrayData(data).length();
    }

    static std::vector<float> FloatArray(const std::string& plugName)
    {
        MObject data;
        std::vector<float> values;
        if (GetPlugByName(plugName).getValue(data) && !data.isNull() && data.hasFn(MFn::kFloatArrayData))
        {
            const MFloatArray array = MFnFloatArrayData(data).array();
            values.assign(&array[0], &array[0] + array.length());
        }
        return values;
    }

    /// Sets override element index of the comb to the keys (0, first) and (1, last).
    static void SetOverride(int index, float first, float last)
    {
        const std::string element = "comb.srodat[" + std::to_string(index) + "]";
        ASSERT_TRUE(Mel("setAttr " + element + ".sropos -type floatArray 2 0 1"));
        ASSERT_TRUE(Mel("setAttr " + element + ".sroval -type floatArray 2 " + std::to_string(first) + " " +
                        std::to_string(last)));
        ASSERT_TRUE(Mel("setAttr " + element + ".srointerp -type Int32Array 2 1 1"));
    }

    std::string SaveAndReopen(const char* fileName)
    {
        const std::string path = scratch_.File(fileName);
        EXPECT_TRUE(MFileIO::saveAs(path.c_str(), "mayaAscii", true));
        EXPECT_TRUE(MFileIO::newFile(true));
        EXPECT_TRUE(MFileIO::open(path.c_str(), nullptr, true));
        return path;
    }
};

TEST_F(SurfaceCombNodeTest, ANewNodeHasTheRisingSlopeRampAndFailsWithoutAMesh)
{
    ASSERT_TRUE(Mel("createNode SurfaceCombNode -n comb"));
    MRampAttribute ramp(GetDepNodeByName("comb"), SurfaceCombNode::SlopeRampAttribute);
    MIntArray indices;
    MFloatArray positions;
    MFloatArray values;
    MIntArray interpolations;
    ramp.getEntries(indices, positions, values, interpolations);
    ASSERT_EQ(positions.length(), 3u);
    const float expected[3][2] = {{0.0f, 0.0f}, {0.5f, 0.45f}, {1.0f, 1.0f}};
    for (unsigned i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(positions[i], expected[i][0]);
        EXPECT_FLOAT_EQ(values[i], expected[i][1]);
        EXPECT_EQ(interpolations[i], int(MRampAttribute::kSpline));
    }

    auto input = std::make_shared<Hair>();
    HairTestSupport::FillHair(*input, {{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}}, Zantiv::Hirsuvel::CoordinateSpace_Object);
    SetPlugHair("comb.inputStrands", input);
    EXPECT_EQ(Evaluate(), nullptr) << "the evaluation fails";
    const Hair* output = Node()->GetOutputHair();
    ASSERT_NE(output, nullptr) << "the failed evaluation leaves the copy of the input";
    ASSERT_EQ(output->GetStrandCount(), 1);
    EXPECT_EQ(output->GetStrandPointReference(0, 2), input->GetStrandPointReference(0, 2));

    std::vector<float> pairs;
    Node()->GetFloatArray(SurfaceComber::Parameter_SlopeCurve, pairs);
    EXPECT_EQ(pairs.size(), 6u);
    EXPECT_THROW(Node()->GetFloatArray(SurfaceComber::Parameter_IntegerSinkData, pairs), std::out_of_range);
    EXPECT_EQ(Node()->GetParameterIndexMap().count("integerSinkData"), 0u);
}

TEST_F(SurfaceCombNodeTest, SinksReachTheFileAtEverySaveAndComeBack)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    AddSink(-2.0f, 1.0f);
    AddSink(3.0f, -2.0f);
    ASSERT_NE(Evaluate(), nullptr);
    ASSERT_TRUE(Mel("setAttr comb.slopeRamp[1].slopeRamp_FloatValue 0.8"));
    const std::string path = scratch_.File("sinks.ma");
    ASSERT_TRUE(MFileIO::saveAs(path.c_str(), "mayaAscii", true));
    EXPECT_EQ(ArrayLength("comb.ida"), 4u);
    EXPECT_EQ(ArrayLength("comb.vda"), 6u);
    EXPECT_EQ(ArrayLength("comb.sd"), 2u);

    AddSink(0.5f, 0.5f);
    const Vector3 second = Node()->GetSurfaceComber().GetSinkPosition(1);
    ASSERT_TRUE(MFileIO::saveAs(path.c_str(), "mayaAscii", true));
    EXPECT_EQ(ArrayLength("comb.ida"), 6u) << "the second save stores the third sink too";

    ASSERT_TRUE(MFileIO::newFile(true));
    ASSERT_TRUE(MFileIO::open(path.c_str(), nullptr, true));
    EXPECT_EQ(GetPlugByName("comb.ssi").asInt(), -1);
    EXPECT_NEAR(GetPlugByName("comb.slopeRamp[1].slopeRamp_FloatValue").asFloat(), 0.8f, 1e-6f)
        << "the ramp read is kept";
    ASSERT_NE(Evaluate(), nullptr);
    const SurfaceComber& comber = Node()->GetSurfaceComber();
    ASSERT_EQ(comber.GetSinkCount(), 3);
    EXPECT_EQ(comber.GetSinkPosition(1), second);
    EXPECT_EQ(comber.GetSinkMirrorTypes(), std::vector<int>(3, 0));
}

TEST_F(SurfaceCombNodeTest, ToolEditsBeforeTheFirstEvaluationAreKept)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    AddSink(-2.0f, 1.0f);
    SaveAndReopen("early.ma");
    AddSink(2.0f, 2.0f); // before the reopened node evaluated
    ASSERT_NE(Evaluate(), nullptr);
    EXPECT_EQ(Node()->GetSurfaceComber().GetSinkCount(), 2);
}

TEST_F(SurfaceCombNodeTest, StoredSinksThatDoNotFitAreNotLoaded)
{
    MakeScene();
    ASSERT_TRUE(Mel("setAttr comb.ida -type Int32Array 3 0 1 0"));
    ASSERT_TRUE(Mel("setAttr comb.vda -type vectorArray 2 0 0 0 1 0 0"));
    ASSERT_NE(Evaluate(), nullptr);
    EXPECT_EQ(Node()->GetSurfaceComber().GetSinkCount(), 0);
    EXPECT_TRUE(Shown(1, "do not fit together"));
}

TEST_F(SurfaceCombNodeTest, TemplatesCarryTheSinks)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    AddSink(-2.0f, 1.0f);
    AddSink(3.0f, -2.0f);
    ASSERT_TRUE(Mel("setAttr comb.chaos 0.4"));
    Node()->BeforeTemplateSave();

    ASSERT_TRUE(Mel("createNode SurfaceCombNode -n second"));
    SurfaceCombNode* second = Node("second");
    Zantiv::Core::ParameterContainer::CopyParameters(*Node()->GetParameterContainer(), *second->GetParameterContainer(),
                                                     SurfaceComber::GetDefinition(), nullptr, nullptr);
    second->AfterTemplateLoad();
    EXPECT_NEAR(GetPlugByName("second.chaos").asFloat(), 0.4f, 1e-6f);
    EXPECT_EQ(ArrayLength("second.ida"), 4u);
    EXPECT_EQ(ArrayLength("second.vda"), 6u);
    EXPECT_EQ(second->GetSurfaceComber().GetSinkCount(), 2);
}

TEST_F(SurfaceCombNodeTest, TheEditingRampGoesToTheSelectedSink)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    AddSink(-2.0f, 1.0f);
    AddSink(3.0f, -2.0f);
    ASSERT_TRUE(Mel("setAttr comb.ssi 1"));
    ASSERT_TRUE(Mel("setAttr comb.slopeRampOverride[0].slopeRampOverride_Position 0; setAttr "
                    "comb.slopeRampOverride[0].slopeRampOverride_FloatValue 0.25"));
    ASSERT_TRUE(Mel("setAttr comb.slopeRampOverride[1].slopeRampOverride_Position 1; setAttr "
                    "comb.slopeRampOverride[1].slopeRampOverride_FloatValue 0.75"));
    ASSERT_NE(Evaluate(), nullptr);
    EXPECT_EQ(FloatArray("comb.srodat[1].sroval"), std::vector<float>({0.25f, 0.75f}));
    EXPECT_EQ(Node()->GetRampOverrideSinks(), std::vector<int>({1}));

    ASSERT_TRUE(Mel("setAttr comb.ssi -1; setAttr comb.slopeRampOverride[1].slopeRampOverride_FloatValue 0.5"));
    ASSERT_NE(Evaluate(), nullptr);
    EXPECT_EQ(FloatArray("comb.srodat[1].sroval"), std::vector<float>({0.25f, 0.75f})) << "no sink selected";
}

TEST_F(SurfaceCombNodeTest, TheEditingRampShowsTheSinksOwnRampOrTheNodes)
{
    MakeScene();
    SetOverride(1, 0.25f, 0.75f);
    ASSERT_NE(Evaluate(), nullptr);
    const auto editingKeys = []
    {
        MRampAttribute ramp(GetDepNodeByName("comb"), SurfaceCombNode::SlopeRampAttributeOverride);
        MIntArray indices;
        MFloatArray positions;
        MFloatArray values;
        MIntArray interpolations;
        ramp.getEntries(indices, positions, values, interpolations);
        std::vector<std::pair<float, float>> keys;
        for (unsigned i = 0; i < positions.length(); ++i)
        {
            keys.emplace_back(positions[i], values[i]);
        }
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    Node()->UpdateRampOverrideWidget(1);
    EXPECT_EQ(editingKeys(), (std::vector<std::pair<float, float>>{{0.0f, 0.25f}, {1.0f, 0.75f}}));
    Node()->UpdateRampOverrideWidget(0);
    EXPECT_EQ(editingKeys(), (std::vector<std::pair<float, float>>{{0.0f, 0.0f}, {0.5f, 0.45f}, {1.0f, 1.0f}}))
        << "a sink without its own ramp shows the node's";
}

TEST_F(SurfaceCombNodeTest, OverridesBeyondTheTenthAreLeftOutWithAWarning)
{
    MakeScene();
    for (int i = 0; i < 12; ++i)
    {
        SetOverride(i, 0.1f * float(i), 1.0f);
    }
    ASSERT_NE(Evaluate(), nullptr);
    EXPECT_TRUE(Shown(1, "Maximum sink slope diagram overrides supported on Maya is 10. You have 12."));
    EXPECT_EQ(Node()->GetRampOverrideSinks(), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}))
        << "the 11th and 12th use the node's own ramp, not another sink's";
}

TEST_F(SurfaceCombNodeTest, DeletingASinkMovesTheLaterOverridesWithTheirSinks)
{
    MakeScene();
    SetOverride(2, 0.2f, 1.0f);
    SetOverride(5, 0.5f, 1.0f);
    ASSERT_NE(Evaluate(), nullptr);
    Node()->DeleteRampOverride(7); // no override: nothing before it changes
    EXPECT_EQ(Node()->GetRampOverrideSinks(), std::vector<int>({2, 5}));
    Node()->DeleteRampOverride(2);
    EXPECT_EQ(Node()->GetRampOverrideSinks(), std::vector<int>({4}));
    ASSERT_NE(Evaluate(), nullptr);
    EXPECT_EQ(Node()->GetRampOverrideSinks(), std::vector<int>({4}));
    EXPECT_EQ(FloatArray("comb.srodat[4].sroval"), std::vector<float>({0.5f, 1.0f}));
    EXPECT_TRUE(FloatArray("comb.srodat[2].sroval").empty());
    Node()->DeleteRampOverride(0); // an earlier sink without an override still moves the later ones
    EXPECT_EQ(Node()->GetRampOverrideSinks(), std::vector<int>({3}));
}

TEST_F(SurfaceCombNodeTest, EachEditRaisesTheCounterAndReevaluates)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    for (int expected : {1, 2})
    {
        AddSink(float(expected), 0.0f);
        EXPECT_EQ(GetPlugByName("comb.cdt").asInt(), expected);
        EXPECT_FALSE(OutputClean());
        ASSERT_NE(Evaluate(), nullptr);
        EXPECT_TRUE(OutputClean());
    }
}

TEST_F(SurfaceCombNodeTest, ANewMeshReattachesSinksInItsTangentPlane)
{
    MakeScene();
    ASSERT_NE(Evaluate(), nullptr);
    AddSink(-2.0f, 1.0f);
    AddSink(1.0f, 1.0f);
    SurfaceComber& comber = Node()->GetSurfaceComber();
    comber.SetSinkPoint(0, Vector3(1.0f, 1.0f, 0.0f)); // partly along the normal
    comber.SetSinkPoint(1, Vector3(0.0f, 2.0f, 0.0f)); // along the normal
    ASSERT_NE(Evaluate(), nullptr);
    const Vector3 position = comber.GetSinkPosition(0);
    ASSERT_TRUE(Mel("polyPlane -n finer -w 10 -h 10 -sx 6 -sy 6 -ch 0"));
    ASSERT_TRUE(Mel("connectAttr -f finerShape.outMesh comb.distributionMesh"));
    ASSERT_NE(Evaluate(), nullptr);

    EXPECT_EQ(comber.GetSinkPosition(0), position);
    const std::vector<Vector3>& points = comber.GetSinkPoints();
    ASSERT_EQ(points.size(), 2u);
    const float lengths[] = {std::sqrt(2.0f), 2.0f};
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(points[i].length(), lengths[i], 1e-4f) << i;
        EXPECT_NEAR(points[i][1], 0.0f, 1e-4f) << "in the plane " << i;
        const Vector3 face = comber.GetSinkDirection(i);
        EXPECT_FALSE(std::isnan(face[0]) || std::isnan(face[1]) || std::isnan(face[2])) << i;
    }
    int triangle = -1;
    Vector3 barycentric;
    comber.GetSinkSurfacePosition(0, triangle, barycentric);
    EXPECT_GE(triangle, 0);
    EXPECT_NEAR(barycentric[0] + barycentric[1] + barycentric[2], 1.0f, 1e-5f);
}

TEST_F(SurfaceCombNodeTest, FrozenSinkCurvesAreNotReadAgain)
{
    MakeScene();
    ASSERT_TRUE(Mel("curve -d 1 -p -4 0 -4 -p 4 0 4 -n sinkCurve"));
    ASSERT_TRUE(Mel("connectAttr sinkCurveShape.worldSpace[0] comb.sinkCurves[0]"));
    ASSERT_TRUE(Mel("setAttr comb.freezeSinkCurves 1"));
    ASSERT_NE(Evaluate(), nullptr);
    EXPECT_TRUE(Node()->GetSurfaceComber().GetCurvedSinkPositions().empty()) << "frozen before it was read";

    ASSERT_TRUE(Mel("setAttr comb.freezeSinkCurves 0"));
    ASSERT_NE(Evaluate(), nullptr);
    const std::vector<Vector3> sampled = Node()->GetSurfaceComber().GetCurvedSinkPositions();
    ASSERT_EQ(sampled.size(), 5u) << "five samples by default";

    ASSERT_TRUE(Mel("setAttr comb.freezeSinkCurves 1; move -r 2 0 0 sinkCurve"));
    ASSERT_NE(Evaluate(), nullptr);
    EXPECT_EQ(Node()->GetSurfaceComber().GetCurvedSinkPositions(), sampled);
}

} // namespace SurfaceCombNodeTests
