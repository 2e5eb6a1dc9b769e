#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/GenerateGuidesFromHairCommand.h"

#include "NativeTools/Log.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Commands/CommandUtilities.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/GuidesData.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedGuidesNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/BakedHairNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Sources/HairFromGuidesNode.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackAttributes.h"
#include "Plugins/Autodesk/Maya/MayaDataAccess.h"
#include "Plugins/Autodesk/Maya/MayaStatus.h"
#include "Plugins/Autodesk/Maya/MelText.h"
#include "Plugins/Autodesk/Maya/SharedData.h"
#include "Private/Operators/Generators/GuidesFromHairGenerator.h"

#include <maya/MArgDatabase.h>
#include <maya/MDGModifier.h>
#include <maya/MDagPath.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MPlugArray.h>

#include <string>
#include <utility>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
{

namespace GuidesFromHairSteps
{

/// Where the baked hair node sits in its stack: the first plug each output feeds and the mesh plug feeding it.
struct StackPlace
{
    MPlug stackDestination;
    MPlug hairDestination;
    MPlug meshSource; // null without a distribution mesh
};

/// One connection as (source, destination).
using Connection = std::pair<MPlug, MPlug>;

MPlug FirstConnected(const MPlug& plug, bool asDestination)
{
    MPlugArray plugs;
    plug.connectedTo(plugs, asDestination, !asDestination);
    return plugs.length() > 0 ? plugs[0] : MPlug();
}

StackPlace FindStackPlace(const MObject& bakedHair, const BakedHairNode& node)
{
    StackPlace place;
    place.stackDestination = FirstConnected(MPlug(bakedHair, BakedHairNode::OutputStackAttribute), false);
    place.hairDestination = FirstConnected(MPlug(bakedHair, BakedHairNode::OutputHairAttribute), false);
    place.meshSource = FirstConnected(MPlug(bakedHair, node.GetGroundStrandsPorts().DistributionMeshAttribute), true);
    return place;
}

/// Every connection of the node, in and out, so that they can be made again.
std::vector<Connection> RecordConnections(const MObject& node)
{
    std::vector<Connection> connections;
    MPlugArray plugs;
    MFnDependencyNode(node).getConnections(plugs);
    for (unsigned i = 0; i < plugs.length(); ++i)
    {
        MPlugArray others;
        plugs[i].connectedTo(others, true, false);
        for (unsigned k = 0; k < others.length(); ++k)
        {
            connections.emplace_back(others[k], plugs[i]);
        }
        plugs[i].connectedTo(others, false, true);
        for (unsigned k = 0; k < others.length(); ++k)
        {
            connections.emplace_back(plugs[i], others[k]);
        }
    }
    return connections;
}

bool IsConnected(const Connection& connection)
{
    MPlugArray sources;
    connection.second.connectedTo(sources, true, false);
    for (unsigned i = 0; i < sources.length(); ++i)
    {
        if (sources[i] == connection.first)
        {
            return true;
        }
    }
    return false;
}

/// Removes what the modifier made and connects the baked hair node as it was.
void PutBack(MDGModifier& modifier, const std::vector<Connection>& connections)
{
    modifier.undoIt();
    MDGModifier reconnect;
    for (const Connection& connection : connections)
    {
        if (!IsConnected(connection))
        {
            reconnect.connect(connection.first, connection.second);
        }
    }
    ZANTIV_CHECK_MSTATUS_TEXT(reconnect.doIt(), "reconnect.doIt()");
}

/// The node's name as MEL finds exactly it: the shortest unique path of a DAG node.
std::string UniqueName(const MObject& node)
{
    if (node.hasFn(MFn::kDagNode))
    {
        MDagPath path;
        if (MDagPath::getAPathTo(node, path))
        {
            return path.partialPathName().asChar();
        }
    }
    return MFnDependencyNode(node).name().asChar();
}

/// Guides made from the hair: half as many roots as it has strands on its distribution mesh, none without a mesh.
/// The guides keep no pointer to the hair's mesh, which belongs to the node that is deleted.
SharedData<GuidesData> GenerateGuides(Hair& sourceHair)
{
    const auto guides = SharedData<GuidesData>::CreateNew(GuidesDataTypeId());
    ::Zantiv::Plugins::Hirsuvel::GuidesFromHairGenerator generator;
    generator.SetInput(guides->GetHairPointer().get(), &sourceHair);
    generator.SetDistributionMesh(sourceHair.GetDistributionMesh());
    if (!generator.GenRoots())
    {
        return SharedData<GuidesData>();
    }
    return guides;
}

/// Runs one MEL line, not echoed and not undoable; the failed status is reported.
MStatus RunMel(const std::string& command)
{
    return ZANTIV_CHECK_MSTATUS_TEXT(MGlobal::executeCommand(MString(command.c_str()), false, false), "status");
}

/// Queues, for when Maya is idle, the world-matrix connection of the mesh and the deletion of the baked hair node;
/// each line checks that its nodes are still the ones meant.
void QueueIdleSteps(const StackPlace& place, const MObject& hairFromGuides, const MObject& bakedHair)
{
    const std::string bakedName = ToMelStringLiteral(UniqueName(bakedHair));
    if (!place.meshSource.isNull() && place.meshSource.node().hasFn(MFn::kDagNode))
    {
        const std::string mesh = ToMelStringLiteral(UniqueName(place.meshSource.node()));
        const std::string hfg = ToMelStringLiteral(UniqueName(hairFromGuides));
        const std::string source = ToMelStringLiteral(UniqueName(place.meshSource.node()) + ".worldMatrix[0]");
        const std::string destination = ToMelStringLiteral(UniqueName(hairFromGuides) + ".distributionMeshMatrix");
        MGlobal::executeCommandOnIdle(
            MString(("if (`objExists " + mesh + "` && `objExists " + hfg + "` && `nodeType " + hfg +
                     "` == \"HairFromGuidesNode\") connectAttr " + source + " " + destination + ";")
                        .c_str()),
            false);
    }
    MGlobal::executeCommandOnIdle(MString(("if (`objExists " + bakedName + "` && `nodeType " + bakedName +
                                           "` == \"BakedHairNode\") delete " + bakedName + ";")
                                              .c_str()),
                                  false);
}

/// The hair on the node's output (evaluated now); null when it holds none.
Hair* ReadOutputHair(BakedHairNode& node)
{
    MDataBlock block = node.forceCache();
    const auto* hairData = dynamic_cast<const HairData*>(
        GetDataBlockInputHandle(block, BakedHairNode::OutputHairAttribute).asPluginData());
    return hairData != nullptr ? hairData->GetHairPointer().get() : nullptr;
}

/// Creates the baked guides node holding the guides and the hair-from-guides node, takes the baked hair node out of
/// its stack and connects the pair in its place. A failed step is reported and returned after the new nodes are
/// removed and the baked hair node's connections made again.
MStatus SpliceIntoStack(const MObject& bakedHair, const StackPlace& place, const SharedData<GuidesData>& guides)
{
    MStatus status;
    MDGModifier modifier;
    const MObject bakedGuides = modifier.createNode(BakedGuidesNode::TypeName, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    const MObject hairFromGuides = modifier.createNode(HairFromGuidesNode::TypeName, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status") ||
        !ZANTIV_CHECK_MSTATUS_TEXT(status = modifier.doIt(), "status") ||
        !ZANTIV_CHECK_MSTATUS_TEXT(
            status = MPlug(bakedGuides, BakedGuidesNode::InputGuidesAttribute).setValue(guides.GetObject()), "status"))
    {
        modifier.undoIt();
        return status;
    }

    const std::vector<Connection> connections = RecordConnections(bakedHair);
    const std::string name = ToMelStringLiteral(MFnDependencyNode(bakedHair).name().asChar());
    if (!(status = RunMel("HvExtractFromStack " + name)) || !(status = RunMel("HvDisconnect " + name)))
    {
        PutBack(modifier, connections);
        return status;
    }
    modifier.connect(MPlug(bakedGuides, BakedGuidesNode::OutputStackAttribute),
                     MPlug(hairFromGuides, HairFromGuidesNode::InputStackAttribute));
    modifier.connect(MPlug(bakedGuides, BakedGuidesNode::OutputGuidesAttribute),
                     MPlug(hairFromGuides, HairFromGuidesNode::InputGuidesAttribute));
    modifier.connect(MPlug(hairFromGuides, HairFromGuidesNode::OutputStackAttribute), place.stackDestination);
    modifier.connect(MPlug(hairFromGuides, HairFromGuidesNode::OutputHairAttribute), place.hairDestination);
    if (!place.meshSource.isNull())
    {
        modifier.connect(place.meshSource, MPlug(bakedGuides, BakedGuidesNode::DistributionMeshAttribute));
        modifier.connect(place.meshSource, MPlug(hairFromGuides, HairFromGuidesNode::DistributionMeshAttribute));
    }
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status = modifier.doIt(), "status"))
    {
        PutBack(modifier, connections);
        return status;
    }
    QueueIdleSteps(place, hairFromGuides, bakedHair);
    return MS::kSuccess;
}

} // namespace GuidesFromHairSteps

