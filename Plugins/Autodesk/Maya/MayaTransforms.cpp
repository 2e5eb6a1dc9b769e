// Node transforms in world space.
#include "Plugins/Autodesk/Maya/MayaTransforms.h"

#include "Plugins/Autodesk/Maya/MayaStatus.h"

#include <maya/MFnAttribute.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnTransform.h>
#include <maya/MGlobal.h>
#include <maya/MPlugArray.h>
#include <maya/MSelectionList.h>
#include <maya/MTransformationMatrix.h>

namespace Zantiv::Plugins::Autodesk::Maya
{
namespace
{
/// The API types at which the walk of GetNodeTransform ends: DAG nodes and shapes.
bool EndsWalk(MFn::Type type)
{
    switch (type)
    {
    case MFn::kDagNode:
    case MFn::kShape:
    case MFn::kLocator:
    case MFn::kMesh:
    case MFn::kPluginLocatorNode:
    case MFn::kPluginShape:
        return true;
    default:
        return false;
    }
}

bool MultiplyByShapeTransform(const MObject& node, MMatrix& matrix, MObject* shape)
{
    MStatus status;
    MFnDagNode dagNodeFn(node, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return false;
    }
    MDagPath path;
    if (!ZANTIV_CHECK_MSTATUS_TEXT(dagNodeFn.getPath(path), "dagNodeFn.getPath( path )"))
    {
        return false;
    }
    path.pop(1);
    MFnTransform transformFn(path, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return false;
    }
    MultiplyByParentTransform(path, matrix);
    if (shape != nullptr)
    {
        *shape = node;
    }
    return true;
}

/// Whether the walk goes on through the plug: every plug of a group-parts node, else the hidden read-only ones.
bool FollowsPlug(const MObject& node, const MPlug& plug)
{
    if (node.apiType() == MFn::kGroupParts)
    {
        return true;
    }
    MFnAttribute attribute(plug.attribute());
    return !attribute.isWritable() && attribute.isHidden();
}
} // namespace

MStatus SetShapeNodeTransform(const MObject& shape, const MMatrix& matrix)
{
    MStatus status;
    MFnDagNode dagNodeFn(shape, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    MDagPath path;
    status = ZANTIV_CHECK_MSTATUS_TEXT(dagNodeFn.getPath(path), "dagNodeFn.getPath( path )");
    if (!status)
    {
        return status;
    }
    path.pop(1);
    MFnTransform transformFn(path, &status);
    if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
    {
        return status;
    }
    const MTransformationMatrix transformationMatrix(matrix);
    status = ZANTIV_CHECK_MSTATUS_TEXT(
        transformFn.setTranslation(transformationMatrix.translation(MSpace::kWorld), MSpace::kWorld),
        "transformFn.setTranslation( transformationMatrix.translation( MSpace::kWorld ), MSpace::kWorld )");
    if (!status)
    {
        return status;
    }
    status = ZANTIV_CHECK_MSTATUS_TEXT(transformFn.setRotation(transformationMatrix.rotation(), MSpace::kWorld),
                                       "transformFn.setRotation( transformationMatrix.rotation(), MSpace::kWorld )");
    if (!status)
    {
        return status;
    }
    double scale[3] = {1.0, 1.0, 1.0};
    status = ZANTIV_CHECK_MSTATUS_TEXT(transformationMatrix.getScale(scale, MSpace::kWorld),
                                       "transformationMatrix.getScale( scale, MSpace::kWorld )");
    if (!status)
    {
        return status;
    }
    return ZANTIV_CHECK_MSTATUS_TEXT(transformFn.setScale(scale), "transformFn.setScale( scale )");
}

MMatrix GetSelectedShapeTransform(const char* typeName)
{
    MSelectionList selected;
    MGlobal::getActiveSelectionList(selected);
    for (unsigned selectedIndex = 0; selectedIndex < selected.length(); ++selectedIndex)
    {
        MObject object;
        if (!ZANTIV_CHECK_MSTATUS_TEXT(selected.getDependNode(selectedIndex, object),
                                       "selected.getDependNode( selectedIndex, object )"))
        {
            return MMatrix();
        }
        if (MFnDependencyNode(object).typeName() != typeName)
        {
            continue;
        }
        MDagPath dagPath;
        if (!ZANTIV_CHECK_MSTATUS_TEXT(MDagPath::getAPathTo(object, dagPath),
                                       "MDagPath::getAPathTo( object, dagPath )"))
        {
            return MMatrix();
        }
        return dagPath.inclusiveMatrix();
    }
    return MMatrix();
}

bool GetNodeTransform(const MObject& node, MMatrix& matrix, const std::vector<MObject>* excluded, MObject* shape)
{
    if (excluded != nullptr)
    {
        for (const auto& object : *excluded)
        {
            if (object == node)
            {
                return false;
            }
        }
    }
    if (EndsWalk(node.apiType()))
    {
        return MultiplyByShapeTransform(node, matrix, shape);
    }
    MFnDependencyNode nodeFn(node);
    MPlugArray connected;
    if (!nodeFn.getConnections(connected))
    {
        return false;
    }
    for (unsigned i = 0; i < connected.length(); ++i)
    {
        if (!FollowsPlug(node, connected[i]))
        {
            continue;
        }
        MPlugArray destinations;
        connected[i].connectedTo(destinations, false, true);
        for (unsigned j = 0; j < destinations.length(); ++j)
        {
            if (GetNodeTransform(destinations[j].node(), matrix, excluded, shape))
            {
                return true;
            }
        }
    }
    return false;
}

void MultiplyByParentTransform(const MDagPath& start, MMatrix& matrix)
{
    MDagPath path = start;
    for (;;)
    {
        MStatus status;
        MFnTransform transformFn(path, &status);
        if (!status)
        {
            return;
        }
        const MMatrix local = transformFn.transformationMatrix(&status);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
        {
            return;
        }
        matrix = matrix * local;
        // The chain ends below the world.
        if (transformFn.parentCount() == 0 || transformFn.parent(0).apiType() == MFn::kWorld)
        {
            return;
        }
        MFnDagNode parentFn(transformFn.parent(0), &status);
        if (!ZANTIV_CHECK_MSTATUS_TEXT(status, "status"))
        {
            return;
        }
        MDagPath parentPath;
        if (!ZANTIV_CHECK_MSTATUS_TEXT(parentFn.getPath(parentPath), "dagNodeFn.getPath( parentPath )"))
        {
            return;
        }
        path = parentPath;
    }
}

bool ShareTransform(const MObject& first, const MObject& second)
{
    MStatus status;
    MFnDagNode firstFn(first, &status);
    if (!status)
    {
        return false;
    }
    for (unsigned i = 0; i < firstFn.parentCount(); ++i)
    {
        const MObject parent = firstFn.parent(i);
        if (parent.hasFn(MFn::kTransform) && MFnDagNode(parent).hasChild(second))
        {
            return true;
        }
    }
    return false;
}

} // namespace Zantiv::Plugins::Autodesk::Maya
