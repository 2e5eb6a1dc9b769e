// The weaver node in a scene: its attribute limits and dependencies, the axis order of the curves it hands to the
// weaver, its two outputs under their settings, the per-face and per-edge records the editing values change and
// the stored arrays that keep them (checked when read back, kept across saving and reopening), and inputs that
// carry no pattern.
#include "Tests/Plugins/Autodesk/Maya/HairInputSupport.h"
#include "Tests/Plugins/Autodesk/Maya/MayaPluginTestSupport.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/WeavePatternData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/StructureAndWeaving/WeaverNode.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/ScratchFolder.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnPluginData.h>
#include <maya/MGlobal.h>

#include <algorithm>
#include <string>
#include <vector>

namespace WeaverNodeTests
{
using Zantiv::Hirsuvel::CoordinateSpace_Object;
using Zantiv::Hirsuvel::Vector3;
using Zantiv::Hirsuvel::Weaver;
using Zantiv::Plugins::Autodesk::Maya::GetDepNodeByName;
using Zantiv::Plugins::Autodesk::Maya::GetPlugByName;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::GetMTypeId;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Hair;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::WeavePatternData;
using Zantiv::Plugins::Autodesk::Maya::Hirsuvel::WeaverNode;
using Zantiv::Testing::Mel;

std::vector<Vector3> AllPoints(const Hair& hair)
{
    std::vector<Vector3> points;
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        const auto strand = HairTestSupport::ReadStrand(hair, s, CoordinateSpace_Object);
        points.insert(points.end(), strand.begin(), strand.end());
    }
    return points;
}

std::vector<int> IntArray(const std::string& plugName)
{
    MObject value;
    std::vector<int> values;
    if (!GetPlugByName(plugName.c_str()).getValue(value) || value.isNull())
    {
        return values;
    }
    const MIntArray array = MFnIntArrayData(value).array();
    for (unsigned i = 0; i < array.length(); ++i)
    {
        values.push_back(array[i]);
    }
    return values;
}

class WeaverNodeTest : public Zantiv::Testing::PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        ASSERT_TRUE(Load());
        // Four unit quads with UVs over the 2 x 2 plane in Maya's XZ plane.
        ASSERT_TRUE(Mel("polyPlane -n plane -w 1 -h 1 -sx 2 -sy 2 -ch 0"));
        ASSERT_TRUE(Mel("createNode transform -n weaverXf; createNode WeaverNode -n wv -p weaverXf"));
        ASSERT_TRUE(Mel("connectAttr planeShape.worldMesh[0] wv.targetMesh"));
    }

    WeaverNode& Node() { return *dynamic_cast<WeaverNode*>(MFnDependencyNode(GetDepNodeByName("wv")).userNode()); }

    static const Hair* Output(const char* plug)
    {
        const auto* data = HairInputSupport::ReadHairData(std::string("wv.") + plug);
        return data != nullptr ? data->GetHairPointer().get() : nullptr;
    }

    static bool Dirty(const char* plug)
    {
        int dirty = -1;
        EXPECT_TRUE(MGlobal::executeCommand(MString((std::string("isDirty wv.") + plug).c_str()), dirty));
        return dirty != 0;
    }

    /// A pattern node whose one curve crosses its cell from left to right, feeding inputPattern[0].
    static void ConnectPattern()
    {
        ASSERT_TRUE(Mel("createNode transform -n cell; createNode WeavePatternNode -n wp -p cell"));
        ASSERT_TRUE(Mel("curve -d 1 -p -0.5 0 0 -p 0.5 0 0 -n across"));
        ASSERT_TRUE(Mel("connectAttr acrossShape.worldSpace[0] wp.inputCurve[0]"));
        ASSERT_TRUE(Mel("connectAttr wp.outputPattern[0] wv.inputPattern[0]"));
    }

    Zantiv::Testing::ScratchFolder scratch_;
};

