// The weaver's face and edge tools: what the two manipulators show of a layout (quads, a pentagon, triangles only)
// and count for picking, the editing values that follow the first picked face or edge, picks that read records
// without making any, the undo of a pick, the record a picked quad edits, and levels the weaver does not have.
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Contexts/SubSelectionTools.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Tools/Manipulators/WeaverManipulatorNodes.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"

#include <maya/MFloatArray.h>
#include <maya/MFloatPointArray.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMesh.h>
#include <maya/MHostContext.h>
#include <maya/MIntArray.h>
#include <maya/MUIDrawManager.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace WeaverToolsTests
{
using Zantiv::Hirsuvel::Weaver;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Testing::Mel;

std::string Text(const std::string& command)
{
    MString value;
    MGlobal::executeCommand(MString(command.c_str()), value);
    return value.asChar();
}

/// "<command> <count> <flags> wv" selecting the listed parts of count.
std::string Pick(const char* command, int count, const std::vector<int>& picked)
{
    std::string text = std::string(command) + " " + std::to_string(count);
    for (int i = 0; i < count; ++i)
    {
        const bool on = std::find(picked.begin(), picked.end(), i) != picked.end();
        text += on ? " 1" : " 0";
    }
    return text + " wv";
}

std::vector<int> IntArrayValue(const char* plugName)
{
    std::vector<int> values;
    MObject data;
    if (GetPlugByName(plugName).getValue(data) && !data.isNull())
    {
        const MIntArray array = MFnIntArrayData(data).array();
        values.assign(array.begin(), array.end());
    }
    return values;
}

class WeaverTools : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        // Records the calls of the GUI procedures.
        ASSERT_TRUE(Mel("global string $guiCalls = \"\";"
                        "global proc HvUpdateSelectedWeaverFaceGui(string $node) "
                        "{ global string $guiCalls; $guiCalls += \"face \" + $node + \" \"; }"
                        "global proc HvUpdateSelectedWeaverEdgeGui(string $node) "
                        "{ global string $guiCalls; $guiCalls += \"edge \" + $node + \" \"; }"));
        ASSERT_TRUE(Mel("createNode transform -n weaverXf; createNode WeaverNode -n wv -p weaverXf"));
    }

    /// A plane of 5 x 2 quads as the target.
    static void TenQuads()
    {
        ASSERT_TRUE(Mel("polyPlane -n plane -w 5 -h 2 -sx 5 -sy 2 -ch 0;"
                        "connectAttr planeShape.worldMesh[0] wv.targetMesh"));
        Evaluate();
    }

    /// A target of the given faces over points (x, 0, z) whose UVs are (x, z).
    static void FacesTarget(const std::vector<std::pair<float, float>>& points, const std::vector<int>& counts,
                            const std::vector<int>& corners)
    {
        MFloatPointArray positions;
        MFloatArray u, v;
        for (const auto& [x, z] : points)
        {
            positions.append(MFloatPoint(x, 0.0f, z));
            u.append(x);
            v.append(z);
        }
        const MIntArray faceCounts(counts.data(), unsigned(counts.size()));
        const MIntArray faceCorners(corners.data(), unsigned(corners.size()));
        MFnMesh mesh;
        MStatus status;
        mesh.create(int(points.size()), int(counts.size()), positions, faceCounts, faceCorners, u, v, MObject::kNullObj,
                    &status);
        ASSERT_TRUE(status);
        ASSERT_TRUE(mesh.assignUVs(faceCounts, faceCorners));
        ASSERT_TRUE(Mel("connectAttr -f " + std::string(mesh.name().asChar()) + ".worldMesh[0] wv.targetMesh"));
        Evaluate();
    }

    static void Evaluate() { ASSERT_TRUE(Mel("getAttr -type wv.outputGuides")); }

    static WeaverNode& Node()
    {
        return *dynamic_cast<WeaverNode*>(MFnDependencyNode(GetDepNodeByName("wv")).userNode());
    }

    /// Makes a new context of the tool current on the weaver and answers its manipulator.
    static SubSelectionManipulatorNode* StartTool(const std::string& contextCommand)
    {
        const std::string name = Text(contextCommand);
        if (!Mel("select -r wv; setToolTo " + name))
        {
            return nullptr;
        }
        auto* context = dynamic_cast<SubSelectionManipulatorContext*>(MHostFindContext(name.c_str()));
        return context != nullptr ? context->GetManipulator() : nullptr;
    }

    /// What the current tool's manipulator draws in a panel.
    static std::vector<MHWRender::MUIDrawManager::HostPrimitive> Drawn()
    {
        MHWRender::MUIDrawManager drawManager;
        EXPECT_TRUE(MHostDrawManipulators("modelPanel4", drawManager));
        return drawManager.hostPrimitives();
    }

    /// The indices of the primitives drawn yellow.
    static std::vector<int> Yellow(const std::vector<MHWRender::MUIDrawManager::HostPrimitive>& primitives)
    {
        std::vector<int> yellow;
        for (std::size_t i = 0; i < primitives.size(); ++i)
        {
            if (primitives[i].color == SubSelectionManipulatorNode::GetPartColor(true))
            {
                yellow.push_back(int(i));
            }
            else
            {
                EXPECT_EQ(primitives[i].color, SubSelectionManipulatorNode::GetPartColor(false)) << i;
            }
        }
        return yellow;
    }
};

