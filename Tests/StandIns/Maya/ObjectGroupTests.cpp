// Object groups: DAG nodes join sets through instObjGroups, groups of faces through their objectGroups with a
// component list, and MFnMesh gives the shading group of each face from them; scene files hold them as Maya writes.
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MIntArray.h>
#include <maya/MObjectArray.h>
#include <maya/MPxSurfaceShape.h>

#include "MayaTestSupport.h"

namespace ObjectGroupTests
{

using namespace MayaTest;

class MayaObjectGroups : public SceneTest
{
protected:
    /// The shading group names of the mesh's faces ("-" for a face without one).
    static std::vector<std::string> FaceShaders(const std::string& shape)
    {
        MObjectArray shaders;
        MIntArray indices;
        EXPECT_TRUE(MFnMesh(Node(shape)).getConnectedShaders(0, shaders, indices));
        std::vector<std::string> names;
        for (unsigned i = 0; i < indices.length(); ++i)
            names.push_back(
                indices[i] < 0 ? "-" : MFnDependencyNode(shaders[static_cast<unsigned>(indices[i])]).name().asChar());
        return names;
    }
};

TEST_F(MayaObjectGroups, SetsHoldInstancesAndGroupsOfFaces)
{
    ASSERT_TRUE(Mel("polyCube -n box; createNode shadingEngine -n redSG;"));
    const std::vector<std::string> grey(6, "initialShadingGroup");
    EXPECT_EQ(FaceShaders("boxShape"), grey) << "new geometry is in the initial shading group, as a whole";
    ExpectMelResults({{"listConnections -p 1 initialShadingGroup.dsm", "{boxShape.instObjGroups[0]}"},
                      {"sets -q initialShadingGroup", "{boxShape}"}});

    // Faces 1 and 2 go to another shading group through a group of components.
    ASSERT_TRUE(Mel("setAttr boxShape.iog.og[0].gid 7; setAttr boxShape.iog[0].og[0].gcl -type componentList 1 "
                    "\"f[1:2]\"; connectAttr boxShape.iog[0].og[0] redSG.dsm -na;"));
    const std::vector<std::string> mixed = {
        "initialShadingGroup", "redSG", "redSG", "initialShadingGroup", "initialShadingGroup", "initialShadingGroup"};
    EXPECT_EQ(FaceShaders("boxShape"), mixed);
    ExpectMelResults({{"getAttr boxShape.instObjGroups[0].objectGroups[0].objectGroupId", "7"},
                      {"listConnections -p 1 redSG.dsm", "{boxShape.instObjGroups[0].objectGroups[0]}"}});

    // Out of the initial shading group, the faces the groups do not name have none.
    ASSERT_TRUE(Mel("sets -rm initialShadingGroup boxShape;"));
    EXPECT_EQ(FaceShaders("boxShape"), (std::vector<std::string>{"-", "redSG", "redSG", "-", "-", "-"}));

    // Plug-in shapes name the same attributes.
    MPlug iog = Plug("boxShape.iog");
    EXPECT_TRUE(iog.attribute() == MPxSurfaceShape::instObjGroups);
    EXPECT_TRUE(Plug("boxShape.iog[0].og[0]").attribute() == MPxSurfaceShape::objectGroups);
    EXPECT_TRUE(Plug("boxShape.iog[0].og[0].gcl").attribute() == MPxSurfaceShape::objectGrpCompList);
}

TEST_F(MayaObjectGroups, ComponentListsReadMayasComponentNames)
{
    ASSERT_TRUE(Mel("polyCube -n box;"));
    struct Case
    {
        const char* value;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"2 \"f[0]\" \"f[3:4]\"", true},  {"1 \"f[*]\"", true},  {"1 \"f[4:2]\"", false}, {"1 \"q[0]\"", false},
        {"2 \"f[0]\" \"vtx[1]\"", false}, {"2 \"f[0]\"", false}, {"1 \"f[-1]\"", false},  {"1 \"f[1:x]\"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            static_cast<bool>(Mel(std::string("setAttr boxShape.iog[0].og[0].gcl -type componentList ") + c.value)),
            c.accepted)
            << c.value;
}

TEST_F(MayaObjectGroups, SceneFilesKeepTheGroupsInMayasForm)
{
    ASSERT_TRUE(Mel("polyCube -n box; createNode shadingEngine -n redSG; setAttr box.iog.og[2].gid 4;"
                    "setAttr boxShape.iog[0].og[0].gcl -type componentList 2 \"f[0]\" \"f[3:4]\";"
                    "connectAttr boxShape.iog[0].og[0] redSG.dsm -na;"));
    const std::vector<std::string> before = FaceShaders("boxShape");
    std::string path = OutputPath("object_groups.ma");
    ASSERT_TRUE(MFileIO::saveAs(MString(path.c_str()), "mayaAscii", true));
    std::string text = ReadFile(path);
    for (const char* part :
         {"setAttr \".iog[0].og[0].gcl\" -type \"componentList\" 2 \"f[0]\" \"f[3:4]\";",
          "setAttr \".iog[0].og[2].gid\" 4;", "connectAttr \"boxShape.iog.og[0]\" \"redSG.dsm\" -na;",
          "connectAttr \"boxShape.iog\" \":initialShadingGroup.dsm\" -na;"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        std::string file = OutputPath(std::string("object_groups.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(MString(file.c_str()), type, true));
        ASSERT_TRUE(MFileIO::open(MString(file.c_str()), nullptr, true)) << type;
        EXPECT_EQ(FaceShaders("boxShape"), before) << type;
        EXPECT_EQ(MelDouble("getAttr box.iog.og[2].gid"), 4.0) << type;
    }
}

TEST_F(MayaObjectGroups, SetsTakeComponentsAndForceElementMovesThemBetweenShadingGroups)
{
    ASSERT_TRUE(Mel("polyCube -n box; createNode shadingEngine -n redSG; createNode shadingEngine -n blueSG;"));
    const std::string init = "initialShadingGroup";
    ExpectMelResults({
        // Shading groups share a partition: -add refuses what another one holds.
        {"sets -add redSG box.f[1:2]", "error"},
        {"sets -add redSG box", "error"},
        // -forceElement takes the faces out of the other group; the rest of the cube stays there.
        {"sets -fe redSG box.f[1:2]; sets -q redSG", "{box.f[1:2]}"},
        {"sets -q initialShadingGroup", "{box.f[0], box.f[3:5]}"},
        {"listConnections -s 1 -d 0 -type groupId boxShape", "{groupId1, groupId2}"},
        // More faces join the group's list.
        {"sets -fe redSG box.f[3]; sets -q redSG", "{box.f[1:3]}"},
    });
    EXPECT_EQ(FaceShaders("boxShape"), (std::vector<std::string>{init, "redSG", "redSG", "redSG", init, init}));
    // Faces another group holds move out of it too.
    ASSERT_TRUE(Mel("sets -fe blueSG box.f[3:4]"));
    EXPECT_EQ(FaceShaders("boxShape"), (std::vector<std::string>{init, "redSG", "redSG", "blueSG", "blueSG", init}));
    // The whole object leaves every other shading group; undo puts the faces back.
    ASSERT_TRUE(Mel("sets -fe blueSG box"));
    EXPECT_EQ(FaceShaders("boxShape"), std::vector<std::string>(6, "blueSG"));
    ExpectMelResults(
        {{"sets -q redSG", "{}"}, {"sets -q initialShadingGroup", "{}"}, {"sets -q blueSG", "{boxShape}"}});
    ASSERT_TRUE(Mel("undo"));
    EXPECT_EQ(FaceShaders("boxShape"), (std::vector<std::string>{init, "redSG", "redSG", "blueSG", "blueSG", init}));
    const std::vector<std::string> before = FaceShaders("boxShape");
    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        std::string file = OutputPath(std::string("forced_faces.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(MString(file.c_str()), type, true));
        ASSERT_TRUE(MFileIO::open(MString(file.c_str()), nullptr, true)) << type;
        EXPECT_EQ(FaceShaders("boxShape"), before) << type;
    }

    // Sets outside a partition hold components and objects side by side.
    ExpectMelResults({
        {"sets -n picked box.f[0] box.vtx[2:3]; sets -q picked", "{box.f[0], box.vtx[2:3]}"},
        {"sets -add picked box.f[5]; sets -q picked", "{box.f[0], box.f[5], box.vtx[2:3]}"},
        {"sets -rm picked box.f[0] box.vtx[3]; sets -q picked", "{box.f[5], box.vtx[2]}"},
        {"sets -add picked boxShape; sets -q picked", "{boxShape}"}, // the whole shape supersedes its parts
        {"sets -rm picked box.f[0:4]; sets -q picked", "{box.f[5]}"},
        {"sets -q redSG", "{box.f[1:2]}"}, // other sets are left as they were
        {"sets -add picked box.f[9]", "error"},
    });
}

} // namespace ObjectGroupTests
