// Whether a point lies inside a closed polygon mesh, and which face lies nearest to it along one coordinate axis:
// the faces are projected onto the plane across the axis and filed in a square grid, and a query casts a ray along
// the axis through the point and counts the faces it crosses above and below.
#pragma once

#include "Geometry/Native/Box.h"
#include "Geometry/Native/Matrix.h"
#include "Geometry/Native/PolygonMesh.h"

#include <vector>

namespace Zantiv::Geometry
{

/// Built once by Initialize, then read-only: any number of threads may query it at once. The mesh is not owned;
/// it must outlive the tester and its faces must not change while the tester is used.
class PolygonMeshInsideTester
{
public:
    /// One face as filed in the grid: its projected box grown by 1e-4, its projected polygon with every corner
    /// moved 1e-4 away from the box centre, and its index.
    struct FaceEntry
    {
        Box<2, float> box;
        std::vector<Vector2> polygon;
        int faceIndex = -1;
    };

    /// Files the faces of the mesh in a resolution × resolution grid (10 for 0 or less) across axis (0, 1 or 2;
    /// another value builds nothing). Each cell lists the faces whose grown box overlaps it, in face order, so
    /// results never depend on thread scheduling; the faces are measured in parallel while ParallelLoopsEnabled is
    /// on. Initialising again replaces the grid. A mesh without vertices or faces builds nothing, and every query
    /// then answers false or -1.
    void Initialize(const PolygonMesh& mesh, int axis, int resolution);

    /// True when the ray along the axis through the point crosses faces both above and below it and an odd number
    /// on at least one side. Points outside the grid, and points of a grid whose cells have no extent (a mesh flat
    /// across the projection plane), are outside. Never fails.
    bool IsInside(const Vector3& point) const;

    /// The face whose crossing with the axis line through the point is nearest to the point (the lower face index
    /// on ties), or -1. distance receives |point[axis] - hit[axis]| (not a number when the point's cell does not
    /// exist, 3.4028235e38 when no face is crossed), hit the crossing ((0, 0, 0) when none) and triangle the fan
    /// triangle of the face that was hit (0 for corners 0, 1, 2; -1 when none).
    int FindNearestFaceAlongAxis(const Vector3& point, float& distance, Vector3& hit, int& triangle) const;

    /// False, outputs untouched, when no face is crossed; otherwise distance and normal receive the nearest face's
    /// distance and normal (the mesh's face normal) and the result is true when the point lies on or behind it.
    bool IsBehindNearestFace(const Vector3& point, float& distance, Vector3& normal) const;

    /// Whether the ray along the axis through the projected point (u, v) crosses the entry's face: a crossing test
    /// in the plane, then the ray from axis coordinate -90000 against the face's fan triangles in space. hit and
    /// triangle receive the first triangle hit, or (0, 0, 0) and -1.
    bool IntersectFace(const FaceEntry& entry, const Vector2& uv, Vector3& hit, int& triangle) const;

    /// The point with coordinate at the axis position and u, v in the other two, in order.
    static Vector3 LiftToAxis(float u, float v, int axis, float coordinate);

    int GetResolution() const { return resolution_; }
    int GetAxis() const { return axis_; }

    /// Grid entries in total (a face counts once per cell it overlaps).
    std::size_t GetEntryCount() const;

private:
    struct Cell
    {
        Box<2, float> rectangle;
        std::vector<int> entries;
    };

    Vector2 Project(const Vector3& point) const;
    /// The cell of a projected point, or null outside the grid or in a cell without extent.
    const Cell* FindCell(const Vector2& uv) const;
    FaceEntry MakeEntry(int face) const;

    int resolution_ = 10;
    const PolygonMesh* mesh_ = nullptr;
    std::vector<Cell> cells_;
    Vector2 cellSize_ = Vector2(0.0f, 0.0f);
    Vector2 gridMin_ = Vector2(0.0f, 0.0f);
    int axis_ = 2;
    std::vector<FaceEntry> faces_;
};

} // namespace Zantiv::Geometry