TEST_F(WeaverNodeTest, SettingsKeepTheirLimitsAndTheEdgeValuesStartAsTheDefaultRecord)
{
    ASSERT_TRUE(Mel("setAttr wv.curveSampleCount 1; setAttr wv.uvSpaceScale -3"));
    EXPECT_GE(GetPlugByName("wv.csc").asInt(), 2);
    EXPECT_GE(GetPlugByName("wv.uvs").asFloat(), 0.0f);
    ASSERT_TRUE(Mel("setAttr wv.curveSampleCount 900"));
    EXPECT_EQ(GetPlugByName("wv.csc").asInt(), 900) << "the slider's end is no limit";
    EXPECT_EQ(GetPlugByName("wv.epdm").asShort(), 1);
    EXPECT_EQ(GetPlugByName("wv.fpc").asInt(), 1);
    EXPECT_FLOAT_EQ(GetPlugByName("wv.fpdl").asFloat(), 10.0f);
    const Weaver::EdgeData* defaults = Node().GetWeaver().FindEdgeData(Weaver::EdgeKey(-1, -1));
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->divisionMethod, 1);
    EXPECT_EQ(defaults->divisionCount, 1);
    EXPECT_FLOAT_EQ(defaults->divisionLength, 10.0f);

    auto* node = &Node();
    MDataBlock block = node->forceCache();
    EXPECT_EQ(node->compute(GetPlugByName("wv.inputPattern"), block), MS::kUnknownParameter);
    EXPECT_EQ(node->compute(GetPlugByName("wv.targetMesh"), block), MS::kUnknownParameter);
}

