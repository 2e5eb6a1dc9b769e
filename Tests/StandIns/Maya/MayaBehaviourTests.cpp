// Results that once differed from Maya's and now match them: history commands, reparenting and renaming, the
// nodes of a new scene, and MEL's reading and reporting of statements.
#include <cmath>
#include <vector>

#include <maya/MDagPath.h>
#include <maya/MFnMesh.h>
#include <maya/MMatrix.h>

#include "MayaTestSupport.h"

using namespace MayaTest;

namespace MayaBehaviourTests
{

class MayaBehaviour : public SceneTest
{
};

int VertexCount(const std::string& shape)
{
    MFnMesh mesh(Node(shape));
    return mesh.numVertices();
}

MMatrix WorldMatrix(const std::string& name)
{
    MSelectionList list;
    MDagPath path;
    list.add(MString(name.c_str()));
    list.getDagPath(0, path);
    return path.inclusiveMatrix();
}

TEST_F(MayaBehaviour, HistoryCommandsKeepTheGeometry)
{
    // delete -ch deletes the object's history, not the object; the mesh keeps its geometry.
    ASSERT_TRUE(Mel("polySphere -n ball -sx 8 -sy 6"));
    EXPECT_EQ(VertexCount("ballShape"), 8 * 5 + 2);
    ASSERT_TRUE(Mel("delete -ch ball"));
    ExpectMelResults({{"objExists ball", "1"}, {"objExists polySphere1", "0"}, {"ls -type polySphere", "{}"}});
    EXPECT_EQ(VertexCount("ballShape"), 42);
    ASSERT_TRUE(Mel("undo"));
    ExpectMelResults({{"objExists polySphere1", "1"}, {"listConnections ballShape.inMesh", "{polySphere1}"}});
    // Without construction history no creator node is made; the command names only the transform.
    ExpectMelResults({{"polySphere -ch 0 -n plain -sx 6 -sy 4", "{plain}"}, {"ls -type polySphere", "{polySphere1}"}});
    EXPECT_EQ(VertexCount("plainShape"), 6 * 3 + 2);
    // A mesh whose input is disconnected keeps the geometry it last received.
    ASSERT_TRUE(Mel("polyPlane -n sheet -sx 2 -sy 2; disconnectAttr polyPlane1.output sheetShape.inMesh"));
    EXPECT_EQ(VertexCount("sheetShape"), 9);
}

TEST_F(MayaBehaviour, ParentKeepsTheWorldPositionUnlessRelative)
{
    ASSERT_TRUE(Mel("createNode transform -n holder; setAttr holder.t 5 0 0; setAttr holder.ry 90;"
                    "setAttr holder.s 2 2 2;"
                    "createNode transform -n item; setAttr item.t 1 2 3;"));
    MMatrix before = WorldMatrix("item");
    ASSERT_TRUE(Mel("parent item holder"));
    EXPECT_TRUE(WorldMatrix("item").isEquivalent(before, 1e-9));
    EXPECT_NEAR(MelDouble("getAttr item.sx"), 0.5, 1e-12);
    EXPECT_NEAR(MelDouble("getAttr item.ry"), -90.0, 1e-9);
    ASSERT_TRUE(Mel("undo"));
    ExpectMelResults({{"getAttr item.t", "{1, 2, 3}"}, {"listRelatives -p item", "{}"}});
    // -relative keeps the local values and moves the object with its new parent.
    ASSERT_TRUE(Mel("parent -r item holder"));
    ExpectMelResults({{"getAttr item.t", "{1, 2, 3}"}});
    EXPECT_FALSE(WorldMatrix("item").isEquivalent(before, 1e-6));
    // Back to the world, where it stays.
    MMatrix underHolder = WorldMatrix("item");
    ASSERT_TRUE(Mel("parent -w item"));
    EXPECT_TRUE(WorldMatrix("item").isEquivalent(underHolder, 1e-9));
}

TEST_F(MayaBehaviour, RenamingATransformRenamesItsDerivedShape)
{
    ASSERT_TRUE(Mel("polySphere; polyPlane -n flat1; createNode transform -n t; createNode mesh -n keepMe -p t"));
    ExpectMelResults({
        {"rename pSphere1 ball", "ball"},
        {"listRelatives -s ball", "{ballShape}"},
        {"rename flat1 plate7", "plate7"},
        {"listRelatives -s plate7", "{plateShape7}"},
        {"rename t other", "other"},
        {"listRelatives -s other", "{keepMe}"}, // not named after the transform: kept
        {"rename -is ball globe", "globe"},
        {"listRelatives -s globe", "{ballShape}"},
    });
    ASSERT_TRUE(Mel("undo; undo; undo"));
    ExpectMelResults({{"listRelatives -s flat1", "{flatShape1}"}, {"objExists plate7", "0"}});
}

TEST_F(MayaBehaviour, ANewSceneHasTheStartupCamerasAndNodes)
{
    ExpectMelResults({
        {"ls -type camera", "{perspShape, topShape, frontShape, sideShape}"},
        {"getAttr persp.t", "{28, 21, 28}"},
        {"getAttr top.rx", "-90"},
        {"getAttr topShape.orthographic", "1"},
        {"getAttr perspShape.orthographic", "0"},
        {"getAttr perspShape.imageName", "persp"},
        {"listConnections defaultLayer.identification", "{layerManager}"},
        {"objExists lightLinker1", "1"},
        {"objExists defaultRenderLayer", "1"},
        {"objExists defaultRenderGlobals", "1"},
        {"objExists lambert1", "1"},
        {"nodeType initialShadingGroup", "shadingEngine"},
        {"delete persp", "error"},
        {"rename side left", "error"},
    });
}

TEST_F(MayaBehaviour, MelStatementsAreReadAndReportedAsMayaDoes)
{
    // Two print statements without ';' between them are a syntax error: nothing runs.
    messages.clear();
    EXPECT_FALSE(Mel("print \"a\" print \"b\";"));
    EXPECT_TRUE(hasError("Syntax error"));
    for (const auto& m : messages)
        EXPECT_NE(m.first, -1) << "printed: " << m.second;
    // An error raised by a script is shown once.
    messages.clear();
    EXPECT_FALSE(Mel("error \"broken\";"));
    EXPECT_EQ(errorCount(), 1);
    // An unterminated string is reported on the line it starts on.
    messages.clear();
    EXPECT_FALSE(Mel("int $a = 1;\nprint \"open;\nprint 2;\nprint 3;"));
    EXPECT_TRUE(hasError("line 2: unterminated string"));
    // A value of a compound type does not fit a single channel.
    ASSERT_TRUE(Mel("createNode transform -n t"));
    EXPECT_FALSE(Mel("setAttr -type double3 t.tx 1 2 3"));
    ExpectMelResults({{"getAttr t.t", "{0, 0, 0}"}});
}

TEST_F(MayaBehaviour, AShapeFedByAWorldOutputHoldsWorldGeometry)
{
    // A shape whose input is another shape's world output gets the geometry where it is in the world, follows moves
    // of the source's transform, and keeps the world geometry when disconnected.
    struct Case
    {
        const char* make;
        const char* connect;
        const char* point;
        const char* disconnect;
    };
    const std::vector<Case> cases = {
        {"polyCube -n src; createNode transform -n copy; createNode mesh -n copyShape -p copy;",
         "connectAttr srcShape.worldMesh[0] copyShape.inMesh;", "copyShape.vtx[0]",
         "disconnectAttr srcShape.worldMesh[0] copyShape.inMesh;"},
        {"curve -d 1 -p -0.5 -0.5 0.5 -p 1 1 1 -n src; createNode transform -n copy;"
         "createNode nurbsCurve -n copyShape -p copy;",
         "connectAttr srcShape.worldSpace[0] copyShape.create;", "copyShape.cv[0]",
         "disconnectAttr srcShape.worldSpace[0] copyShape.create;"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(MFileIO::newFile(true));
        ASSERT_TRUE(Mel(std::string(c.make) + "move -r 10 0 0 src;" + c.connect)) << c.make;
        const std::string query = std::string("xform -q -ws -t ") + c.point;
        ExpectMelResults({{query, "{9.5, -0.5, 0.5}"}});
        ASSERT_TRUE(Mel("move -r 0 5 0 src;"));
        ExpectMelResults({{query, "{9.5, 4.5, 0.5}"}});
        ASSERT_TRUE(Mel(c.disconnect));
        ASSERT_TRUE(Mel("move -r 0 5 0 src;"));
        ExpectMelResults({{query, "{9.5, 4.5, 0.5}"}});
    }
}

} // namespace MayaBehaviourTests
