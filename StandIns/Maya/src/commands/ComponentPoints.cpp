// Points of components, and undoable edits of their positions.
#include "StandIns/Maya/src/commands/ComponentPoints.h"

#include <algorithm>
#include <set>

#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MPlugArray.h>
#include <maya/MSelectionList.h>

#include "StandIns/Maya/src/commands/BuiltinCommand.h"
#include "StandIns/Maya/src/graph/SelectionNames.h"
#include "StandIns/Maya/src/nodes/CurveNode.h"
#include "StandIns/Maya/src/nodes/DagMatrices.h"
#include "StandIns/Maya/src/nodes/MeshFileEncoding.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"

namespace MayaHost
{
namespace
{
/// A point carried by a matrix, its weight kept.
MPoint Carried(const MPoint& p, const MMatrix& m)
{
    return MPoint(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                  p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                  p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2], p.w);
}

/// The indices a component names on a shape with `count` components (those beyond the count left out).
std::vector<int> ComponentIndices(const ComponentData& component, int count)
{
    std::vector<int> indices;
    if (component.complete)
        for (int i = 0; i < count; ++i)
            indices.push_back(i);
    for (int i : component.indices)
        if (i >= 0 && i < count)
            indices.push_back(i);
    return indices;
}

/// Adds the vertices of a mesh's components to `points`; false for components without points of their own.
bool MeshComponentPoints(const MeshGeometry& mesh, const ComponentData& component, std::set<int>& points)
{
    switch (component.componentType)
    {
    case MFn::kMeshVertComponent:
        for (int v : ComponentIndices(component, mesh.numVertices()))
            points.insert(v);
        return true;
    case MFn::kMeshPolygonComponent:
    {
        const auto& offsets = mesh.faceOffsets();
        for (int f : ComponentIndices(component, mesh.numPolygons()))
            for (int k = 0; k < mesh.faceCounts()[f]; ++k)
                points.insert(mesh.faceConnects()[offsets[f] + k]);
        return true;
    }
    case MFn::kMeshEdgeComponent:
    {
        std::vector<int> edges = MeshEdges(mesh);
        for (int e : ComponentIndices(component, static_cast<int>(edges.size() / 3)))
        {
            points.insert(edges[static_cast<std::size_t>(e) * 3]);
            points.insert(edges[static_cast<std::size_t>(e) * 3 + 1]);
        }
        return true;
    }
    default:
        return false;
    }
}

/// The UVs of a mesh's UV set (empty: the current one) as points (u, v, 0).
std::vector<MPoint> CurrentUVs(const MeshGeometry& mesh, const std::string& uvSet)
{
    std::vector<MPoint> uvs;
    if (const UVSet* set = mesh.findUVSet(uvSet.empty() ? mesh.currentUVSet : uvSet))
        for (std::size_t i = 0; i < set->u.size(); ++i)
            uvs.emplace_back(set->u[i], set->v[i], 0.0);
    return uvs;
}

/// Adds the points a selection item's component names; fails for components without points of their own.
MStatus AddItemPoints(const SelectionItem& item, const std::string& uvSet, std::vector<ShapePoints>& shapes,
                      std::vector<std::set<int>>& sets)
{
    Scene& scene = Session::Get().scene();
    MObject object(item.node);
    const ComponentData& component = *item.component;
    std::set<int> points;
    std::vector<MPoint> positions;
    bool movable = false;
    auto kind = ShapePoints::kPoints;
    if (auto mesh = item.node->apiType() == MFn::kMesh ? MeshGeometryForRead(object) : nullptr)
    {
        if (component.componentType == MFn::kMeshMapComponent)
        {
            kind = ShapePoints::kUVs;
            if (!uvSet.empty() && !mesh->findUVSet(uvSet))
                return MStatus(MS::kInvalidParameter, item.node->name + " has no UV set " + uvSet);
            positions = CurrentUVs(*mesh, uvSet);
            movable = true;
            for (int i : ComponentIndices(component, static_cast<int>(positions.size())))
                points.insert(i);
        }
        else
        {
            movable = MeshComponentPoints(*mesh, component, points);
            for (const auto& p : mesh->points())
                positions.emplace_back(p.x, p.y, p.z);
        }
    }
    else if (auto curve = item.node->apiType() == MFn::kNurbsCurve ? CurveGeometryForRead(object) : nullptr)
    {
        movable =
            component.componentType == MFn::kCurveCVComponent || component.componentType == MFn::kCurveEPComponent;
        if (component.componentType == MFn::kCurveEPComponent)
        {
            kind = ShapePoints::kEditPoints;
            for (double param : curve->editPointParams())
                positions.push_back(curve->evaluate(param));
        }
        else
            for (const auto& p : curve->cvs)
                positions.emplace_back(p.x, p.y, p.z);
        for (int i : ComponentIndices(component, static_cast<int>(positions.size())))
            points.insert(i);
    }
    if (!movable)
        return MStatus(MS::kInvalidParameter, "only vertices, faces, edges, UVs, CVs and edit points can be moved: " +
                                                  SelectionItemName(scene, item));
    auto it = std::find_if(shapes.begin(), shapes.end(),
                           [&](const ShapePoints& s) { return s.shape == item.node && s.kind == kind; });
    if (it == shapes.end())
    {
        std::vector<Node*> path;
        for (const auto& n : item.path)
            path.push_back(n.get());
        ShapePoints shape;
        shape.kind = kind;
        shape.uvSet = kind == ShapePoints::kUVs ? (uvSet.empty() ? MeshGeometryForRead(object)->currentUVSet : uvSet)
                                                : std::string();
        shape.shape = item.node;
        shape.world = kind == ShapePoints::kUVs ? MMatrix()
                      : path.empty()            ? WorldMatrix(*item.node)
                                                : InclusiveMatrix(path);
        shapes.push_back(shape);
        sets.emplace_back();
        it = shapes.end() - 1;
    }
    std::set<int>& into = sets[static_cast<std::size_t>(it - shapes.begin())];
    into.insert(points.begin(), points.end());
    it->indices.assign(into.begin(), into.end());
    it->positions.clear();
    for (int i : it->indices)
        it->positions.push_back(Carried(positions[static_cast<std::size_t>(i)], it->world));
    return MS::kSuccess;
}

/// The points of a mesh (its UVs) or the CVs of a curve, in object space, as the shape has them now.
std::vector<MPoint> CurrentPoints(Node& shape, const ShapePoints& of)
{
    std::vector<MPoint> points;
    MObject object(shape.self());
    if (of.kind == ShapePoints::kUVs)
        return CurrentUVs(*MeshGeometryForRead(object), of.uvSet);
    if (shape.apiType() == MFn::kMesh)
    {
        for (const auto& p : MeshGeometryForRead(object)->points())
            points.emplace_back(p.x, p.y, p.z);
    }
    else
        points = CurveGeometryForRead(object)->cvs;
    return points;
}

bool HasHistory(Node& shape, const char* input)
{
    return MPlug(shape.self(), WholeAttributePath(shape.findAttribute(input))).isDestination();
}

/// The offsets by point of a polyTweak or polyTweakUV node, or of a curve (its control points).
MPlug TweakPlug(Node& tweak)
{
    const char* name = tweak.apiType() == MFn::kNurbsCurve ? "controlPoints"
                       : tweak.type->name == "polyTweakUV" ? "uvTweak"
                                                           : "tweak";
    return MFnDependencyNode(MObject(tweak.self())).findPlug(name, true);
}
} // namespace

