// GestureMeshSnap: closest-point queries on a distribution mesh for the length of one manipulator gesture. The
// mesh intersector and the mesh access (the costly parts) are built on the first query after Begin and kept until
// End, so a drag of many steps builds them once.
#pragma once

#include <maya/MMatrix.h>
#include <maya/MMeshIntersector.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MVector.h>

#include <memory>

namespace Zantiv::Plugins
{
class MeshAccessHandle;
}

namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
{

class TriangleMeshAccess;

class GestureMeshSnap
{
public:
    /// Where a point lands on the mesh, in the mesh's object space.
    struct Snap
    {
        MPoint point;
        /// The surface normal the intersector reports there.
        MVector normal;
        /// The triangle in the mesh access's numbering and the barycentric coordinates (u, v, 1 - u - v).
        int triangle = 0;
        MVector coordinates;
    };

    GestureMeshSnap();
    ~GestureMeshSnap();

    /// Starts a gesture with a new intersector not built yet (dropping any earlier one).
    void Begin();
    /// Starts one only when there is none.
    void Ensure();
    /// Ends the gesture: the intersector goes.
    void End();
    bool IsActive() const { return intersector_ != nullptr; }

    /// The gesture's intersector, built over the mesh on first use; null without a gesture or when it cannot be
    /// built (reported).
    MMeshIntersector* Prepare(const MObject& mesh);
    /// The closest point of the mesh to the object-space point, without a distance limit. Outside a gesture it
    /// builds an intersector for this query alone. False, reported, when the mesh cannot be queried.
    bool ClosestPoint(const MObject& mesh, const MPoint& point, Snap& snap);
    /// The gesture's read-only access to the mesh, opened on first use; null outside a gesture or for a null mesh.
    TriangleMeshAccess* GetGestureAccess(const MObject& mesh);

private:
    /// The mesh access of the gesture, opened with the intersector.
    MeshAccessHandle& Access(const MObject& mesh);

    std::unique_ptr<MMeshIntersector> intersector_;
    bool built_ = false;
    std::unique_ptr<MeshAccessHandle> access_;
};

} // namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel
