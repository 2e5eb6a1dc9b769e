// Components in scripts: names of vertices, faces, edges and CVs listed as they exist on the shape, and moving,
// turning and scaling them (shapes with history keep the offsets in a polyTweak node); UVs moved in UV space
// (polyEditUV, move; a polyTweakUV node with history) and curve edit points moved with the curve through them.
#include <maya/MFileIO.h>
#include <maya/MFloatArray.h>
#include <maya/MFnMesh.h>
#include <maya/MIntArray.h>

#include "MayaTestSupport.h"

using namespace MayaTest;

namespace ComponentCommandTests
{

class MayaComponents : public SceneTest
{
};

TEST_F(MayaComponents, NamesListTheComponentsTheShapeHas)
{
    // A 2 x 2 plane: 9 vertices, 4 faces, 12 edges; a cubic curve of 5 CVs: 2 spans, 3 edit points.
    ASSERT_TRUE(Mel("polyPlane -sx 2 -sy 2 -n plane; curve -d 3 -p 0 0 0 -p 1 0 0 -p 2 0 0 -p 3 0 0 -p 4 0 0 -n crv"));
    ExpectMelResults({
        {"ls plane.vtx[*]", "{plane.vtx[0:8]}"},
        {"ls -fl plane.f[*]", "{plane.f[0], plane.f[1], plane.f[2], plane.f[3]}"},
        {"ls plane.e[*]", "{plane.e[0:11]}"},
        {"ls planeShape.vtx[0:2]", "{plane.vtx[0:2]}"}, // named after the transform
        {"ls plane.vtx[7:20]", "{plane.vtx[7:8]}"},     // cut to the vertices there are
        {"ls plane.vtx[20:30]", "{}"},                  // none of them exists
        {"ls -fl plane.vtx[2:3] plane.f[3]", "{plane.vtx[2], plane.vtx[3], plane.f[3]}"},
        {"select plane.vtx[*]; ls -sl", "{plane.vtx[0:8]}"},
        {"ls -fl crv.ep[*]", "{crv.ep[0], crv.ep[1], crv.ep[2]}"},
        {"ls crv.cv[*]", "{crv.cv[0:4]}"},
        {"select plane.vtx[20]", "error"},
    });
}

TEST_F(MayaComponents, MoveRotateAndScaleChangeThePoints)
{
    // A plane without history, its transform moved up and doubled: world = 2 * local + (0, 10, 0).
    ASSERT_TRUE(Mel("polyPlane -ch 0 -sx 1 -sy 1 -n p; setAttr p.ty 10; setAttr p.s 2 2 2"));
    ExpectMelResults({
        {"xform -q -ws -t p.vtx[0]", "{-1, 10, 1}"},
        {"xform -q -t p.vtx[0]", "{-0.5, 0, 0.5}"},
        {"move -r 0 1 0 p.vtx[0:1]; xform -q -ws -t p.vtx[0:2]", "{-1, 11, 1, 1, 11, 1, -1, 10, -1}"},
        {"move -r -os 0 1 0 p.vtx[0]; xform -q -ws -t p.vtx[0]", "{-1, 13, 1}"}, // object space: scaled
        {"move -y 5 p.vtx[*]; xform -q -ws -t p.vtx[*]", "{-1, 5, 1, 1, 5, 1, -1, 5, -1, 1, 5, -1}"},
        {"move 0 0 0 p.vtx[3]; xform -q -ws -t p.vtx[3]", "{0, 0, 0}"},
        {"undo; xform -q -ws -t p.vtx[3]", "{1, 5, -1}"},
        // Turned about the centre of the points, or about a pivot given.
        {"rotate 0 90 0 p.f[0]; xform -q -ws -t p.vtx[0:2]", "{1, 5, 1, 1, 5, -1, -1, 5, 1}"},
        {"rotate -p 1 5 1 0 0 90 p.vtx[2]; xform -q -ws -t p.vtx[2]", "{1, 3, 1}"},
        {"undo; scale 1 1 2 p.e[0]; xform -q -ws -t p.vtx[0:1]", "{1, 5, 2, 1, 5, -2}"},
        {"scale -r -p 0 5 0 0.5 0.5 0.5 p.vtx[0]; xform -q -ws -t p.vtx[0]", "{0.5, 5, 1}"},
        {"listHistory p", "{pShape}"},                                // the mesh's own geometry changed
        {"move -r 0 1 0 p.map[0]; polyEditUV -q p.map[0]", "{0, 1}"}, // UVs move in UV space
        {"rotate -p 0 0 0 0 90 0 p", "error"},                        // a pivot for whole objects is not taken
    });
    // Components and whole objects in one command.
    ASSERT_TRUE(Mel("createNode transform -n other; move -r 1 0 0 other p.vtx[0]"));
    ExpectMelResults({{"getAttr other.tx", "1"}, {"xform -q -ws -t p.vtx[0]", "{1.5, 5, 1}"}});
    // CVs of a curve.
    ASSERT_TRUE(Mel("curve -d 1 -p 0 0 0 -p 1 0 0 -n line; move -r 0 0 2 line.cv[1]"));
    ExpectMelResults({{"xform -q -ws -t line.cv[*]", "{0, 0, 0, 1, 0, 2}"}});
}

TEST_F(MayaComponents, XformEditsMoveThePoints)
{
    // World = 2 * local + (0, 10, 0); xform works in the shape's space unless -ws.
    ASSERT_TRUE(Mel("polyPlane -ch 0 -sx 1 -sy 1 -n p; setAttr p.ty 10; setAttr p.s 2 2 2"));
    ExpectMelResults({
        {"xform -t 1 2 3 p.vtx[0]; xform -q -t p.vtx[0]", "{1, 2, 3}"},
        {"xform -q -ws -t p.vtx[0]", "{2, 14, 6}"},
        {"xform -ws -t 0 0 0 p.vtx[0]; xform -q -t p.vtx[0]", "{0, -5, 0}"},
        {"xform -r -t 0 1 0 p.vtx[0:1]; xform -q -t p.vtx[0:1]", "{0, -4, 0, 0.5, 1, 0.5}"},
        {"xform -r -ws -t 0 2 0 p.vtx[1]; xform -q -t p.vtx[1]", "{0.5, 2, 0.5}"},
        {"undo; undo; undo; undo; xform -q -t p.vtx[0:1]", "{-0.5, 0, 0.5, 0.5, 0, 0.5}"},
        // Scaled and turned about the centre of the points.
        {"xform -s 2 1 1 p.vtx[0:1]; xform -q -t p.vtx[0:1]", "{-1, 0, 0.5, 1, 0, 0.5}"},
        {"undo; xform -ro 0 90 0 p.vtx[0] p.vtx[3]; xform -q -t p.vtx[0] p.vtx[3]", "{0.5, 0, 0.5, -0.5, 0, -0.5}"},
        {"xform -rp 0 0 0 p.vtx[0]", "error"},
        {"xform -t 0.5 0.25 0 p.map[0]; polyEditUV -q p.map[0]", "{0.5, 0.25}"},
    });
    // Components and whole objects in one command.
    ASSERT_TRUE(Mel("createNode transform -n other; xform -r -t 1 0 0 other p.vtx[3]"));
    ExpectMelResults({{"getAttr other.tx", "1"}, {"xform -q -t p.vtx[3]", "{0.5, 0, -0.5}"}});
}

TEST_F(MayaComponents, ACurveWithHistoryKeepsCvMovesInItsControlPoints)
{
    ASSERT_TRUE(Mel("curve -d 1 -p 0 0 0 -p 1 0 0 -n src; curve -d 1 -p 0 0 0 -p 1 0 0 -n dst"));
    const std::string source = MelStrings("listRelatives -s src").at(0);
    const std::string shape = MelStrings("listRelatives -s dst").at(0);
    ASSERT_TRUE(Mel("connectAttr " + source + ".local " + shape + ".create"));
    ExpectMelResults({
        {"move -r 0 0 2 dst.cv[1]; xform -q -t dst.cv[*]", "{0, 0, 0, 1, 0, 2}"},
        {"getAttr " + shape + ".cp[1]", "{0, 0, 2}"},
        // A change upstream keeps the offset on top.
        {"move -r 0 1 0 src.cv[1]; xform -q -t dst.cv[1]", "{1, 1, 2}"},
        {"undo; undo; xform -q -t dst.cv[1]", "{1, 0, 0}"},
        {"redo; xform -q -t dst.cv[1]", "{1, 0, 2}"},
    });
    std::string path = OutputPath("curve_tweaks.ma");
    ASSERT_TRUE(MFileIO::saveAs(MString(path.c_str()), "mayaAscii"));
    ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
    ExpectMelResults({
        {"xform -q -t dst.cv[1]", "{1, 0, 2}"},
        // Without its history the curve keeps what it showed, and later moves change it directly.
        {"disconnectAttr " + source + ".local " + shape + ".create; xform -q -t dst.cv[1]", "{1, 0, 2}"},
        {"move -r 0 0 1 dst.cv[1]; xform -q -t dst.cv[1]", "{1, 0, 3}"},
        {"duplicate -n copy dst; xform -q -t copy.cv[1]", "{1, 0, 3}"},
    });
}

TEST_F(MayaComponents, AMeshWithHistoryKeepsTheMoveInAPolyTweak)
{
    ASSERT_TRUE(Mel("polyPlane -sx 1 -sy 1 -n p; move -r 0 1 0 p.vtx[0:1]; move -r 0 2 0 p.vtx[1]"));
    ExpectMelResults({
        {"listHistory p", "{pShape, polyTweak1, polyPlane1}"}, // one node for both moves
        {"xform -q -t p.vtx[0:2]", "{-0.5, 1, 0.5, 0.5, 3, 0.5, -0.5, 0, -0.5}"},
        {"getAttr polyTweak1.tk[1]", "{0, 3, 0}"},
        // A change upstream keeps the tweaks on top.
        {"setAttr polyPlane1.w 3; xform -q -t p.vtx[0]", "{-1.5, 1, 0.5}"},
        {"undo; undo; xform -q -t p.vtx[1]", "{0.5, 1, 0.5}"},
        {"undo; ls -type polyTweak", "{}"},
        {"listConnections pShape.inMesh", "{polyPlane1}"},
        {"redo; xform -q -t p.vtx[1]", "{0.5, 1, 0.5}"},
    });
    // Saved and opened again, the tweaks are there.
    std::string path = OutputPath("component_tweaks.ma");
    ASSERT_TRUE(MFileIO::saveAs(MString(path.c_str()), "mayaAscii"));
    ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
    ExpectMelResults({{"xform -q -t p.vtx[0:2]", "{-0.5, 1, 0.5, 0.5, 1, 0.5, -0.5, 0, -0.5}"}});
    // A command that fails leaves nothing of what it did to the points.
    ASSERT_TRUE(Mel("polyPlane -sx 1 -sy 1 -n failing"));
    ExpectMelResults({{"rotate -p 0 0 0 0 90 0 failing.vtx[0] failing", "error"},
                      {"listHistory failing", "{failingShape, polyPlane2}"},
                      {"xform -q -t failing.vtx[0]", "{-0.5, 0, 0.5}"}});
}

TEST_F(MayaComponents, PolyEditUVMovesScalesAndTurnsUVs)
{
    // A plane with history: the UVs' offsets go to a polyTweakUV node before the mesh.
    ASSERT_TRUE(Mel("polyPlane -sx 1 -sy 1 -n p"));
    const std::vector<std::string> before = MelStrings("polyEditUV -q p.map[*]");
    ASSERT_EQ(before.size(), 8u);
    ExpectMelResults({
        {"polyEditUV -q p.map[0:1]", "{0, 0, 1, 0}"},
        {"polyEditUV -q -u p.map[1]", "{1}"},
        {"polyEditUV -u 0.25 -v 0.5 p.map[0]; polyEditUV -q p.map[0]", "{0.25, 0.5}"},
        {"polyEditUV -r 0 -u 0.125 p.map[1]; polyEditUV -q p.map[1]", "{0.125, 0}"}, // v kept
        {"polyEditUV -su 2 -sv 0.5 -pu 0.5 -pv 0.5 p.map[2]; polyEditUV -q p.map[2]", "{-0.5, 0.75}"},
        {"polyEditUV -a 90 -pu 0.5 -pv 0.5 p.map[3]; polyEditUV -q p.map[3]", "{0, 1}"},
        {"move -r 0.5 0.25 0 p.map[0]; polyEditUV -q p.map[0]", "{0.75, 0.75}"},
        {"listHistory p", "{pShape, polyTweakUV1, polyPlane1}"}, // one node for all the edits
        {"getAttr polyTweakUV1.uvtk[0]", "{0.75, 0.75}"},
        {"getAttr polyTweakUV1.uvs", "map1"},
        // Upstream changes keep the offsets on top.
        {"setAttr polyPlane1.w 3; polyEditUV -q p.map[0]", "{0.75, 0.75}"},
        {"undo; undo; polyEditUV -q p.map[0]", "{0.25, 0.5}"},
        {"undo; undo; undo; undo; ls -type polyTweakUV", "{}"},
        {"redo; polyEditUV -q p.map[0]", "{0.25, 0.5}"},
        // Only UVs, of sets the mesh has.
        {"polyEditUV -u 1 p.vtx[0]", "error"},
        {"polyEditUV -u 1 p", "error"},
        {"polyEditUV -uvs noSuchSet -u 1 p.map[0]", "error"},
    });
    std::string path = OutputPath("uv_tweaks.ma");
    ASSERT_TRUE(MFileIO::saveAs(MString(path.c_str()), "mayaAscii"));
    ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
    ExpectMelResults({{"polyEditUV -q p.map[0]", "{0.25, 0.5}"}});
    // Without history the mesh's own UVs change; a UV set other than the current one is named by -uvs.
    ASSERT_TRUE(Mel("polyPlane -ch 0 -sx 1 -sy 1 -n q"));
    MFnMesh mesh(Node("qShape"));
    MFloatArray u, v;
    MIntArray counts, ids;
    ASSERT_TRUE(mesh.getUVs(u, v) && mesh.getAssignedUVs(counts, ids));
    MString second = mesh.createUVSetWithName("second");
    ASSERT_TRUE(mesh.setUVs(u, v, &second) && mesh.assignUVs(counts, ids, &second));
    ExpectMelResults({
        {"polyEditUV -uvs second -u 0.5 q.map[0]; polyEditUV -uvs second -q q.map[0]", "{0.5, 0}"},
        {"polyEditUV -q q.map[0]", "{0, 0}"},
        {"listHistory q", "{qShape}"},
    });
}

TEST_F(MayaComponents, MovingEditPointsPutsTheCurveThroughThem)
{
    // A cubic curve of 2 spans: 3 edit points on the x axis. Moving one keeps the others where they were.
    ASSERT_TRUE(Mel("curve -d 3 -p 0 0 0 -p 1 0 0 -p 2 0 0 -p 3 0 0 -p 4 0 0 -n crv"));
    const std::string start = MelResult("xform -q -t crv.ep[*]");
    ExpectMelResults({
        {"move -r 0 1 0 crv.ep[1]; xform -q -t crv.ep[0] crv.ep[2]", "{0, 0, 0, 4, 0, 0}"},
        {"xform -q -t crv.ep[1]", "{2, 1, 0}"},
        {"move 4 2 0 crv.ep[2]; xform -q -t crv.ep[*]", "{0, 0, 0, 2, 1, 0, 4, 2, 0}"},
        {"undo; undo; xform -q -t crv.ep[*]", start},
        {"redo; xform -q -ws -t crv.ep[1]", "{2, 1, 0}"},
    });
    // A curve with history keeps the change in its control points.
    ASSERT_TRUE(Mel("curve -d 3 -p 0 0 0 -p 1 0 0 -p 2 0 0 -p 3 0 0 -p 4 0 0 -n src; "
                    "curve -d 3 -p 0 0 0 -p 1 0 0 -p 2 0 0 -p 3 0 0 -p 4 0 0 -n dst"));
    const std::string source = MelStrings("listRelatives -s src").at(0);
    const std::string shape = MelStrings("listRelatives -s dst").at(0);
    ASSERT_TRUE(Mel("connectAttr " + source + ".local " + shape + ".create"));
    ExpectMelResults({
        {"move -r 0 0 3 dst.ep[1]; xform -q -t dst.ep[*]", "{0, 0, 0, 2, 0, 3, 4, 0, 0}"},
        {"move -r 1 0 0 src.ep[0]; xform -q -t dst.ep[0] dst.ep[1]", "{1, 0, 0, 2, 0, 3}"},
    });
}

} // namespace ComponentCommandTests
