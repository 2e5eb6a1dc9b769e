// The geometry point iterator.
#include <maya/MItGeometry.h>

#include <maya/MDataHandle.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MPlug.h>

#include "StandIns/Maya/src/api/ShapeFunctionSet.h"
#include "StandIns/Maya/src/nodes/CurveNode.h"
#include "StandIns/Maya/src/nodes/MeshNode.h"

using namespace MayaHost;

/// What the iterator goes over: the geometry (a mesh's or a curve's), the matrix of its world space and, for a
/// shape node, the node (whose output the geometry is, read again after each change).
struct MItGeometry::Target
{
    std::shared_ptr<MeshGeometry> mesh;
    std::shared_ptr<CurveGeometry> curve;
    MMatrix world;
    MObject node;

    int size() const { return mesh ? mesh->numVertices() : curve ? static_cast<int>(curve->cvs.size()) : 0; }
    void refresh()
    {
        if (node.isNull())
            return;
        if (mesh)
            mesh = MeshGeometryForRead(node);
        else if (curve)
            curve = CurveGeometryForRead(node);
    }
};

namespace
{
/// The points an object group (or all points) names, with the group's weights.
void GroupPoints(const GeometryData* data, unsigned groupId, int size, std::vector<int>& points,
                 std::vector<float>& weights)
{
    auto group = data ? data->objectGroups.find(groupId) : decltype(data->objectGroups)::const_iterator();
    if (!data || groupId == 0 || group == data->objectGroups.end())
    {
        for (int i = 0; i < size; ++i)
            points.push_back(i);
        return;
    }
    const MIntArray indices = group->second->allIndices();
    for (unsigned k = 0; k < indices.length(); ++k)
        if (indices[k] >= 0 && indices[k] < size)
        {
            points.push_back(indices[k]);
            weights.push_back(k < group->second->weights.length() ? float(group->second->weights[k]) : 1.0f);
        }
}
} // namespace

MItGeometry::MItGeometry(MDataHandle& handle, unsigned int groupId, bool readOnly, MStatus* status)
    : readOnly_(readOnly)
{
    auto data = handle.hostSlot() ? handle.hostSlot()->value.data : nullptr;
    auto* geometry = dynamic_cast<GeometryData*>(data.get());
    target_ = std::make_shared<Target>();
    target_->mesh = GeometryOfData<MeshData>(data);
    target_->curve = GeometryOfData<CurveData>(data);
    if (geometry)
        target_->world = geometry->matrix;
    if (!target_->mesh && !target_->curve)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "MItGeometry: the handle holds no mesh or curve"));
        return;
    }
    GroupPoints(geometry, groupId, target_->size(), points_, weights_);
    SetStatus(status, MS::kSuccess);
}

MItGeometry::MItGeometry(MDataHandle& handle, bool readOnly, MStatus* status)
    : MItGeometry(handle, 0u, readOnly, status)
{
}

MItGeometry::MItGeometry(const MObject& geometry, MStatus* status)
    : readOnly_(false)
{
    target_ = std::make_shared<Target>();
    // Data is iterated itself; a shape node through its output, changed through the node.
    target_->node = NodeOf(geometry) ? geometry : MObject();
    if ((target_->mesh = MeshGeometryForRead(geometry)))
        target_->world = MeshWorldMatrix(geometry);
    else if ((target_->curve = CurveGeometryForRead(geometry)))
        target_->world = CurveWorldMatrix(geometry);
    if (!target_->mesh && !target_->curve)
    {
        SetStatus(status, MStatus(MS::kInvalidParameter, "MItGeometry: the object holds no mesh or curve"));
        return;
    }
    GroupPoints(nullptr, 0, target_->size(), points_, weights_);
    SetStatus(status, MS::kSuccess);
}

MItGeometry::MItGeometry(const MDagPath& path, const MObject& component, MStatus* status)
{
    MDagPath shape = path;
    if (!shape.hasFn(MFn::kMesh) && !shape.hasFn(MFn::kNurbsCurve))
        shape.extendToShape();
    *this = MItGeometry(shape.node(), status);
    if (target_)
        target_->world = shape.inclusiveMatrix();
    if (!component.isNull() && target_ && (target_->mesh || target_->curve))
    {
        MIntArray elements;
        MFnSingleIndexedComponent(component).getElements(elements);
        points_.clear();
        for (int i : elements)
            if (i >= 0 && i < target_->size())
                points_.push_back(i);
    }
}

MItGeometry::~MItGeometry() = default;

bool MItGeometry::isDone(MStatus* status) const
{
    SetStatus(status, MS::kSuccess);
    return position_ >= points_.size();
}

MStatus MItGeometry::next()
{
    if (position_ < points_.size())
        ++position_;
    return MS::kSuccess;
}

MStatus MItGeometry::reset()
{
    position_ = 0;
    return MS::kSuccess;
}

MStatus MItGeometry::onPoint() const
{
    if (!target_ || (!target_->mesh && !target_->curve))
        return MStatus(MS::kFailure, "MItGeometry: no geometry is iterated");
    if (position_ >= points_.size())
        return MStatus(MS::kFailure, "MItGeometry: the iterator is past its points");
    return MS::kSuccess;
}

