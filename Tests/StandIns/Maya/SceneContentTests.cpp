// What scenes hold as Maya's files state it: the shading-group links of component members (groupId messages to
// groupNodes, the member colour to the object group, the render partition), locators as shapes of their own, and
// select -all, which takes what delete may remove.
#include <maya/MFileIO.h>

#include "MayaTestSupport.h"

namespace SceneContentTests
{

using namespace MayaTest;

class MayaSceneContent : public SceneTest
{
};

TEST_F(MayaSceneContent, ShadingGroupLinksOfComponentMembersAllConnect)
{
    std::string path = OutputPath("shading_links.ma");
    WriteFile(path, "//Maya ASCII 2022 scene\n"
                    "createNode transform -n \"plane\";\n"
                    "createNode mesh -n \"planeShape\" -p \"plane\";\n"
                    "\tsetAttr \".iog[0].og[0].gcl\" -type \"componentList\" 1 \"f[0]\";\n"
                    "\tsetAttr -s 3 \".vt[0:2]\"  0 0 0 1 0 0 0 1 0;\n"
                    "\tsetAttr -s 3 \".ed[0:2]\"  0 1 0 1 2 0 2 0 0;\n"
                    "\tsetAttr -s 1 \".fc[0]\" -type \"polyFaces\" f 3 0 1 2;\n"
                    "createNode shadingEngine -n \"redSG\";\n"
                    "\tsetAttr \".ihi\" 0;\n"
                    "\tsetAttr \".ro\" yes;\n"
                    "createNode groupId -n \"groupId1\";\n"
                    "connectAttr \"groupId1.id\" \"planeShape.iog.og[0].gid\";\n"
                    "connectAttr \"redSG.mwc\" \"planeShape.iog.og[0].gco\";\n"
                    "connectAttr \"groupId1.msg\" \"redSG.gn\" -na;\n"
                    "connectAttr \"planeShape.iog.og[0]\" \"redSG.dsm\" -na;\n"
                    "connectAttr \"redSG.pa\" \":renderPartition.st\" -na;\n");
    auto expectLinks = [this](const std::string& where)
    {
        SCOPED_TRACE(where);
        EXPECT_EQ(errorCount(), 0);
        ExpectMelResults({
            {"listConnections -s 1 -d 0 redSG.gn", "{groupId1}"},
            {"listConnections -s 0 -d 1 redSG.mwc", "{planeShape}"},
            {"listConnections -s 0 -d 1 redSG.pa", "{renderPartition}"},
            {"sets -q redSG", "{plane.f[0]}"},
            {"attributeQuery -n redSG -m groupNodes", "1"},
        });
    };
    ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
    expectLinks("opened");
    std::string saved = OutputPath("shading_links_saved.ma");
    ASSERT_TRUE(MFileIO::saveAs(MString(saved.c_str()), "mayaAscii"));
    messages.clear();
    ASSERT_TRUE(MFileIO::open(MString(saved.c_str()), nullptr, true));
    expectLinks("reopened");
    EXPECT_NE(ReadFile(saved).find("connectAttr \"groupId1.msg\" \"redSG.gn\" -na;\n"), std::string::npos);
}

TEST_F(MayaSceneContent, LocatorsAreShapesOfTheirOwn)
{
    ExpectMelResults({
        {"createNode locator", "locatorShape1"},
        {"listRelatives -p locatorShape1", "{transform1}"},
        {"nodeType locatorShape1", "locator"},
        {"ls -s", "{perspShape, topShape, frontShape, sideShape, locatorShape1}"},
        {"createNode locator -n marker -p transform1; getAttr marker.localScale", "{1, 1, 1}"},
        {"setAttr marker.localPositionY 2; getAttr marker.lpy", "2"},
    });
}

TEST_F(MayaSceneContent, SelectAllTakesWhatDeleteMayRemove)
{
    ASSERT_TRUE(Mel("polyCube -n box; group -n grp box; createNode transform -n held; lockNode -l 1 held;"
                    "createNode objectSet -n bag"));
    ExpectMelResults({
        // Root DAG objects and dependency nodes, but locked ones and those every scene has.
        {"select -all; ls -sl", "{polyCube1, grp, bag}"},
        {"delete; ls -type transform grp box held", "{held}"},
        {"select -all; ls -sl", "{}"},
    });
}

} // namespace SceneContentTests