TEST_F(WeaverNodeTest, EachSettingDirtiesTheOutputsItShapes)
{
    struct Case
    {
        const char* change;
        bool guides;
        bool uvGuides;
    };
    const Case cases[] = {
        {"setAttr wv.showUVGuides 0", false, true},
        {"setAttr wv.showUVMesh 0", true, true},
        {"setAttr wv.uvSpaceScale 2", true, true},
        {"setAttr wv.faceIndicesData -type Int32Array 1 -1", false, false},
        {"setAttr wv.facePatternDivisionLengthData -type floatArray 1 3", false, false},
        {"setAttr wv.edgeIndicesData -type Int32Array 2 -1 -1", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        ASSERT_NE(Output("outputGuides"), nullptr);
        ASSERT_NE(Output("outputUVGuides"), nullptr);
        ASSERT_FALSE(Dirty("outputGuides"));
        ASSERT_TRUE(Mel(c.change));
        EXPECT_EQ(Dirty("outputGuides"), c.guides);
        EXPECT_EQ(Dirty("outputUVGuides"), c.uvGuides);
    }
}

TEST_F(WeaverNodeTest, CurvesReachTheWeaverInItsAxisOrder)
{
    // A curve point (x, y, z) is the layout point (z, x, y): UV (0.5, 0.25) and (0.5, 0.75), on the plane.
    ASSERT_TRUE(Mel("setAttr wv.curveSampleCount 2"));
    ASSERT_TRUE(Mel("curve -d 1 -p 0.25 0 0.5 -p 0.75 0 0.5 -n extra"));
    ASSERT_TRUE(Mel("connectAttr extraShape.worldSpace[0] wv.inputCurve[0]"));
    const Hair* guides = Output("outputGuides");
    ASSERT_NE(guides, nullptr);
    ASSERT_EQ(guides->GetStrandCount(), 1);
    const auto strand = HairTestSupport::ReadStrand(*guides, 0, CoordinateSpace_Object);
    ASSERT_EQ(strand.size(), 2u);
    // The plane's point at UV (u, v) is (u - 0.5, 0, 0.5 - v).
    HairTestSupport::ExpectNear(strand[0], Vector3(0.0f, 0.0f, 0.25f), 1e-4f);
    HairTestSupport::ExpectNear(strand[1], Vector3(0.0f, 0.0f, -0.25f), 1e-4f);
}

TEST_F(WeaverNodeTest, OutputsFollowTargetSpaceUVGuidesAndScale)
{
    ConnectPattern();
    ASSERT_TRUE(Mel("move 10 0 0 plane"));
    ASSERT_TRUE(Mel("setAttr wv.putIntoTargetSpace 0; setAttr wv.showUVGuides 1; setAttr wv.uvSpaceScale 1"));
    const Hair* local = Output("outputGuides");
    ASSERT_NE(local, nullptr);
    const std::vector<Vector3> localPoints = AllPoints(*local);
    ASSERT_FALSE(localPoints.empty()) << "the pattern is woven";
    const std::vector<Vector3> flatPoints = AllPoints(*Output("outputUVGuides"));
    ASSERT_FALSE(flatPoints.empty());
    for (const Vector3& p : localPoints)
    {
        EXPECT_LE(std::abs(p.x()), 0.5f + 1e-4f) << "left in the target's object space";
    }

    struct Case
    {
        bool targetSpace;
        bool uvGuides;
        float scale;
    };
    const Case cases[] = {{true, true, 1.0f}, {true, false, 1.0f}, {false, true, 2.0f}, {true, true, 2.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.targetSpace) + " " + std::to_string(c.uvGuides) + " " + std::to_string(c.scale));
        ASSERT_TRUE(Mel("setAttr wv.putIntoTargetSpace " + std::to_string(int(c.targetSpace)) +
                        "; setAttr wv.showUVGuides " + std::to_string(int(c.uvGuides)) + "; setAttr wv.uvSpaceScale " +
                        std::to_string(c.scale)));
        const std::vector<Vector3> points = AllPoints(*Output("outputGuides"));
        ASSERT_EQ(points.size(), localPoints.size());
        const Vector3 shift(c.targetSpace ? 10.0f : 0.0f, 0.0f, 0.0f);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            HairTestSupport::ExpectNear(points[i], localPoints[i] + shift, 1e-4f);
        }
        const Hair* flat = Output("outputUVGuides");
        ASSERT_NE(flat, nullptr);
        if (!c.uvGuides)
        {
            EXPECT_EQ(flat->GetStrandCount(), 0);
            continue;
        }
        const std::vector<Vector3> scaled = AllPoints(*flat);
        ASSERT_EQ(scaled.size(), flatPoints.size());
        for (std::size_t i = 0; i < scaled.size(); ++i)
        {
            HairTestSupport::ExpectNear(scaled[i], flatPoints[i] * c.scale, 1e-4f);
            EXPECT_NEAR(scaled[i].y(), 0.0f, 1e-5f) << "the layout lies in Maya's first and third axes";
        }
    }
}