TEST_F(WeaverTools, PickedQuadsTurnYellowAndShowTheFirstOnesRecord)
{
    TenQuads();
    SubSelectionManipulatorNode* manipulator = StartTool("HvWeaverFaceManipulationTool");
    ASSERT_NE(manipulator, nullptr);
    EXPECT_EQ(manipulator->GetSubObjectCount(), 10);
    std::vector<MHWRender::MUIDrawManager::HostPrimitive> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_TRUE(Yellow(drawn).empty());
    for (const auto& quad : drawn)
    {
        ASSERT_EQ(quad.kind, MHWRender::MUIDrawManager::HostPrimitive::kMesh);
        EXPECT_EQ(quad.meshPrimitive, MHWRender::MUIDrawManager::kTriangles);
        ASSERT_EQ(quad.points.size(), 6u);
        EXPECT_EQ(quad.points[0], quad.points[3]);
        EXPECT_EQ(quad.points[2], quad.points[4]);
    }

    // Quad 2 gets a record of its own; quad 5 has none.
    ASSERT_TRUE(Mel(Pick("HvEditWeaverFace", 10, {2})));
    ASSERT_TRUE(Mel("setAttr wv.facePatternRotation 3; setAttr wv.facePatternIndices -type Int32Array 1 0"));
    Evaluate();
    ASSERT_TRUE(Mel(Pick("HvEditWeaverFace", 10, {5})));
    EXPECT_EQ(GetPlugByName("wv.fpr").asInt(), 0) << "quad 5 shows the default record";
    EXPECT_TRUE(IntArrayValue("wv.fpi").empty());
    ASSERT_TRUE(Mel(Pick("HvEditWeaverFace", 10, {2, 5})));
    EXPECT_EQ(Yellow(Drawn()), (std::vector<int>{2, 5}));
    EXPECT_EQ(GetPlugByName("wv.fpr").asInt(), 3) << "the first picked quad's record";
    EXPECT_EQ(IntArrayValue("wv.fpi"), (std::vector<int>{0}));
    Evaluate();
    EXPECT_EQ(Node().GetWeaver().FindFaceData(5), nullptr) << "showing a record edits nothing";
    EXPECT_EQ(Text("global string $guiCalls; $guiCalls = $guiCalls"), "face wv face wv face wv ");
    // The manipulator keeps its copy of what the tool last told it; a script's edit tells it nothing.
    auto* faces = dynamic_cast<WeaverFaceManipulatorNode*>(manipulator);
    ASSERT_NE(faces, nullptr);
    EXPECT_TRUE(faces->GetSelectionCopy().empty());
    faces->OnSubSelectionChanged(0);
    EXPECT_EQ(faces->GetSelectionCopy(), Node().GetSubSelection(WeaverNode::FaceLevel));
}