MStatus SplitComponentPoints(const MStringArray& names, std::vector<ShapePoints>& points, MStringArray& objects,
                             const std::string& uvSet)
{
    MSelectionList list;
    if (names.length() == 0)
        MGlobal::getActiveSelectionList(list);
    else
    {
        MStatus status = AddNames(names, list);
        if (!status)
            return status;
    }
    std::vector<std::set<int>> sets;
    for (const auto& item : list.hostItems())
    {
        if (!item.component || !item.node)
        {
            objects.append(MString(SelectionItemName(Session::Get().scene(), item).c_str()));
            continue;
        }
        MStatus status = AddItemPoints(item, uvSet, points, sets);
        if (!status)
            return status;
    }
    return MS::kSuccess;
}

MPoint PointsCentre(const std::vector<ShapePoints>& points)
{
    bool any = false;
    MPoint low, high;
    for (const auto& shape : points)
        for (const auto& p : shape.positions)
        {
            low = any ? MPoint(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)) : p;
            high = any ? MPoint(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)) : p;
            any = true;
        }
    return MPoint((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
}

MStatus PointEdits::move(const ShapePoints& points, const std::vector<MPoint>& positions)
{
    if (points.kind == ShapePoints::kEditPoints)
        return moveEditPoints(points, positions);
    if (points.kind == ShapePoints::kUVs)
        return moveUVs(points, positions);
    MMatrix toLocal = points.world.inverse();
    std::vector<MPoint> local;
    for (const auto& p : positions)
        local.push_back(Carried(p, toLocal));
    Edit edit;
    edit.shape = points.shape;
    Node& shape = *points.shape;
    MObject object(points.shape);
    if (shape.apiType() == MFn::kMesh)
    {
        if (HasHistory(shape, "inMesh"))
        {
            MStatus status;
            edit.tweak = tweakNodeFor(shape, "polyTweak", std::string(), status);
            return status ? tweakPoints(edit, points, local) : status;
        }
        edit.meshBefore = std::make_shared<MeshGeometry>(*MeshGeometryForRead(object));
        edit.meshAfter = std::make_shared<MeshGeometry>(*edit.meshBefore);
        for (std::size_t i = 0; i < points.indices.size(); ++i)
            edit.meshAfter->editPoints()[static_cast<std::size_t>(points.indices[i])] =
                MFloatPoint(float(local[i].x), float(local[i].y), float(local[i].z));
    }
    else
    {
        if (HasHistory(shape, "create"))
            return tweakPoints(edit, points, local);
        edit.curveBefore = std::make_shared<CurveGeometry>(*CurveGeometryForRead(object));
        edit.curveAfter = std::make_shared<CurveGeometry>(*edit.curveBefore);
        for (std::size_t i = 0; i < points.indices.size(); ++i)
        {
            MPoint& cv = edit.curveAfter->cvs[static_cast<std::size_t>(points.indices[i])];
            cv = MPoint(local[i].x, local[i].y, local[i].z, cv.w);
        }
    }
    setGeometry(edit, true);
    edits_.push_back(edit);
    return MS::kSuccess;
}

MStatus PointEdits::moveEditPoints(const ShapePoints& points, const std::vector<MPoint>& positions)
{
    auto curve = CurveGeometryForRead(MObject(points.shape));
    MMatrix toLocal = points.world.inverse();
    std::vector<MPoint> local;
    for (const auto& p : positions)
        local.push_back(Carried(p, toLocal));
    std::vector<MPoint> cvs;
    MStatus status = curve->cvsForEditPoints(points.indices, local, cvs);
    if (!status)
        return status;
    ShapePoints moved;
    moved.shape = points.shape;
    moved.world = points.world;
    std::vector<MPoint> targets;
    for (std::size_t i = 0; i < cvs.size(); ++i)
        if (!cvs[i].isEquivalent(curve->cvs[i], 0.0))
        {
            moved.indices.push_back(static_cast<int>(i));
            targets.push_back(Carried(cvs[i], points.world));
        }
    return moved.indices.empty() ? MStatus(MS::kSuccess) : move(moved, targets);
}

MStatus PointEdits::moveUVs(const ShapePoints& points, const std::vector<MPoint>& positions)
{
    Node& shape = *points.shape;
    MObject object(points.shape);
    auto mesh = MeshGeometryForRead(object);
    const UVSet* set = mesh->findUVSet(points.uvSet);
    if (!set)
        return MStatus(MS::kInvalidParameter, shape.name + " has no UV set " + points.uvSet);
    Edit edit;
    edit.shape = points.shape;
    if (HasHistory(shape, "inMesh"))
    {
        MStatus status;
        edit.tweak = tweakNodeFor(shape, "polyTweakUV", set->name, status);
        return status ? tweakPoints(edit, points, positions) : status;
    }
    edit.meshBefore = std::make_shared<MeshGeometry>(*mesh);
    edit.meshAfter = std::make_shared<MeshGeometry>(*mesh);
    UVSet* after = edit.meshAfter->findUVSet(set->name);
    for (std::size_t i = 0; i < points.indices.size(); ++i)
    {
        auto uv = static_cast<std::size_t>(points.indices[i]);
        after->u[uv] = static_cast<float>(positions[i].x);
        after->v[uv] = static_cast<float>(positions[i].y);
    }
    setGeometry(edit, true);
    edits_.push_back(edit);
    return MS::kSuccess;
}

MStatus PointEdits::tweakPoints(Edit& edit, const ShapePoints& points, const std::vector<MPoint>& local)
{
    // A curve keeps its offsets itself; a mesh in the polyTweak (polyTweakUV) node before it.
    if (!edit.tweak)
        edit.tweak = points.shape;
    std::vector<MPoint> current = CurrentPoints(*points.shape, points);
    MPlug tweaks = TweakPlug(*edit.tweak);
    for (std::size_t i = 0; i < points.indices.size(); ++i)
    {
        int index = points.indices[i];
        MPlug element = tweaks.elementByLogicalIndex(static_cast<unsigned>(index));
        MPoint before(0, 0, 0);
        for (unsigned axis = 0; axis < element.numChildren(); ++axis)
            before[axis] = element.child(axis).asDouble();
        const MPoint& now = current[static_cast<std::size_t>(index)];
        MPoint after = before + (local[i] - MPoint(now.x, now.y, now.z));
        edit.tweakBefore.emplace_back(index, before);
        edit.tweakAfter.emplace_back(index, after);
    }
    setTweaks(*edit.tweak, edit.tweakAfter);
    edits_.push_back(edit);
    return MS::kSuccess;
}

/// The tweak node of the type feeding the mesh directly (and nothing else; for UVs one of the UV set), or a new one
/// put before its input.
NodePtr PointEdits::tweakNodeFor(Node& shape, const char* tweakType, const std::string& uvSet, MStatus& status)
{
    MPlug input(shape.self(), WholeAttributePath(shape.findAttribute("inMesh")));
    MPlugArray sources, targets;
    input.connectedTo(sources, true, false);
    NodePtr source = sources.length() ? sources[0].hostNode() : nullptr;
    auto ofTheSet = [&](Node& node)
    {
        return uvSet.empty() ||
               MFnDependencyNode(MObject(node.self())).findPlug("uvSetName", true).asString() == uvSet.c_str();
    };
    if (source && source->type->name == tweakType && ofTheSet(*source) &&
        sources[0].connectedTo(targets, false, true) && targets.length() == 1)
        return source;
    MObject node = modifier_.createNode(tweakType, &status);
    if (status)
        status = modifier_.doIt();
    if (!status)
        return nullptr;
    MFnDependencyNode fn(node);
    if (!uvSet.empty())
        modifier_.newPlugValueString(fn.findPlug("uvSetName", true), MString(uvSet.c_str()));
    modifier_.disconnect(sources[0], input);
    modifier_.connect(sources[0], fn.findPlug("inputPolymesh", true));
    modifier_.connect(fn.findPlug("output", true), input);
    status = modifier_.doIt();
    return status ? NodeOf(node)->self() : nullptr;
}

void PointEdits::setGeometry(const Edit& edit, bool after)
{
    const auto& mesh = after ? edit.meshAfter : edit.meshBefore;
    const auto& curve = after ? edit.curveAfter : edit.curveBefore;
    if (mesh)
        SetMeshNodeGeometry(*edit.shape, std::make_shared<MeshGeometry>(*mesh));
    if (curve)
        SetCurveNodeGeometry(*edit.shape, std::make_shared<CurveGeometry>(*curve));
}

void PointEdits::setTweaks(Node& tweak, const std::vector<std::pair<int, MPoint>>& offsets)
{
    MPlug tweaks = TweakPlug(tweak);
    for (const auto& offset : offsets)
    {
        MPlug element = tweaks.elementByLogicalIndex(static_cast<unsigned>(offset.first));
        for (unsigned axis = 0; axis < element.numChildren(); ++axis)
            element.child(axis).setDouble(offset.second[axis]);
    }
}

MStatus PointEdits::undo()
{
    if (!applied_)
        return MS::kSuccess;
    applied_ = false;
    for (auto it = edits_.rbegin(); it != edits_.rend(); ++it)
    {
        if (it->tweak)
            setTweaks(*it->tweak, it->tweakBefore);
        else
            setGeometry(*it, false);
    }
    return modifier_.undoIt();
}

MStatus PointEdits::redo()
{
    MStatus status = modifier_.doIt();
    if (!status)
        return status;
    applied_ = true;
    for (const auto& edit : edits_)
    {
        if (edit.tweak)
            setTweaks(*edit.tweak, edit.tweakAfter);
        else
            setGeometry(edit, true);
    }
    return MS::kSuccess;
}

} // namespace MayaHost