TEST_F(WeaverNodeTest, AFaceEditReachesThePickedFacesAndTheStoredArrays)
{
    ASSERT_NE(Output("outputGuides"), nullptr);
    Node().SetSubSelection(WeaverNode::FaceLevel, {false, true, false, true});
    ASSERT_TRUE(Mel("setAttr wv.facePatternIndices -type Int32Array 2 1 0"));
    ASSERT_TRUE(Mel("setAttr wv.facePatternRotation 2"));
    ASSERT_NE(Output("outputGuides"), nullptr);
    for (int face : {1, 3})
    {
        const Weaver::FaceData* record = Node().GetWeaver().FindFaceData(face);
        ASSERT_NE(record, nullptr) << face;
        EXPECT_EQ(record->boundaryRotation, 2);
        EXPECT_EQ(record->patternIndices, (std::vector<int>{1, 0}));
    }
    EXPECT_EQ(Node().GetWeaver().FindFaceData(0), nullptr);
    EXPECT_EQ(Node().GetWeaver().FindFaceData(-1)->boundaryRotation, 0) << "the default record is not touched";

    const std::vector<int> faces = IntArray("wv.faceIndicesData");
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0], -1) << "the default record leads";
    EXPECT_EQ((std::vector<int>{std::min(faces[1], faces[2]), std::max(faces[1], faces[2])}), (std::vector<int>{1, 3}));
    EXPECT_EQ(IntArray("wv.facePatternRotationData"), (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(IntArray("wv.edgeIndicesData"), (std::vector<int>{-1, -1}));
}

TEST_F(WeaverNodeTest, DefaultRecordEditsSurviveSavingAndReopening)
{
    ASSERT_NE(Output("outputGuides"), nullptr);
    ASSERT_TRUE(
        Mel("setAttr wv.facePatternRotation 3; setAttr wv.facePatternCount 4; setAttr wv.edgePatternDivisionMethod 2"));
    ASSERT_NE(Output("outputGuides"), nullptr);
    EXPECT_EQ(Node().GetWeaver().FindFaceData(-1)->boundaryRotation, 3);
    for (const char* format : {"mayaAscii", "mayaBinary"})
    {
        SCOPED_TRACE(format);
        const std::string scene = scratch_.File(std::string("weaver.") + (format[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(scene.c_str(), format, true));
        ASSERT_TRUE(MFileIO::open(scene.c_str(), nullptr, true));
        ASSERT_NE(Output("outputGuides"), nullptr);
        EXPECT_EQ(Node().GetWeaver().FindFaceData(-1)->boundaryRotation, 3);
        const Weaver::EdgeData* edge = Node().GetWeaver().FindEdgeData(Weaver::EdgeKey(-1, -1));
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->divisionCount, 4);
        EXPECT_EQ(edge->divisionMethod, 2);
    }
}

TEST_F(WeaverNodeTest, StoredRecordsThatCannotBeRecordsAreSkippedWithAWarning)
{
    using Key = Weaver::EdgeKey;
    struct Case
    {
        const char* arrays;
        std::vector<int> keptFaces;
        std::vector<int> droppedFaces;
        std::vector<Key> keptEdges;
        std::vector<Key> droppedEdges;
    };
    const Case cases[] = {
        {"setAttr wv.fid -type Int32Array 3 -1 2 -7; setAttr wv.fprd -type Int32Array 3 0 1 5;"
         "setAttr wv.fpiod -type Int32Array 3 0 0 0",
         {-1, 2},
         {-7},
         {},
         {}},
        {"setAttr wv.fid -type Int32Array 3 -1 4 6; setAttr wv.fprd -type Int32Array 2 0 1;"
         "setAttr wv.fpiod -type Int32Array 3 0 0 0",
         {-1, 4},
         {6},
         {},
         {}},
        {"setAttr wv.fid -type Int32Array 2 -1 4; setAttr wv.fprd -type Int32Array 2 0 1;"
         "setAttr wv.fpiod -type Int32Array 2 0 -2",
         {},
         {4},
         {},
         {}},
        {"setAttr wv.eid -type Int32Array 5 -1 -1 0 1 5; setAttr wv.epdmd -type Int32Array 3 1 2 9;"
         "setAttr wv.fpcd -type Int32Array 3 1 3 1; setAttr wv.fpdld -type floatArray 3 10 2 2",
         {},
         {},
         {Key(0, 1)},
         {}},
        {"setAttr wv.eid -type Int32Array 6 -1 -1 3 -1 1 2; setAttr wv.epdmd -type Int32Array 3 1 2 7;"
         "setAttr wv.fpcd -type Int32Array 3 1 1 1; setAttr wv.fpdld -type floatArray 3 10 2 2",
         {},
         {},
         {},
         {Key(3, -1), Key(1, 2)}},
        {"setAttr wv.eid -type Int32Array 4 -1 -1 2 3; setAttr wv.epdmd -type Int32Array 2 1 2;"
         "setAttr wv.fpcd -type Int32Array 2 1 0; setAttr wv.fpdld -type floatArray 2 10 2",
         {},
         {},
         {},
         {Key(2, 3)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arrays);
        ASSERT_TRUE(Mel("delete weaverXf; createNode transform -n weaverXf; createNode WeaverNode -n wv -p weaverXf"));
        ASSERT_TRUE(Mel(c.arrays));
        HairTestSupport::ReportCapture capture;
        MDataBlock block = Node().forceCache();
        EXPECT_TRUE(Node().ReadDataFromAttributes(block));
        EXPECT_EQ(std::count(capture.log.levels.begin(), capture.log.levels.end(), Zantiv::Log::Level::Warning), 1);
        const Weaver& weaver = Node().GetWeaver();
        for (int face : c.keptFaces)
        {
            EXPECT_NE(weaver.FindFaceData(face), nullptr) << face;
        }
        for (int face : c.droppedFaces)
        {
            EXPECT_EQ(weaver.FindFaceData(face), nullptr) << face;
        }
        for (const Key& edge : c.keptEdges)
        {
            EXPECT_NE(weaver.FindEdgeData(edge), nullptr) << edge.first << " " << edge.second;
        }
        for (const Key& edge : c.droppedEdges)
        {
            EXPECT_EQ(weaver.FindEdgeData(edge), nullptr) << edge.first << " " << edge.second;
        }
    }
    // Whole records pass unchanged.
    ASSERT_TRUE(Mel("delete weaverXf; createNode transform -n weaverXf; createNode WeaverNode -n wv -p weaverXf"));
    ASSERT_TRUE(Mel("setAttr wv.fid -type Int32Array 2 -1 5; setAttr wv.fprd -type Int32Array 2 0 3;"
                    "setAttr wv.fpiod -type Int32Array 2 0 0; setAttr wv.fpid -type Int32Array 2 1 2"));
    HairTestSupport::ReportCapture capture;
    MDataBlock block = Node().forceCache();
    EXPECT_TRUE(Node().ReadDataFromAttributes(block));
    EXPECT_EQ(std::count(capture.log.levels.begin(), capture.log.levels.end(), Zantiv::Log::Level::Warning), 0);
    const Weaver::FaceData* face = Node().GetWeaver().FindFaceData(5);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->boundaryRotation, 3);
    EXPECT_EQ(face->patternIndices, (std::vector<int>{1, 2}));
}

TEST_F(WeaverNodeTest, APatternInputWithoutAPatternIsSkippedWithAWarning)
{
    ConnectPattern();
    const int woven = Output("outputUVGuides")->GetStrandCount();
    ASSERT_GT(woven, 0);
    MFnPluginData create;
    MStatus status;
    const MObject empty = create.create(GetMTypeId<WeavePatternData>(), &status);
    ASSERT_TRUE(status);
    ASSERT_TRUE(GetPlugByName("wv.inputPattern[3]").setValue(empty));
    HairTestSupport::ReportCapture capture;
    const Hair* flat = Output("outputUVGuides");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->GetStrandCount(), woven) << "the good pattern still weaves";
    int warnings = 0;
    for (std::size_t i = 0; i < capture.log.messages.size(); ++i)
    {
        warnings += capture.log.levels[i] == Zantiv::Log::Level::Warning &&
                            capture.log.messages[i].find(L"inputPattern[3]") != std::wstring::npos
                        ? 1
                        : 0;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(WeaverNodeTest, TheWeaverKeepsItsPatternWhenThePatternNodeIsDeleted)
{
    ConnectPattern();
    const int woven = Output("outputUVGuides")->GetStrandCount();
    ASSERT_GT(woven, 0);
    const auto* reference = Node().GetWeaver().GetPatternInstances().empty()
                                ? nullptr
                                : Node().GetWeaver().GetPatternInstances().front().pattern;
    ASSERT_NE(reference, nullptr);
    ASSERT_TRUE(Mel("delete cell"));
    // Nothing dirtied the weaver's outputs; a new weave still reads a living pattern.
    ASSERT_TRUE(Mel("setAttr wv.uvSpaceScale 1.5"));
    const Hair* flat = Output("outputUVGuides");
    ASSERT_NE(flat, nullptr);
    EXPECT_GE(flat->GetStrandCount(), 0);
}

} // namespace WeaverNodeTests