TEST_F(WeaverTools, UndoingAPickRestoresTheSelectionAndMakesNoRecord)
{
    TenQuads();
    ASSERT_TRUE(Mel(Pick("HvEditWeaverFace", 10, {2})));
    ASSERT_TRUE(Mel("setAttr wv.facePatternRotation 2"));
    Evaluate();
    ASSERT_TRUE(Mel(Pick("HvEditWeaverFace", 10, {4, 7})));
    EXPECT_EQ(GetPlugByName("wv.fpr").asInt(), 0);
    ASSERT_TRUE(Mel("undo"));
    std::vector<bool> quadTwo(10, false);
    quadTwo[2] = true;
    EXPECT_EQ(Node().GetSubSelection(WeaverNode::FaceLevel), quadTwo);
    EXPECT_EQ(GetPlugByName("wv.fpr").asInt(), 2) << "the editing values follow the restored selection";
    Evaluate();
    for (int quad : {4, 7})
    {
        EXPECT_EQ(Node().GetWeaver().FindFaceData(quad), nullptr) << quad;
    }
    EXPECT_EQ(Node().GetWeaver().FindFaceData(2)->boundaryRotation, 2);
    EXPECT_EQ(Node().GetWeaver().FindFaceData(-1)->boundaryRotation, 0);
    ASSERT_TRUE(Mel("redo"));
    EXPECT_EQ(GetPlugByName("wv.fpr").asInt(), 0);
    Evaluate();
    EXPECT_EQ(Node().GetWeaver().FindFaceData(4), nullptr);
}

TEST_F(WeaverTools, UnderTheEvaluationManagerPicksStillMakeNoRecords)
{
    ASSERT_TRUE(Mel("evaluationManager -mode parallel"));
    TenQuads();
    ASSERT_TRUE(Mel(Pick("HvEditWeaverFace", 10, {2})));
    ASSERT_TRUE(Mel("setAttr wv.facePatternRotation 2"));
    Evaluate();
    ASSERT_NE(Node().GetWeaver().FindFaceData(2), nullptr);
    EXPECT_EQ(Node().GetWeaver().FindFaceData(2)->boundaryRotation, 2);
    ASSERT_TRUE(Mel(Pick("HvEditWeaverFace", 10, {2, 5})));
    const int edgeCount = Node().GetLayoutEdges().GetEdgeCount();
    ASSERT_TRUE(Mel(Pick("HvEditWeaverEdge", edgeCount, {1, 4})));
    Evaluate();
    EXPECT_EQ(Node().GetWeaver().FindFaceData(5), nullptr) << "showing quad 2's record edits no face";
    for (int edge : {1, 4})
    {
        EXPECT_EQ(Node().GetWeaver().FindEdgeData(Node().GetLayoutEdges().GetEdgeVertices(edge)), nullptr) << edge;
    }
    // An edit after the pick still reaches every picked face, even one that repeats the shown value.
    ASSERT_TRUE(Mel("setAttr wv.facePatternRotation 2"));
    Evaluate();
    ASSERT_NE(Node().GetWeaver().FindFaceData(5), nullptr);
    EXPECT_EQ(Node().GetWeaver().FindFaceData(5)->boundaryRotation, 2);
    ASSERT_TRUE(Mel("evaluationManager -mode off"));
}

