// Commands a plug-in's user-interface code runs: face conversion of component lists, docked workspace controls,
// and query and edit names a command may keep for flags of its own.
#include <maya/MArgDatabase.h>
#include <maya/MFnPlugin.h>
#include <maya/MHostMel.h>
#include <maya/MPxCommand.h>

#include "MayaTestSupport.h"

using namespace MayaTest;

namespace UserInterfaceCommandTests
{

class UserInterfaceCommands : public SceneTest
{
};

TEST_F(UserInterfaceCommands, ComponentsConvertToTheFacesTheyEnclose)
{
    // A 2 x 2 plane: faces 0 1 / 2 3; vertices 0 1 2 / 3 4 5 / 6 7 8; face 0 has vertices 0 1 4 3.
    ASSERT_TRUE(Mel("polyPlane -sx 2 -sy 2 -ch 0 -n plane; polyPlane -sx 1 -sy 1 -ch 0 -n other"));
    ExpectMelResults({
        {"polyListComponentConversion -tf -in plane.f[1:2]", "{plane.f[1:2]}"},
        {"polyListComponentConversion -toFace -internal plane.vtx[0:1] plane.vtx[3:4]", "{plane.f[0]}"},
        {"polyListComponentConversion -toFace -internal plane.vtx[0:5]", "{plane.f[0:1]}"},
        {"polyListComponentConversion -toFace -internal plane.vtx[0:2]", "{}"}, // no face enclosed
        {"polyListComponentConversion -toFace -internal plane.vtx[*]", "{plane.f[0:3]}"},
        {"polyListComponentConversion -toFace -internal plane.e[*]", "{plane.f[0:3]}"},
        {"polyListComponentConversion -toFace -internal plane.vtx[0:4] other.vtx[*]", "{plane.f[0], other.f[0]}"},
        {"polyListComponentConversion -toFace -internal plane", "{}"}, // whole objects give nothing
        {"polyListComponentConversion -toFace plane.vtx[0]", "error"}, // vertices need -internal
        {"polyListComponentConversion -internal plane.f[0]", "error"}, // only faces are made
        {"polyListComponentConversion -toFace -internal nothing.f[0]", "error"},
    });
}

TEST_F(UserInterfaceCommands, WorkspaceControlsAreCreatedShownHiddenAndClosed)
{
    ExpectMelResults({
        {"workspaceControl -exists dock", "0"},
        {"workspaceControl -label \"Dock\" -uiScript \"print 1\" -requiredPlugin \"p\" -dockToControl \"MainPane\" "
         "\"left\" dock",
         "dock"},
        {"workspaceControl -exists dock", "1"},
        {"workspaceControl -q -visible dock", "1"},
        {"workspaceControl -q -label dock", "Dock"},
        {"workspaceControl -q -uiScript dock", "print 1"},
        {"workspaceControl dock", "error"}, // the name is taken
        {"workspaceControl -e -visible false dock; workspaceControl -q -visible dock", "0"},
        {"workspaceControl -e -close dock; workspaceControl -exists dock", "0"},
        {"workspaceControl -q -visible dock", "error"},
        {"workspaceControl plain; deleteUI plain; workspaceControl -exists plain", "0"},
    });
}

/// "ownFlagsCmd": -q and -e are its own flags (query and edit are not enabled); it answers which it got.
class OwnFlagsCommand : public MPxCommand
{
public:
    static void* Create() { return new OwnFlagsCommand(); }
    static MSyntax Syntax()
    {
        MSyntax syntax;
        syntax.addFlag("-q", "-quick");
        syntax.addFlag("-e", "-emit");
        return syntax;
    }
    MStatus doIt(const MArgList& args) override
    {
        MStatus status;
        MArgDatabase db(syntax(), args, &status);
        if (!status)
            return status;
        setResult(MString(db.isFlagSet("-q") ? "q" : "") + (db.isFlagSet("-emit") ? "e" : ""));
        return MS::kSuccess;
    }
};

TEST_F(UserInterfaceCommands, QueryAndEditNamesAreFreeUnlessTheirModesAreEnabled)
{
    static bool registered = false;
    if (!registered)
    {
        registered = true;
        MObject plugin = MHostCreatePlugin("OwnFlagsPlugin", "tests", "1.0");
        MFnPlugin fn(plugin);
        ASSERT_TRUE(fn.registerCommand("ownFlagsCmd", &OwnFlagsCommand::Create, &OwnFlagsCommand::Syntax));
    }
    ExpectMelResults({{"ownFlagsCmd -q -e", "qe"}, {"ownFlagsCmd -quick", "q"}, {"ownFlagsCmd -emit", "e"}});
    MSyntax queryable;
    queryable.enableQuery(true);
    queryable.enableEdit(true);
    EXPECT_FALSE(queryable.addFlag("-q", "-quick"));
    EXPECT_FALSE(queryable.addFlag("-e", "-emit"));
    EXPECT_FALSE(queryable.addFlag("-qu", "-query"));
}

} // namespace UserInterfaceCommandTests
