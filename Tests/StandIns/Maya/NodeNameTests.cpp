// Node names as Maya keeps them: DAG names unique among siblings only, paths that tell them apart, ambiguous short
// names refused where one object is wanted, free names for new, renamed and reparented nodes, and scene files that
// keep duplicate names through saving, opening and importing.
#include <maya/MDagPath.h>
#include <maya/MFileIO.h>
#include <maya/MFnMesh.h>

#include "MayaTestSupport.h"

namespace NodeNameTests
{

using namespace MayaTest;

class MayaNames : public SceneTest
{
};

/// Two groups a and b, each with a child group5, the one under a holding a box.
const char* const kTwoGroup5 = "createNode transform -n a; createNode transform -n b;"
                               "createNode transform -n group5 -p a; createNode transform -n group5 -p b;"
                               "createNode transform -n box -p \"|a|group5\"; setAttr \"a|group5.tx\" 3;"
                               "setAttr |b|group5.tx 7";

TEST_F(MayaNames, DagNamesAreUniqueAmongSiblingsAndPathsTellThemApart)
{
    ASSERT_TRUE(Mel(kTwoGroup5));
    ExpectMelResults({
        // Both keep the name; listing names each by its shortest unique path.
        {"ls group5", "{a|group5, b|group5}"},
        {"ls -l group5", "{|a|group5, |b|group5}"},
        {"ls \"grou*\"", "{a|group5, b|group5}"},
        {"listRelatives -c a", "{a|group5}"},
        {"listRelatives -p box", "{a|group5}"},
        {"listRelatives -f -p box", "{|a|group5}"},
        {"getAttr a|group5.tx", "3"},
        {"getAttr |b|group5.tx", "7"},
        {"getAttr :b|group5.tx", "7"},
        {"objExists group5", "1"},
        {"objExists |group5", "0"},
        {"objExists c|group5", "0"},
        // Where one object is wanted, the short name names none.
        {"getAttr group5.tx", "error"},
        {"select group5", "error"},
        {"setAttr group5.ty 1", "error"},
        {"select -r b|group5; ls -sl", "{b|group5}"},
        // A third under a parent that has one already is renamed; under the world it keeps the name.
        {"createNode transform -n group5 -p a", "group6"},
        {"createNode transform -n group5", "|group5"},
        {"ls -l group5", "{|a|group5, |b|group5, |group5}"},
    });
    MString result;
    MStatus status = MGlobal::executeCommand("getAttr group5.tx", result, false, false);
    EXPECT_FALSE(status);
    EXPECT_NE(std::string(status.errorString().asChar()).find("More than one object matches name: group5"),
              std::string::npos)
        << status.errorString().asChar();

    MSelectionList list;
    ASSERT_TRUE(list.add("a|group5"));
    MDagPath path;
    ASSERT_TRUE(list.getDagPath(0, path));
    EXPECT_EQ(std::string(path.fullPathName().asChar()), "|a|group5");
    EXPECT_EQ(std::string(path.partialPathName().asChar()), "a|group5");
    EXPECT_FALSE(MSelectionList().add("group5"));
}

TEST_F(MayaNames, NewRenamedAndReparentedNodesGetFreeNames)
{
    ASSERT_TRUE(Mel(kTwoGroup5));
    ExpectMelResults({
        // Dependency nodes are unique in the whole scene, and never share a name with a DAG node.
        {"createNode polyCube -n group5", "group6"},
        {"createNode polyCube -n box", "box1"},
        {"createNode transform -n time1", "time2"},
        // Numbered names take a number no node has yet.
        {"createNode transform -n \"group#\" -p b", "group1"},
        {"rename b|group5 box", "box"},
        {"ls -l box", "{|b|box, |a|group5|box}"},
        {"rename b|box group6", "group7"},
        // Parenting beside a sibling of the same name renames; undo gives the name back.
        {"createNode transform -n group5 -p b; parent a|group5 b", "{group8}"},
        {"ls -l group5 group8", "{|b|group5, |b|group8}"},
        {"undo; ls -l group5", "{|a|group5, |b|group5}"},
        {"redo; undo; getAttr a|group5.tx", "3"},
        // A deleted node comes back under its parent with its name.
        {"delete a|group5; ls -l group5", "{|b|group5}"},
        {"undo; ls -l group5", "{|a|group5, |b|group5}"},
        {"listRelatives -f -c a|group5", "{|a|group5|box}"},
    });
}

TEST_F(MayaNames, DuplicateNamesGoThroughFilesAndImports)
{
    ASSERT_TRUE(Mel(kTwoGroup5));
    ASSERT_TRUE(Mel("polyCube -n cube -ch 0; parent cube b|group5; duplicate -n copy a;"
                    "connectAttr a|group5.tx b|group5.ty"));
    auto expectScene = [](const std::string& where)
    {
        SCOPED_TRACE(where);
        ExpectMelResults({
            {"ls -l group5", "{|a|group5, |b|group5, |copy|group5}"},
            {"ls -l box", "{|a|group5|box, |copy|group5|box}"},
            {"getAttr b|group5.ty", "3"},
            {"listConnections -s 1 -d 0 b|group5.ty", "{a|group5}"},
        });
        EXPECT_EQ(MFnMesh(Node("cubeShape")).numVertices(), 8);
    };
    expectScene("made");
    for (const char* type : {"mayaAscii", "mayaBinary"})
    {
        std::string path = OutputPath(std::string("duplicate_names.") + (type[4] == 'A' ? "ma" : "mb"));
        ASSERT_TRUE(MFileIO::saveAs(MString(path.c_str()), type));
        ASSERT_TRUE(MFileIO::open(MString(path.c_str()), nullptr, true));
        EXPECT_EQ(errorCount(), 0) << type;
        expectScene(std::string("reopened from ") + type);
    }
    // Imported into a scene that has the names already, the file's nodes are told apart by their new paths.
    std::string path = OutputPath("duplicate_names.ma");
    ASSERT_TRUE(MFileIO::newFile(true));
    ASSERT_TRUE(Mel("createNode transform -n a; createNode transform -n group5 -p a; setAttr a|group5.tz 1"));
    ASSERT_TRUE(MFileIO::importFile(MString(path.c_str())));
    EXPECT_EQ(errorCount(), 0);
    ExpectMelResults({
        {"ls -l -type transform a*", "{|a, |a1}"},
        {"getAttr a|group5.tz; getAttr a1|group5.tx", "3"},
        {"getAttr a|group5.tz", "1"},
        {"listConnections -s 1 -d 0 b|group5.ty", "{a1|group5}"},
    });
}

} // namespace NodeNameTests