TEST_F(WeaverTools, EdgesShowTheirRecordOrTheDefaultOne)
{
    TenQuads();
    SubSelectionManipulatorNode* manipulator = StartTool("HvWeaverEdgeManipulationTool");
    ASSERT_NE(manipulator, nullptr);
    const int edgeCount = Node().GetLayoutEdges().GetEdgeCount();
    EXPECT_EQ(edgeCount, 5 * 3 + 6 * 2);
    EXPECT_EQ(manipulator->GetSubObjectCount(), edgeCount);
    EXPECT_EQ(Node().GetSelectionLevel(), WeaverNode::EdgeLevel) << "the edge tool works at the edge level";

    ASSERT_TRUE(Mel(Pick("HvEditWeaverEdge", edgeCount, {3})));
    EXPECT_EQ(GetPlugByName("wv.epdm").asShort(), Weaver::Automatic);
    EXPECT_EQ(GetPlugByName("wv.fpc").asInt(), 1);
    EXPECT_FLOAT_EQ(GetPlugByName("wv.fpdl").asFloat(), 10.0f);
    ASSERT_TRUE(Mel("setAttr wv.facePatternCount 4; setAttr wv.edgePatternDivisionMethod 2"));
    Evaluate();
    const Weaver::EdgeData* record = Node().GetWeaver().FindEdgeData(Node().GetLayoutEdges().GetEdgeVertices(3));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->divisionCount, 4);
    EXPECT_EQ(record->divisionMethod, Weaver::Constant);

    struct Case
    {
        std::vector<int> picked;
        short method;
        int count;
    };
    const Case cases[] = {
        {{0}, Weaver::Automatic, 1},   // no record: the default one
        {{7, 3}, Weaver::Constant, 4}, // the first picked edge is 3
        {{}, Weaver::Automatic, 1},    // nothing picked: the default record
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(Mel(Pick("HvEditWeaverEdge", edgeCount, c.picked)));
        EXPECT_EQ(GetPlugByName("wv.epdm").asShort(), c.method) << c.picked.size();
        EXPECT_EQ(GetPlugByName("wv.fpc").asInt(), c.count) << c.picked.size();
    }
    Evaluate();
    EXPECT_EQ(Node().GetWeaver().FindEdgeData(Node().GetLayoutEdges().GetEdgeVertices(0)), nullptr);
    EXPECT_EQ(Node().GetWeaver().FindEdgeData(Weaver::EdgeKey(-1, -1))->divisionCount, 1);

    ASSERT_TRUE(Mel(Pick("HvEditWeaverEdge", edgeCount, {3})));
    const std::vector<MHWRender::MUIDrawManager::HostPrimitive> drawn = Drawn();
    ASSERT_EQ(drawn.size(), std::size_t(edgeCount));
    EXPECT_EQ(Yellow(drawn), (std::vector<int>{3}));
    EXPECT_FLOAT_EQ(drawn[0].lineWidth, 2.0f);
    EXPECT_EQ(drawn[0].points.size(), 2u);
}

TEST_F(WeaverTools, AFailedEdgeValueWriteIsReportedAndLeavesTheLaterOnesOut)
{
    TenQuads();
    const int edgeCount = Node().GetLayoutEdges().GetEdgeCount();
    // A length set but not yet applied; the default record's length is 10.
    ASSERT_TRUE(Mel("setAttr wv.facePatternDivisionLength 3; setAttr -lock true wv.facePatternCount"));
    messages.clear();
    std::vector<bool> picked(std::size_t(edgeCount), false);
    picked[1] = true;
    Node().SetSubSelection(WeaverNode::EdgeLevel, picked);
    EXPECT_TRUE(Shown(2, "countPlug.setInt( count )"));
    EXPECT_FLOAT_EQ(GetPlugByName("wv.fpdl").asFloat(), 3.0f) << "the length after the failed count is not written";
    EXPECT_EQ(Node().UpdateSubObjectGuiFromSelection(WeaverNode::EdgeLevel), MS::kFailure);
    // The edit stays pending: the values then shown reach the picked edge.
    Evaluate();
    const Weaver::EdgeData* record = Node().GetWeaver().FindEdgeData(Node().GetLayoutEdges().GetEdgeVertices(1));
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->divisionLength, 3.0f);
    EXPECT_EQ(record->divisionMethod, Weaver::Automatic);
}

