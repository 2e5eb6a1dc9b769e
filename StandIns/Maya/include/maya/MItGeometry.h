// Iterator over the points of geometry (a mesh's vertices, a curve's CVs): of the geometry in a data handle (all of
// it, or the object group of an id, as a deformer gets it), of geometry data, or of a shape by path. Positions are
// read and, unless the iterator is read-only, set.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <maya/MDagPath.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MPointArray.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MDataHandle;

namespace MayaHost
{
class MeshGeometry;
class CurveGeometry;
} // namespace MayaHost

class OPENMAYA_EXPORT MItGeometry
{
public:
    /// The points of the handle's geometry in the object group of the id (all of them for an id its geometry has no
    /// group of).
    MItGeometry(MDataHandle& dataHandle, unsigned int groupId, bool readOnly = true, MStatus* status = nullptr);
    MItGeometry(MDataHandle& dataHandle, bool readOnly = true, MStatus* status = nullptr);
    /// The points of a shape node or of geometry data.
    MItGeometry(const MObject& geometry, MStatus* status = nullptr);
    /// The points of the shape a path leads to, or of its component.
    MItGeometry(const MDagPath& path, const MObject& component = MObject::kNullObj, MStatus* status = nullptr);
    virtual ~MItGeometry();

    bool isDone(MStatus* status = nullptr) const;
    MStatus next();
    MStatus reset();
    /// The index of the point the iterator is on, and how many points it goes over.
    int index(MStatus* status = nullptr) const;
    int count(MStatus* status = nullptr) const;
    int exactCount(MStatus* status = nullptr) const { return count(status); }
    /// A component's weight for the point (1 without weights).
    float weight(MStatus* status = nullptr) const;

    MPoint position(MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    /// Fails with kFailure for a read-only iterator.
    MStatus setPosition(const MPoint& point, MSpace::Space space = MSpace::kObject);
    MStatus allPositions(MPointArray& points, MSpace::Space space = MSpace::kObject) const;
    /// Gives every point iterated its position from the array (one per point); kInvalidParameter for another length.
    MStatus setAllPositions(const MPointArray& points, MSpace::Space space = MSpace::kObject);

private:
    struct Target;
    MStatus onPoint() const;
    MMatrix spaceMatrix(MSpace::Space space) const;
    MPoint point(int index) const;
    /// Gives points (by index) new object-space positions: in the geometry itself, or for a shape with history as
    /// offsets on top of its input (a mesh's tweaks, a curve's control points).
    void setPoints(const std::vector<std::pair<int, MPoint>>& changes);

    std::shared_ptr<Target> target_;
    std::vector<int> points_;
    std::vector<float> weights_;
    std::size_t position_ = 0;
    bool readOnly_ = true;
};
