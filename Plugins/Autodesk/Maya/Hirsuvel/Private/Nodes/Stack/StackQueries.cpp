#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/StackQueries.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/MayaTypeId.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Nodes/Stack/ShowEndResult.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Shapes/HairShapeReaders.h"
#include "Plugins/Autodesk/Maya/MayaUtilities.h"
#include "Plugins/Autodesk/Maya/MelText.h"

#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MGlobal.h>
#include <maya/MPlugArray.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{
namespace
{

bool IsPluginNode(const MFnDependencyNode& node)
{
    MStatus status;
    const MTypeId id = node.typeId(&status);
    return status && id.id() >> 8 == TypeIdBlock;
}

MPlug FindNodePlug(const MFnDependencyNode& node, const char* name)
{
    MStatus status;
    const MPlug plug = node.findPlug(name, true, &status);
    return status ? plug : MPlug();
}

MPlug GetConnectedStackPlug(const MFnDependencyNode& node, bool input)
{
    if (!IsPluginNode(node))
    {
        return MPlug();
    }
    const MPlug guides = FindNodePlug(node, input ? "inputGuides" : "outputGuides");
    for (const MPlug& plug : {guides, FindNodePlug(node, input ? "inputHair" : "outputHair"),
                              FindNodePlug(node, input ? "inputStrands" : "outputStrands")})
    {
        if (!plug.isNull() && plug.isConnected())
        {
            return plug;
        }
    }
    return guides;
}

/// The destinations of the node's connected output guides, hair and strands plugs, in that order.
std::vector<MObject> GetStackDestinations(const MFnDependencyNode& node)
{
    std::vector<MObject> destinations;
    if (!IsPluginNode(node))
    {
        return destinations;
    }
    for (const char* name : {"outputGuides", "outputHair", "outputStrands"})
    {
        const MPlug plug = FindNodePlug(node, name);
        MPlugArray connected;
        if (!plug.isNull() && plug.connectedTo(connected, false, true))
        {
            for (unsigned int i = 0; i < connected.length(); ++i)
            {
                destinations.push_back(connected[i].node());
            }
        }
    }
    return destinations;
}

MObject FindStackShapeDownstream(const MObject& node, std::set<std::string>& visited)
{
    if (!visited.insert(GetObjectName(node, true).asChar()).second)
    {
        return MObject();
    }
    if (IsStackShape(node))
    {
        return node;
    }
    for (const MObject& destination : GetStackDestinations(MFnDependencyNode(node)))
    {
        const MObject shape = FindStackShapeDownstream(destination, visited);
        if (!shape.isNull())
        {
            return shape;
        }
    }
    return MObject();
}

bool IsForcedDisplay(const MObject& shape)
{
    MStatus status;
    const MFnDependencyNode node(shape, &status);
    if (!status)
    {
        return false;
    }
    const MPlug force = FindNodePlug(node, "forceDisplay");
    return !force.isNull() && force.asBool();
}

// An edit-guides shape in one of its edit modes stays visible while its guides are edited.
bool IsEditingGuides(const MObject& shape)
{
    IEditGuidesReaders* editShape =
        IsNodeOfType(shape, EditGuidesShapeTypeNumber) ? GetEditGuidesShape(shape) : nullptr;
    return editShape != nullptr && editShape->GetEditMode() != GuidesEditMode::None;
}

} // namespace

MPlug GetConnectedInputStackPlug(const MFnDependencyNode& node)
{
    return GetConnectedStackPlug(node, true);
}

MPlug GetConnectedOutputStackPlug(const MFnDependencyNode& node)
{
    return GetConnectedStackPlug(node, false);
}

bool IsStackShape(const MObject& node)
{
    if (!node.hasFn(MFn::kDagNode))
    {
        return false;
    }
    const MPlug input = GetConnectedInputStackPlug(MFnDependencyNode(node));
    return !input.isNull() && input.isConnected();
}

MObject GetStackShape(const MObject& node)
{
    if (node.isNull())
    {
        return MObject();
    }
    std::set<std::string> visited;
    MObject shape = FindStackShapeDownstream(node, visited);
    // A branch that ends in no shape belongs to the stack of the shape fed from below it.
    std::set<std::string> walked;
    MObject below = node;
    while (shape.isNull())
    {
        const MPlug input = GetConnectedInputStackPlug(MFnDependencyNode(below));
        below = input.isNull() ? MObject() : GetConnectedSourceNode(input);
        if (below.isNull() || !walked.insert(GetObjectName(below, true).asChar()).second)
        {
            break;
        }
        visited.erase(GetObjectName(below, true).asChar());
        shape = FindStackShapeDownstream(below, visited);
    }
    return shape;
}

MString GetStackShapeCommand(const MObject& node)
{
    const std::string command = "HvGetStackShape " + ToMelStringLiteral(GetObjectName(node, true).asChar());
    return MString(command.c_str());
}

MObject FindStackShapeTransform(const MObject& node)
{
    MString shapeName;
    if (!MGlobal::executeCommand(GetStackShapeCommand(node), shapeName, false, false) || shapeName.length() == 0)
    {
        return MObject();
    }
    const MObject shape = GetDepNodeByName(shapeName.asChar());
    if (shape.isNull() || !shape.hasFn(MFn::kDagNode))
    {
        return MObject();
    }
    MFnDagNode dagNode(shape);
    return dagNode.parentCount() > 0 ? dagNode.parent(0) : MObject();
}

