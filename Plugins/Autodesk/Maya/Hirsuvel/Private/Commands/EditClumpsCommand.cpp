#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/EditClumpsCommand.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/MeshAccessHandle.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/PlugDataHandle.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MPlug.h>

#include <stdexcept>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

MSyntax EditClumpsCommand::CreateSyntax()
{
    MSyntax result;
    const auto added = [](const MStatus& status, const char* expression)
    { return static_cast<bool>(ZANTIV_CHECK_MSTATUS_TEXT(status, expression)); };
    const MSyntax::MArgType l = MSyntax::kLong;
    // clang-format off
    added(result.addArg(MSyntax::kString), "result.addArg( MSyntax::kString )") &&
        added(result.addFlag(CreateFlag, CreateFlagLong, l, l, l),
              "result.addFlag( CreateFlag, CreateFlagLong, MSyntax::kLong, MSyntax::kLong, MSyntax::kLong )") &&
        added(result.addFlag(DeleteFlag, DeleteFlagLong), "result.addFlag( DeleteFlag, DeleteFlagLong )") &&
        added(result.addFlag(ResetFlag, ResetFlagLong), "result.addFlag( ResetFlag, ResetFlagLong )") &&
        added(result.addFlag(SelectClumpHairsFlag, SelectClumpHairsFlagLong),
              "result.addFlag( SelectClumpHairsFlag, SelectClumpHairsFlagLong )") &&
        added(result.addFlag(SelectClumpsFlag, SelectClumpsFlagLong),
              "result.addFlag( SelectClumpsFlag, SelectClumpsFlagLong )") &&
        added(result.addFlag(SelectionLevelFlag, SelectionLevelFlagLong, l),
              "result.addFlag( SelectionLevelFlag, SelectionLevelFlagLong, MSyntax::kLong )");
    // clang-format on
    return result;
}

MStatus EditClumpsCommand::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus EditClumpsCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    unsigned index = 0;
    ClumpNode* node = GetNodeFromArgument<ClumpNode>(argDb, index);
    if (node == nullptr)
    {
        ZANTIV_LOG_ERROR("Unable to get clumping node");
        return MS::kFailure;
    }
    node_ = MObjectHandle(node->thisMObject());
    clumperBefore_ = node->GetClumper();
    if (argDb.isFlagSet(SelectionLevelFlag))
    {
        int selectionLevelIndex = 0;
        status = argDb.getFlagArgument(SelectionLevelFlag, 0, selectionLevelIndex);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "argDb.getFlagArgument( SelectionLevelFlag, 0, selectionLevelIndex )"))
        {
            return status;
        }
        node->SetSelectionLevel(selectionLevelIndex);
    }
    status = Edit(argDb, *node);
    clumperAfter_ = node->GetClumper();
    return status;
}

MStatus EditClumpsCommand::Edit(const MArgDatabase& argDb, ClumpNode& node)
{
    if (argDb.isFlagSet(DeleteFlag))
    {
        return node.DeleteClumps();
    }
    if (argDb.isFlagSet(CreateFlag))
    {
        return CreateClumps(argDb, node);
    }
    if (argDb.isFlagSet(ResetFlag))
    {
        return node.ResetSelectedClumps();
    }
    return MS::kSuccess;
}

MStatus EditClumpsCommand::CreateClumps(const MArgDatabase& argDb, ClumpNode& node)
{
    int createClumpMethod = 0;
    int clumpCount = 0;
    int randomSeed = 0;
    MStatus status = argDb.getFlagArgument(CreateFlag, int(CreateClumpParameter::Method), createClumpMethod);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(
            status, "argDb.getFlagArgument( CreateFlag, int( CreateClumpParameter::Method ), createClumpMethod )"))
    {
        return status;
    }
    status = argDb.getFlagArgument(CreateFlag, int(CreateClumpParameter::Count), clumpCount);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(
            status, "argDb.getFlagArgument( CreateFlag, int( CreateClumpParameter::Count ), clumpCount )"))
    {
        return status;
    }
    status = argDb.getFlagArgument(CreateFlag, int(CreateClumpParameter::RandomSeed), randomSeed);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(
            status, "argDb.getFlagArgument( CreateFlag, int( CreateClumpParameter::RandomSeed ), randomSeed )"))
    {
        return status;
    }
    const MPlug plug(node.thisMObject(), ClumpNode::DistributionMeshAttribute);
    ZANTIV_REQUIRE_MSG(!plug.isNull(), std::logic_error, "Attribute not found in object");
    // The mesh data lives in the handle: it stays open until the clumps are made.
    PlugDataHandle meshHandle(plug);
    const MObject mesh = meshHandle.GetHandle().asMesh();
    MeshAccessHandle access(mesh, true);
    return node.CreateClumps(access.GetAccess(), createClumpMethod, clumpCount, randomSeed);
}

MStatus EditClumpsCommand::undoIt()
{
    return Restore(clumperBefore_);
}

MStatus EditClumpsCommand::redoIt()
{
    return Restore(clumperAfter_);
}

MStatus EditClumpsCommand::Restore(const ClumpNode::Clumper& clumper)
{
    ClumpNode* node = GetNodeFromHandle<ClumpNode>(node_);
    if (!ZANTIV_CHECK_MSG(node != nullptr, "The clump node of the edit no longer exists"))
    {
        return MS::kFailure;
    }
    node->GetClumper() = clumper;
    node->StoreClumpData();
    node->GetTargetHairContext().Clear();
    return MS::kSuccess;
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
