#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditGuidesChannelInfo.h"

#include "NativeTools/Assert.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/EditGuidesShape.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MArgDatabase.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MSelectionList.h>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

namespace GuideChannelKinds
{

constexpr int RootChannelKind = 0;
constexpr int VertexChannelKind = 1;

} // namespace GuideChannelKinds

MSyntax EditGuidesChannelInfo::CreateSyntax()
{
    MSyntax syntax;
    syntax.useSelectionAsDefault(true);
    syntax.setObjectType(MSyntax::kSelectionList, 1, 1);
    syntax.addArg(MSyntax::kUnsigned);
    syntax.enableQuery(true);
    syntax.addFlag("-r", "-root");
    syntax.addFlag("-v", "-vertex");
    return syntax;
}

MStatus EditGuidesChannelInfo::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus EditGuidesChannelInfo::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MSelectionList objects;
    argDb.getObjects(objects);
    MObject obj;
    status = objects.getDependNode(0, obj);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "objects.getDependNode( 0, obj )"))
    {
        return status;
    }
    auto* egs = dynamic_cast<EditGuidesShape*>(MFnDependencyNode(obj).userNode());
    if (!ZANTIV_CHECK(egs))
    {
        return MS::kFailure;
    }
    const bool root = argDb.isFlagSet("-root");
    const bool vertex = argDb.isFlagSet("-vertex");
    if (argDb.isQuery())
    {
        const bool isRoot = egs->IsCurrentChannelRoot();
        if ((root && isRoot) || (vertex && !isRoot))
        {
            setResult(unsigned(egs->GetCurrentChannelIndex()));
        }
        else
        {
            setResult(-1);
        }
        return MS::kSuccess;
    }
    int index = 0;
    status = argDb.getCommandArgument(0u, index);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "argDb.getCommandArgument( 0u, index )"))
    {
        return status;
    }
    if (root)
    {
        egs->SetCurrentChannel(GuideChannelKinds::RootChannelKind, index);
    }
    else if (vertex)
    {
        egs->SetCurrentChannel(GuideChannelKinds::VertexChannelKind, index);
    }
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