MSyntax GenerateGuidesFromHairCommand::CreateSyntax()
{
    MSyntax result;
    ZANTIV_CHECK_MSTATUS_TEXT(result.addArg(MSyntax::kString), "result.addArg( MSyntax::kString )");
    return result;
}

MStatus GenerateGuidesFromHairCommand::doIt(const MArgList& arguments)
{
    return RunCommandBody([&] { return Run(arguments); });
}

MStatus GenerateGuidesFromHairCommand::Run(const MArgList& arguments)
{
    MStatus status;
    const MArgDatabase argDb(syntax(), arguments, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    unsigned index = 0;
    BakedHairNode* bakedHairNode = GetNodeFromArgument<BakedHairNode>(argDb, index);
    if (bakedHairNode == nullptr)
    {
        ZANTIV_LOG_ERROR("Unable to get baked hair node");
        return MS::kFailure;
    }
    const MObject bakedHair = bakedHairNode->thisMObject();

    // Everything is checked and the guides made before the scene changes.
    const GuidesFromHairSteps::StackPlace place = GuidesFromHairSteps::FindStackPlace(bakedHair, *bakedHairNode);
    if (place.stackDestination.isNull() || place.hairDestination.isNull())
    {
        displayError("The baked hair node feeds no stack node to connect the new nodes to");
        return MS::kFailure;
    }
    Hair* sourceHair = GuidesFromHairSteps::ReadOutputHair(*bakedHairNode);
    if (sourceHair == nullptr)
    {
        displayError("The baked hair node holds no hair");
        return MS::kFailure;
    }
    const SharedData<GuidesData> guides = GuidesFromHairSteps::GenerateGuides(*sourceHair);
    if (!guides)
    {
        displayError("No guides could be generated from the baked hair");
        return MS::kFailure;
    }
    return GuidesFromHairSteps::SpliceIntoStack(bakedHair, place, guides);
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel::Commands