MStatus GetStackShapeWorldMatrix(const MObject& node, MMatrix& matrix)
{
    matrix = MMatrix();
    MString shapeName;
    const MStatus status = MGlobal::executeCommand(GetStackShapeCommand(node), shapeName, false, false);
    if (!status)
    {
        return status;
    }
    const MObject shape = shapeName.length() > 0 ? GetDepNodeByName(shapeName.asChar()) : MObject();
    if (shape.isNull() || !shape.hasFn(MFn::kDagNode))
    {
        return MS::kSuccess;
    }
    const MFnDagNode dagNode(shape);
    MDagPath transform;
    if (dagNode.parentCount() > 0 && MFnDagNode(dagNode.parent(0)).getPath(transform))
    {
        matrix = transform.inclusiveMatrix();
    }
    return MS::kSuccess;
}

MStringArray GetStackNodeNames(const MObject& shape)
{
    MStringArray names;
    std::set<std::string> seen;
    MObject node = shape;
    while (!node.isNull())
    {
        const MString name = GetObjectName(node, true);
        if (name.length() == 0 || !seen.insert(name.asChar()).second)
        {
            break;
        }
        names.append(name);
        const MPlug input = GetConnectedInputStackPlug(MFnDependencyNode(node));
        node = input.isNull() ? MObject() : GetConnectedSourceNode(input);
    }
    return names;
}

MStringArray GetStackBaseShapeNames(const MObject& node)
{
    MStringArray shapes;
    const MStringArray stack = GetStackNodeNames(node);
    const MObject bottom = stack.length() == 0 ? MObject() : GetDepNodeByName(stack[stack.length() - 1].asChar());
    if (bottom.isNull())
    {
        return shapes;
    }
    const MFnDependencyNode bottomNode(bottom);
    const MPlug distribution = FindNodePlug(bottomNode, "distributionMesh");
    const MObject mesh = distribution.isNull() ? MObject() : GetConnectedSourceNode(distribution);
    if (!mesh.isNull())
    {
        shapes.append(GetObjectName(mesh, true));
        return shapes;
    }
    // A source node without a distribution mesh grows from the meshes or curves connected to it.
    MPlugArray plugs;
    bottomNode.getConnections(plugs);
    std::set<std::string> met;
    for (unsigned i = 0; i < plugs.length(); ++i)
    {
        MPlugArray sources;
        plugs[i].connectedTo(sources, true, false);
        for (unsigned k = 0; k < sources.length(); ++k)
        {
            const MObject source = sources[k].node();
            const MString name = GetObjectName(source, true);
            if ((source.hasFn(MFn::kMesh) || source.hasFn(MFn::kNurbsCurve)) && met.insert(name.asChar()).second)
            {
                shapes.append(name);
            }
        }
    }
    return shapes;
}

bool IsStackNodeDisplayed(const MObject& shape)
{
    if (IsForcedDisplay(shape))
    {
        return true;
    }
    if (IsStackShape(shape))
    {
        return IsShowingEndResult() || GetStackNodes(shape, true);
    }
    return IsEditingGuides(shape) || GetStackNodes(shape, false);
}

bool GetStackNodes(const MObject& shape, bool isStackShape)
{
    std::vector<MObject> selected = GetSelectedNodes();
    const MStringArray names = GetStackNodeNames(shape);
    if (names.length() == 0)
    {
        return false;
    }
    if (Contains(selected, shape))
    {
        return true;
    }
    if (IsShowingEndResult() && !isStackShape)
    {
        return false;
    }
    const std::vector<MObject> stack = GetObjectsByNames(names);
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [&stack](const MObject& node) { return !Contains(stack, node); }),
                   selected.end());
    if (selected.empty())
    {
        return isStackShape;
    }
    for (unsigned int i = 0; i < names.length(); ++i)
    {
        const MObject node = GetDepNodeByName(names[i].asChar());
        if (node == shape)
        {
            continue;
        }
        if (GetDagPathByName(names[i].asChar()).isValid())
        {
            return false;
        }
        if (Contains(selected, node))
        {
            return true;
        }
    }
    return false;
}

MString FindStackNodeOfType(const MObject& node, const MString& typeName)
{
    std::vector<MObject> queue = {node};
    for (std::size_t next = 0; next < queue.size() && next < 10000; ++next)
    {
        MFnDependencyNode fn(queue[next]);
        if (next > 0 && fn.typeName() == typeName)
        {
            return GetObjectName(queue[next], true);
        }
        MPlugArray plugs;
        fn.getConnections(plugs);
        for (unsigned i = 0; i < plugs.length(); ++i)
        {
            MPlugArray destinations;
            plugs[i].connectedTo(destinations, false, true);
            for (unsigned d = 0; d < destinations.length(); ++d)
            {
                const MObject target = destinations[d].node();
                if (std::find(queue.begin(), queue.end(), target) == queue.end())
                {
                    queue.push_back(target);
                }
            }
        }
    }
    const MStringArray upstream = GetStackNodeNames(node);
    for (unsigned i = 1; i < upstream.length(); ++i)
    {
        const MObject candidate = GetDepNodeByName(upstream[i].asChar());
        if (!candidate.isNull() && MFnDependencyNode(candidate).typeName() == typeName)
        {
            return upstream[i];
        }
    }
    return MString();
}

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