TEST_F(WeaverTools, LayoutsWithoutQuadsOrWithAPentagon)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<float, float>> points;
        std::vector<int> counts;
        std::vector<int> corners;
        int faces;
        int edges;
    };
    const Case cases[] = {
        {"two triangles", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {3, 3}, {0, 1, 2, 0, 2, 3}, 0, 5},
        {"a pentagon", {{0, 0}, {1, 0}, {1.5f, 1}, {0.5f, 1.5f}, {-0.5f, 1}}, {5}, {0, 1, 2, 3, 4}, 1, 5},
        {"a hexagon", {{0, 0}, {1, 0}, {1.5f, 1}, {1, 2}, {0, 2}, {-0.5f, 1}}, {6}, {0, 1, 2, 3, 4, 5}, 2, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FacesTarget(c.points, c.counts, c.corners);
        SubSelectionManipulatorNode* faces = StartTool("HvWeaverFaceManipulationTool");
        ASSERT_NE(faces, nullptr);
        EXPECT_EQ(faces->GetSubObjectCount(), c.faces);
        EXPECT_EQ(Drawn().size(), std::size_t(c.faces));
        SubSelectionManipulatorNode* edges = StartTool("HvWeaverEdgeManipulationTool");
        ASSERT_NE(edges, nullptr);
        EXPECT_EQ(edges->GetSubObjectCount(), c.edges);
        EXPECT_EQ(Drawn().size(), std::size_t(c.edges));
    }
}

TEST_F(WeaverTools, APickedQuadEditsTheRecordOfTheFaceItWasCutFrom)
{
    // A hexagon (faces 0, quads 0 and 1) and a quad (face 1, quad 2).
    FacesTarget({{0, 0}, {1, 0}, {1.5f, 1}, {1, 2}, {0, 2}, {-0.5f, 1}, {3, 0}, {3, 2}}, {6, 4},
                {0, 1, 2, 3, 4, 5, 1, 6, 7, 2});
    ASSERT_EQ(Node().GetSubSelectableCount(WeaverNode::FaceLevel), 3);
    ASSERT_TRUE(Mel(Pick("HvEditWeaverFace", 3, {2})));
    ASSERT_TRUE(Mel("setAttr wv.facePatternRotation 1"));
    Evaluate();
    ASSERT_NE(Node().GetWeaver().FindFaceData(1), nullptr);
    EXPECT_EQ(Node().GetWeaver().FindFaceData(1)->boundaryRotation, 1);
    EXPECT_EQ(Node().GetWeaver().FindFaceData(2), nullptr);
    EXPECT_EQ(IntArrayValue("wv.faceIndicesData"), (std::vector<int>{-1, 1}));
    // Picking it again shows the record it edited.
    ASSERT_TRUE(Mel(Pick("HvEditWeaverFace", 3, {0})));
    EXPECT_EQ(GetPlugByName("wv.fpr").asInt(), 0);
    ASSERT_TRUE(Mel(Pick("HvEditWeaverFace", 3, {2})));
    EXPECT_EQ(GetPlugByName("wv.fpr").asInt(), 1);
}

TEST_F(WeaverTools, LevelsTheWeaverDoesNotHaveAreRefused)
{
    for (int level : {-1, 2})
    {
        EXPECT_THROW(Node().GetSubSelection(level), std::logic_error) << level;
        EXPECT_THROW(Node().SetSubSelection(level, {true}), std::logic_error) << level;
        EXPECT_THROW(Node().GetSubSelectableCount(level), std::logic_error) << level;
        EXPECT_THROW(Node().UpdateSubObjectGuiFromSelection(level), std::logic_error) << level;
    }
    try
    {
        Node().GetSubSelectableCount(2);
    }
    catch (const std::logic_error& error)
    {
        EXPECT_STREQ(error.what(), "Assert failed");
    }
}

} // namespace WeaverToolsTests