int MItGeometry::index(MStatus* status) const
{
    MStatus s = onPoint();
    SetStatus(status, s);
    return s ? points_[position_] : -1;
}

int MItGeometry::count(MStatus* status) const
{
    SetStatus(status, target_ ? MStatus(MS::kSuccess) : MStatus(MS::kFailure, "MItGeometry: no geometry"));
    return static_cast<int>(points_.size());
}

float MItGeometry::weight(MStatus* status) const
{
    MStatus s = onPoint();
    SetStatus(status, s);
    return s && position_ < weights_.size() ? weights_[position_] : 1.0f;
}

MMatrix MItGeometry::spaceMatrix(MSpace::Space space) const
{
    return space == MSpace::kWorld ? target_->world : MMatrix();
}

MPoint MItGeometry::point(int index) const
{
    if (target_->mesh)
    {
        const MFloatPoint& p = target_->mesh->points()[static_cast<std::size_t>(index)];
        return MPoint(p.x, p.y, p.z);
    }
    return target_->curve->cvs[static_cast<std::size_t>(index)];
}

void MItGeometry::setPoints(const std::vector<std::pair<int, MPoint>>& changes)
{
    Node* node = NodeOf(target_->node);
    const bool history =
        node && MFnDependencyNode(target_->node).findPlug(target_->mesh ? "inMesh" : "create", true).isDestination();
    if (history && target_->mesh)
    {
        // A mesh with history shows its input: its points move by tweaks on top of it, as in Maya.
        MPlug tweaks = MFnDependencyNode(target_->node).findPlug("pnts", true);
        std::vector<std::pair<unsigned, MFloatVector>> offsets;
        for (const auto& [index, p] : changes)
        {
            MPlug tweak = tweaks.elementByLogicalIndex(static_cast<unsigned>(index));
            const MPoint now = point(index);
            MFloatVector offset;
            for (unsigned axis = 0; axis < 3; ++axis)
                offset[axis] = tweak.child(axis).asFloat() + static_cast<float>(p[axis] - now[axis]);
            offsets.emplace_back(static_cast<unsigned>(index), offset);
        }
        SetMeshNodeTweaks(*node, offsets);
    }
    else if (history)
    {
        // A curve with history: its control points' offsets.
        MPlug offsets = MFnDependencyNode(target_->node).findPlug("controlPoints", true);
        for (const auto& [index, p] : changes)
        {
            MPlug offset = offsets.elementByLogicalIndex(static_cast<unsigned>(index));
            const MPoint now = point(index);
            for (unsigned axis = 0; axis < 3; ++axis)
                offset.child(axis).setDouble(offset.child(axis).asDouble() + p[axis] - now[axis]);
        }
    }
    else
    {
        auto mesh = node && target_->mesh ? MeshGeometryForWrite(target_->node) : target_->mesh;
        auto curve = node && target_->curve ? CurveGeometryForWrite(target_->node) : target_->curve;
        for (const auto& [index, p] : changes)
            if (mesh)
                mesh->editPoints()[static_cast<std::size_t>(index)] = MFloatPoint(float(p.x), float(p.y), float(p.z));
            else
            {
                MPoint& cv = curve->cvs[static_cast<std::size_t>(index)];
                cv = MPoint(p.x, p.y, p.z, cv.w);
            }
        if (node)
            mesh ? MeshGeometryChanged(target_->node) : CurveGeometryChanged(target_->node);
    }
    target_->refresh();
}

MPoint MItGeometry::position(MSpace::Space space, MStatus* status) const
{
    MStatus s = onPoint();
    SetStatus(status, s);
    return s ? point(points_[position_]) * spaceMatrix(space) : MPoint();
}

MStatus MItGeometry::setPosition(const MPoint& p, MSpace::Space space)
{
    MStatus s = onPoint();
    if (!s)
        return s;
    if (readOnly_)
        return MStatus(MS::kFailure, "MItGeometry: the iterator is read-only");
    setPoints({{points_[position_], p * spaceMatrix(space).inverse()}});
    return MS::kSuccess;
}

MStatus MItGeometry::allPositions(MPointArray& points, MSpace::Space space) const
{
    if (!target_ || (!target_->mesh && !target_->curve))
        return MStatus(MS::kFailure, "MItGeometry: no geometry is iterated");
    points.clear();
    const MMatrix m = spaceMatrix(space);
    for (int i : points_)
        points.append(point(i) * m);
    return MS::kSuccess;
}

MStatus MItGeometry::setAllPositions(const MPointArray& points, MSpace::Space space)
{
    if (!target_ || (!target_->mesh && !target_->curve))
        return MStatus(MS::kFailure, "MItGeometry: no geometry is iterated");
    if (readOnly_)
        return MStatus(MS::kFailure, "MItGeometry: the iterator is read-only");
    if (points.length() != points_.size())
        return MStatus(MS::kInvalidParameter, "MItGeometry: one position per point is needed");
    const MMatrix toObject = spaceMatrix(space).inverse();
    std::vector<std::pair<int, MPoint>> changes;
    for (std::size_t k = 0; k < points_.size(); ++k)
        changes.emplace_back(points_[k], points[static_cast<unsigned>(k)] * toObject);
    setPoints(changes);
    return MS::kSuccess;
}
