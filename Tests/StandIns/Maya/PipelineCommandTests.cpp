// The commands pipeline scripts reach for first: primitives with query and edit, placing transforms (move,
// rotate, scale, xform, makeIdentity), building hierarchies (group, duplicate), asking about history, types,
// attributes and components, and per-plug channel states.
#include <maya/MFileIO.h>
#include <maya/MFnMesh.h>

#include "MayaTestSupport.h"

using namespace MayaTest;

namespace PipelineCommandTests
{

class MayaPipelineCommands : public SceneTest
{
};

int Vertices(const std::string& shape)
{
    return MFnMesh(Node(shape)).numVertices();
}

TEST_F(MayaPipelineCommands, PrimitivesAnswerQueriesAndTakeEdits)
{
    ExpectMelResults({
        {"polyCube -n box -w 2 -h 3 -d 4 -sx 2", "{box, polyCube1}"},
        {"polyCube -q -w polyCube1", "2"},
        {"polyCube -q -sx box", "2"}, // the object stands for its creator
        {"polySphere -q -r polySphere1", "error"},
        {"polyCube -e -sy 3 box; polyCube -q -sy polyCube1", "3"},
        {"xform -q -ws -bb box", "{-1, -1.5, -2, 1, 1.5, 2}"},
    });
    // 2 x 3 x 1 divisions: a lattice of 3 x 4 x 2 points, all on the surface.
    EXPECT_EQ(Vertices("boxShape"), 24);
    EXPECT_EQ(MFnMesh(Node("boxShape")).numPolygons(), 2 * (2 * 3 + 3 * 1 + 2 * 1));
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(MelResult("polyCube -q -sy polyCube1"), "1");
    // The other primitives, by their creator or their object; an edit changes the geometry.
    ExpectMelResults({
        {"polySphere -n ball -r 2 -sx 6 -sy 4", "{ball, polySphere1}"},
        {"polySphere -q -r ball", "2"},
        {"polySphere -q -sx polySphere1", "6"},
        {"polySphere -e -r 3 polySphere1; xform -q -ws -bb ball", "{-3, -3, -2.59808, 3, 3, 2.59808}"},
        {"polyPlane -n sheet -w 4 -h 2 -sx 3", "{sheet, polyPlane1}"},
        {"polyPlane -q -h sheet", "2"},
        {"polyPlane -e -w 6 sheet; xform -q -ws -bb sheet", "{-3, 0, -1, 3, 0, 1}"},
        {"polyPlane -q -w ball", "error"},
        {"undo; polyPlane -q -w polyPlane1", "4"},
    });
}

TEST_F(MayaPipelineCommands, TransformsMoveRotateAndScale)
{
    ASSERT_TRUE(Mel("polyCube -n box; createNode transform -n holder; setAttr holder.t 0 10 0; parent -r box holder"));
    ExpectMelResults({
        {"move 1 2 3 box; getAttr box.t", "{1, -8, 3}"}, // absolute moves place the pivot in the world
        {"xform -q -ws -t box", "{1, 2, 3}"},
        {"move -r 1 0 0 box; xform -q -ws -t box", "{2, 2, 3}"},
        {"move -y 5 box; xform -q -ws -t box", "{2, 5, 3}"},
        {"move -r -ls 0 1 0 box; getAttr box.t", "{2, -4, 3}"},
        {"rotate 0 90 0 box; getAttr box.r", "{0, 90, 0}"},
        {"rotate -r 0 45 0 box; getAttr box.ry", "135"},
        {"scale 2 2 2 box; scale -r 1 0.5 1 box; getAttr box.s", "{2, 1, 2}"},
        {"xform -ws -t 0 0 0 box; getAttr box.t", "{0, -10, 0}"},
        {"xform -t 1 1 1 -r box; getAttr box.t", "{1, -9, 1}"},
        {"xform -q -rp box", "{0, 0, 0}"},
        {"xform -q -ro box", "{0, 135, 0}"},
        {"xform -q -s box", "{2, 1, 2}"},
    });
    ASSERT_TRUE(Mel("undo; undo"));
    ExpectMelResults({{"getAttr box.t", "{2, -4, 3}"}});
}

TEST_F(MayaPipelineCommands, FreezingMovesTransformsIntoTheGeometry)
{
    ASSERT_TRUE(Mel("polyCube -n box; curve -d 1 -p 0 0 0 -p 1 0 0 -n line; group -n g box line;"
                    "move -r 5 0 0 g; scale 2 2 2 box; move -r 0 0 1 line"));
    std::string before = MelResult("xform -q -ws -bb box") + MelResult("xform -q -ws -bb line");
    ASSERT_TRUE(Mel("makeIdentity -apply true g"));
    ExpectMelResults({{"getAttr g.t", "{0, 0, 0}"}, {"getAttr box.s", "{1, 1, 1}"}, {"getAttr line.t", "{0, 0, 0}"}});
    EXPECT_EQ(MelResult("xform -q -ws -bb box") + MelResult("xform -q -ws -bb line"), before);
    // The cube has history: a transformGeometry node carries the freeze.
    ExpectMelResults({{"listHistory -pdo 1 box", "{transformGeometry1, polyCube1}"}});
    ASSERT_TRUE(Mel("undo"));
    ExpectMelResults({{"getAttr g.t", "{5, 0, 0}"}, {"ls -type transformGeometry", "{}"}});
    EXPECT_EQ(MelResult("xform -q -ws -bb box") + MelResult("xform -q -ws -bb line"), before);
    // Without -apply the channels are reset and the objects move.
    ASSERT_TRUE(Mel("makeIdentity -t 1 g"));
    ExpectMelResults({{"getAttr g.t", "{0, 0, 0}"}, {"xform -q -ws -bb line", "{0, 0, 1, 1, 0, 1}"}});
}

TEST_F(MayaPipelineCommands, GroupAndDuplicate)
{
    ASSERT_TRUE(Mel("polyCube -n box; move 3 0 0 box; addAttr -ln tag -dt \"string\" box;"
                    "setAttr box.tag -type \"string\" \"hero\""));
    ExpectMelResults({
        {"group -n g box", "g"},
        {"listRelatives -p box", "{g}"},
        {"xform -q -ws -t box", "{3, 0, 0}"},
        {"ls -sl", "{g}"},
        {"group -em -n empty", "empty"},
        {"listRelatives -c empty", "{}"},
        {"duplicate box", "{box1}"},
        {"listRelatives -s box1", "{boxShape1}"},
        {"listRelatives -p box1", "{g}"},
        {"getAttr box1.tag", "hero"},
        {"xform -q -ws -t box1", "{3, 0, 0}"},
        {"listHistory -pdo 1 box1", "{}"}, // no history without -ic
        {"sets -q initialShadingGroup", "{boxShape, boxShape1}"},
        {"duplicate -n copy -rr g", "{copy}"},
        // The copies below the group's copy keep their names, unique among their siblings.
        {"listRelatives -ad copy", "{copy|box, copy|box|boxShape, copy|box1, copy|box1|boxShape1}"},
        {"duplicate box", "error"},
        {"duplicate -ic g|box; listConnections box2Shape.inMesh", "error"},
        {"listConnections boxShape2.inMesh", "{polyCube1}"},
    });
    EXPECT_EQ(Vertices("g|box1|boxShape1"), 8);
    EXPECT_EQ(Vertices("copy|box|boxShape"), 8);
    ASSERT_TRUE(Mel("undo; undo"));
    ExpectMelResults({{"objExists copy", "0"}, {"objExists box2", "0"}});
}

TEST_F(MayaPipelineCommands, DuplicateWithUpstreamNodesCopiesTheHistory)
{
    ASSERT_TRUE(Mel("polyCube -n box; createNode transform -n driver; setAttr driver.tx 1;"
                    "connectAttr driver.tx polyCube1.w"));
    ExpectMelResults({
        {"duplicate -un box", "{box1}"},
        {"listHistory -pdo 1 box1", "{polyCube2}"},
        {"listConnections -s 1 -d 0 polyCube2", "{driver}"}, // DAG nodes upstream are connected, not copied
        {"setAttr driver.tx 2; xform -q -ws -bb box1", "{-1, -0.5, -0.5, 1, 0.5, 0.5}"},
        {"setAttr polyCube2.h 4; xform -q -ws -bb box1", "{-1, -2, -0.5, 1, 2, 0.5}"},
        {"xform -q -ws -bb box", "{-1, -0.5, -0.5, 1, 0.5, 0.5}"},
        {"sets -q initialShadingGroup", "{boxShape, boxShape1}"},
        {"undo; undo; undo; ls -type polyCube", "{polyCube1}"},
    });
}

TEST_F(MayaPipelineCommands, HistoryTypesAndComponentQueries)
{
    ASSERT_TRUE(Mel("polyCube -n box"));
    ExpectMelResults({
        {"listHistory box", "{boxShape, polyCube1}"},
        {"listHistory -pdo 1 box", "{polyCube1}"},
        {"listHistory -f 1 polyCube1", "{polyCube1, boxShape}"},
        {"objectType box", "transform"},
        {"objectType boxShape", "mesh"},
        {"objectType -isType mesh boxShape", "1"},
        {"objectType -isType shape boxShape", "0"},
        {"objectType -isAType shape boxShape", "1"},
        {"ls -fl box.vtx[2:4]", "{box.vtx[2], box.vtx[3], box.vtx[4]}"},
        {"ls box.vtx[2:4]", "{box.vtx[2:4]}"},
    });
}

TEST_F(MayaPipelineCommands, ChannelStatesPerPlug)
{
    ASSERT_TRUE(Mel("createNode transform -n t; createNode transform -n other"));
    ExpectMelResults({
        {"getAttr -k t.tx", "1"},
        {"setAttr -e -keyable false t.tx; getAttr -k t.tx", "0"},
        {"getAttr -k other.tx", "1"}, // the attribute itself is unchanged
        {"setAttr -e -channelBox true t.tx; getAttr -cb t.tx", "1"},
        {"setAttr -e -lock true t.ty; getAttr -l t.ty", "1"},
        {"setAttr t.ty 3", "error"},
        {"listAttr -k t", "{visibility, translateY, translateZ, rotateX, rotateY, rotateZ, scaleX, scaleY, scaleZ}"},
        {"listAttr -cb t", "{translateX}"},
        {"listAttr -l t", "{translateY}"},
        {"listAttr -st \"rotate?\" t", "{rotateX, rotateY, rotateZ}"},
    });
    ASSERT_TRUE(Mel("undo; undo; undo"));
    ExpectMelResults({{"getAttr -k t.tx", "1"}, {"getAttr -cb t.tx", "0"}, {"getAttr -l t.ty", "0"}});
    // getAttr -time reads a value at another frame.
    ASSERT_TRUE(Mel("createNode transform -n driven; connectAttr time1.outTime driven.tx; currentTime 1"));
    ExpectMelResults({{"getAttr -time 10 driven.tx", "10"}, {"currentTime -q", "1"}, {"getAttr driven.tx", "1"}});
}

TEST_F(MayaPipelineCommands, ChannelStatesSurviveSceneFiles)
{
    // States against the attribute's own flags, on their own and with a value or a lock, on a child of a compound
    // and on a dynamic attribute.
    ASSERT_TRUE(Mel("createNode transform -n t; addAttr -ln extra -at double t;"
                    "setAttr -e -k false t.tx; setAttr -e -cb true t.tx; setAttr -e -k true t.extra;"
                    "setAttr -e -l true -k false t.ry; setAttr -e -cb true t.ry; setAttr t.sz 2;"
                    "setAttr -e -k false t.sz; setAttr -e -k false t.v"));
    const std::vector<MelCase> states = {
        {"getAttr -k t.tx", "0"}, {"getAttr -cb t.tx", "1"}, {"getAttr -k t.extra", "1"}, {"getAttr -l t.ry", "1"},
        {"getAttr -k t.ry", "0"}, {"getAttr -cb t.ry", "1"}, {"getAttr t.sz", "2"},       {"getAttr -k t.sz", "0"},
        {"getAttr -k t.v", "0"},  {"getAttr -k t.ty", "1"},  {"getAttr -cb t.ty", "0"},   {"getAttr -k t.sx", "1"},
    };
    ExpectMelResults(states);
    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        SCOPED_TRACE(type);
        std::string path = OutputPath(std::string("channel_states.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(MString(path.c_str()), type));
        ASSERT_TRUE(MFileIO::newFile(true));
        ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
        ExpectMelResults(states);
    }
    const std::string text = ReadFile(OutputPath("channel_states.ma"));
    for (const char* part :
         {"\tsetAttr -k off -cb on \".t.tx\";\n", "\tsetAttr -k on \".extra\";\n", "\tsetAttr -k off \".v\";\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST_F(MayaPipelineCommands, LockedNodesCannotBeDeletedRenamedOrParented)
{
    ASSERT_TRUE(Mel("createNode transform -n a; createNode transform -n b; polyCube -n box"));
    ExpectMelResults({
        {"lockNode a; lockNode -q a b", "{1, 0}"},
        {"delete a", "error"},
        {"rename a c", "error"},
        {"parent a b", "error"},
        {"setAttr a.tx 2; getAttr a.tx", "2"}, // values still change
        {"lockNode box.vtx[0]", "error"},
        {"lockNode -ic box.vtx[0] b; lockNode -q b", "{1}"},
        {"undo; lockNode -q b", "{0}"},
        {"select -r a; lockNode -l 0; lockNode -q a", "{0}"},
        {"undo; lockNode -q a", "{1}"},
    });
    // Scene files keep the lock, in both forms.
    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        std::string path = OutputPath(std::string("locked_node.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(MString(path.c_str()), type));
        ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
        ExpectMelResults({{"lockNode -q a b", "{1, 0}"}, {"lockNode -q persp", "{1}"}});
    }
}

TEST_F(MayaPipelineCommands, NameLocksAndUnpublishedLocks)
{
    ASSERT_TRUE(Mel("createNode transform -n a; createNode transform -n b; createNode transform -n c"));
    ExpectMelResults({
        {"lockNode -ln 1 a; lockNode -q -ln a b", "{1, 0}"},
        {"lockNode -q a", "{0}"}, // only the name
        {"rename a x", "error"},
        {"setAttr a.tx 1; getAttr a.tx", "1"},
        {"parent a b; listRelatives -p a", "{b}"},
        {"lockNode -ln 0 a; rename a x", "x"},
        {"undo; undo; lockNode -q -ln a", "{1}"},
        {"lockNode -l 0 -lu 1 c; lockNode -q -lu c", "{1}"},
        {"lockNode -q c", "{0}"},
        {"setAttr c.tx 2", "error"},
        {"connectAttr a.tx c.ty", "error"},
        {"connectAttr c.tx a.ty", "error"},
        {"rename c d; rename d c", "c"}, // the name is not locked
        {"lockNode -lu 0 c; connectAttr c.tx a.ty; setAttr c.tx 2; getAttr a.ty", "2"},
        {"lockNode -lu 1 c; disconnectAttr c.tx a.ty", "error"},
        {"undo; lockNode -q -lu c", "{0}"},
        {"lockNode -lu 1 c", ""},
    });
    // Scene files keep the states, in both forms, and read connections of a node locked before them.
    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        std::string path = OutputPath(std::string("name_locks.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(MString(path.c_str()), type));
        ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
        ExpectMelResults({{"lockNode -q -ln a b c", "{1, 0, 0}"},
                          {"lockNode -q -lu a b c", "{0, 0, 1}"},
                          {"lockNode -q a b c", "{0, 0, 0}"},
                          {"listConnections -p 1 c.tx", "{a.translateY}"}});
    }
    EXPECT_NE(ReadFile(OutputPath("name_locks.ma")).find("lockNode -l 0 -lu 1 ;"), std::string::npos);
}

TEST_F(MayaPipelineCommands, DataStructureMemberTypesAndSourceFiles)
{
    const std::string file = OutputPath("structure_definition.txt");
    WriteFile(file, "name=fromFile:\n int32=id:\n float[3]=offset\n");
    ExpectMelResults({
        {"dataStructure -af \"" + file + "\"", "fromFile"},
        {"dataStructure -as \"name=fromString:string=label\"", "fromString"},
        {"dataStructure -q -lmn fromFile -dt", "{id, int32, offset, float[3]}"},
        {"dataStructure -q -lmn fromString", "{label}"},
        {"dataStructure -q -n fromFile -af", file},
        {"dataStructure -q -n fromString -af", ""},
        {"dataStructure -q -n missing -af", "error"},
        // A copy made from a string leaves the file as it was; removal forgets it, undo brings it back.
        {"dataStructure -as \"name=fromFile:int32=id:float[3]=offset\"; dataStructure -q -n fromFile -af", file},
        {"dataStructure -rem -n fromFile; dataStructure -as \"name=fromFile:int32=id\"; "
         "dataStructure -q -n fromFile -af",
         ""},
        {"undo; undo; dataStructure -q -n fromFile -af", file},
    });
}

TEST_F(MayaPipelineCommands, DataStructuresAreMadeQueriedAndRemoved)
{
    ExpectMelResults({
        {"dataStructure -fmt \"raw\" -as \"name=idStructure:int32=ID\"", "idStructure"},
        {"dataStructure -as \"name=notes:string=text:float[3]=offset\"", "notes"},
        {"dataStructure -q", "{idStructure, notes}"},
        {"dataStructure -q -lmn notes", "{text, offset}"},
        {"dataStructure -q -n notes -as", "name=notes:string=text:float[3]=offset"},
        {"dataStructure -q -fmt", "{raw}"},
        {"dataStructure -as \"name=idStructure:int32=ID\"; dataStructure -q", "{idStructure, notes}"}, // a copy
        {"dataStructure -as \"name=idStructure:float=ID\"", "error"}, // another under a name taken
        {"dataStructure -as \"name=bad:vector=v\"", "error"},
        {"dataStructure -as \"name=bad:int32\"", "error"},
        {"dataStructure -as \"name=bad:int32=a:float=a\"", "error"},
        {"dataStructure -as \"int32=a\"", "error"},
        {"dataStructure -fmt \"xml\" -as \"name=x:int32=a\"", "error"},
        {"dataStructure -rem -n notes; dataStructure -q", "{idStructure}"},
        {"undo; dataStructure -q", "{idStructure, notes}"},
        {"dataStructure -ra; dataStructure -q", "{}"},
        {"undo; dataStructure -q", "{idStructure, notes}"},
    });
    // Scene files keep them, in both forms; a new scene has none.
    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        std::string path = OutputPath(std::string("data_structures.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(MString(path.c_str()), type));
        ASSERT_TRUE(MFileIO::newFile(true));
        ExpectMelResults({{"dataStructure -q", "{}"}});
        ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
        ExpectMelResults({{"dataStructure -q -n notes -as", "name=notes:string=text:float[3]=offset"}});
    }
}

} // namespace PipelineCommandTests
