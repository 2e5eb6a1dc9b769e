// Point-in-mesh test over a grid of projected faces.
#include "Private/Mesh/PolygonMeshInsideTester.h"

#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zantiv::Geometry
{

namespace
{

constexpr float FaceMargin = 1e-4f;
constexpr float RayStart = -90000.0f;

/// The ray-triangle rule of the tester, for the ray along the axis that starts at axis coordinate RayStart and
/// passes through the projected point uv; true with the hit point when the ray meets the triangle. The hit's axis
/// coordinate is solved from the plane directly, so it keeps full precision instead of the rounding of a point
/// 90000 units along the ray.
bool IntersectAxisRayTriangle(const Vector2& uv, int axis, const Vector3& a, const Vector3& b, const Vector3& c,
                              Vector3& hit)
{
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 normal = e1.cross(e2);
    if (normal[0] == 0.0f && normal[1] == 0.0f && normal[2] == 0.0f)
    {
        return false;
    }
    // The ray's direction is the unit axis, so normal · direction is the normal's axis component.
    const float den = normal[axis];
    if (std::abs(den) < 1e-5f)
    {
        return false;
    }
    const Vector3 onLine = PolygonMeshInsideTester::LiftToAxis(uv[0], uv[1], axis, 0.0f);
    const float coordinate = normal.dot(a - onLine) / den;
    if (coordinate < RayStart)
    {
        return false;
    }
    const Vector3 h = PolygonMeshInsideTester::LiftToAxis(uv[0], uv[1], axis, coordinate);
    const Vector3 w = h - a;
    const float uu = e1.dot(e1);
    const float uv2 = e1.dot(e2);
    const float vv = e2.dot(e2);
    const float wu = w.dot(e1);
    const float wv = w.dot(e2);
    const float den2 = uv2 * uv2 - uu * vv;
    const float s = (uv2 * wv - vv * wu) / den2;
    const float r = (uv2 * wu - uu * wv) / den2;
    if (s >= -1e-5f && s <= 1.00001f && r >= -1e-5f && s + r <= 1.00001f)
    {
        hit = h;
        return true;
    }
    return false;
}

} // namespace

Vector3 PolygonMeshInsideTester::LiftToAxis(float u, float v, int axis, float coordinate)
{
    switch (axis)
    {
    case 0:
        return Vector3(coordinate, u, v);
    case 1:
        return Vector3(u, coordinate, v);
    default:
        return Vector3(u, v, coordinate);
    }
}

Vector2 PolygonMeshInsideTester::Project(const Vector3& point) const
{
    switch (axis_)
    {
    case 0:
        return Vector2(point[1], point[2]);
    case 1:
        return Vector2(point[0], point[2]);
    default:
        return Vector2(point[0], point[1]);
    }
}

PolygonMeshInsideTester::FaceEntry PolygonMeshInsideTester::MakeEntry(int face) const
{
    FaceEntry entry;
    entry.faceIndex = face;
    const int cornerCount = mesh_->GetFaceVertexCount(static_cast<unsigned>(face));
    entry.polygon.reserve(static_cast<std::size_t>(std::max(cornerCount, 0)));
    Box<2, float> box = Box<2, float>::makeEmpty();
    for (int corner = 0; corner < cornerCount; ++corner)
    {
        const Vector2 p = Project(mesh_->GetFaceVertex(face, corner));
        entry.polygon.push_back(p);
        box.expand(p);
    }
    const Vector2 centre = box.center();
    for (Vector2& p : entry.polygon)
    {
        Vector2 direction = p - centre;
        const float length = direction.length();
        if (length == 0.0f || !std::isfinite(length))
        {
            direction = Vector2(1.0f, 0.0f);
        }
        else
        {
            direction /= length;
        }
        p += direction * FaceMargin;
    }
    box.grow(FaceMargin);
    entry.box = box;
    return entry;
}

void PolygonMeshInsideTester::Initialize(const PolygonMesh& mesh, int axis, int resolution)
{
    resolution_ = resolution > 0 ? resolution : 10;
    mesh_ = &mesh;
    axis_ = axis;
    cells_.clear();
    faces_.clear();
    cellSize_ = Vector2(0.0f, 0.0f);
    gridMin_ = Vector2(0.0f, 0.0f);
    if (mesh.GetVertexCount() == 0 || mesh.GetFaceCount() == 0 || axis < 0 || axis > 2)
    {
        return;
    }

    const Box<3, float> bounds = mesh.GetBoundingBox();
    gridMin_ = Project(bounds.min());
    cellSize_ = (Project(bounds.max()) - gridMin_) / static_cast<float>(resolution_);

    cells_.resize(static_cast<std::size_t>(resolution_) * static_cast<std::size_t>(resolution_));
    for (int r = 0; r < resolution_; ++r)
    {
        for (int c = 0; c < resolution_; ++c)
        {
            const Vector2 low(gridMin_[0] + static_cast<float>(c) * cellSize_[0],
                              gridMin_[1] + static_cast<float>(r) * cellSize_[1]);
            const Vector2 high(gridMin_[0] + static_cast<float>(c + 1) * cellSize_[0],
                               gridMin_[1] + static_cast<float>(r + 1) * cellSize_[1]);
            cells_[static_cast<std::size_t>(c + r * resolution_)].rectangle = Box<2, float>(low, high);
        }
    }

    // Measure the faces in parallel (each writes its own entry), then file them cell by cell in face order.
    const int faceCount = static_cast<int>(mesh.GetFaceCount());
    faces_.resize(static_cast<std::size_t>(faceCount));
    const bool measured = Hirsuvel::ParallelFor(0, faceCount,
                                                [&](int first, int last)
                                                {
                                                    for (int face = first; face < last; ++face)
                                                    {
                                                        faces_[static_cast<std::size_t>(face)] = MakeEntry(face);
                                                    }
                                                });
    if (!measured)
    {
        cells_.clear();
        faces_.clear();
        return;
    }

    const bool hasExtent =
        cellSize_[0] > 0.0f && cellSize_[1] > 0.0f && std::isfinite(cellSize_[0]) && std::isfinite(cellSize_[1]);
    for (int face = 0; face < faceCount && hasExtent; ++face)
    {
        const Box<2, float>& box = faces_[static_cast<std::size_t>(face)].box;
        // Candidate cells around the box, one cell of slack for touching boundaries; overlaps decides.
        int range[2][2];
        bool valid = true;
        for (int k = 0; k < 2; ++k)
        {
            const float low = std::floor((box.min()[k] - gridMin_[k]) / cellSize_[k]) - 1.0f;
            const float high = std::floor((box.max()[k] - gridMin_[k]) / cellSize_[k]) + 1.0f;
            if (!(low <= high) || !(high >= 0.0f) || !(low < static_cast<float>(resolution_)))
            {
                valid = false;
                break;
            }
            range[k][0] = static_cast<int>(std::max(low, 0.0f));
            range[k][1] = static_cast<int>(std::min(high, static_cast<float>(resolution_ - 1)));
        }
        if (!valid)
        {
            continue;
        }
        for (int r = range[1][0]; r <= range[1][1]; ++r)
        {
            for (int c = range[0][0]; c <= range[0][1]; ++c)
            {
                Cell& cell = cells_[static_cast<std::size_t>(c + r * resolution_)];
                if (cell.rectangle.overlaps(box))
                {
                    cell.entries.push_back(face);
                }
            }
        }
    }
}

std::size_t PolygonMeshInsideTester::GetEntryCount() const
{
    std::size_t count = 0;
    for (const Cell& cell : cells_)
    {
        count += cell.entries.size();
    }
    return count;
}

const PolygonMeshInsideTester::Cell* PolygonMeshInsideTester::FindCell(const Vector2& uv) const
{
    if (cells_.empty())
    {
        return nullptr;
    }
    int index[2];
    for (int k = 0; k < 2; ++k)
    {
        const float q = (uv[k] - gridMin_[k]) / cellSize_[k];
        // Truncation toward zero: (-1, 0) still lands in cell 0.
        if (!(q > -1.0f && q < static_cast<float>(resolution_)))
        {
            return nullptr;
        }
        index[k] = static_cast<int>(q);
    }
    const Cell& cell = cells_[static_cast<std::size_t>(index[0] + index[1] * resolution_)];
    if (!(cell.rectangle.width() > 0.0f && cell.rectangle.height() > 0.0f))
    {
        return nullptr;
    }
    return &cell;
}

bool PolygonMeshInsideTester::IntersectFace(const FaceEntry& entry, const Vector2& uv, Vector3& hit,
                                            int& triangle) const
{
    hit = Vector3(0.0f, 0.0f, 0.0f);
    triangle = -1;
    if (!entry.box.contains(uv))
    {
        return false;
    }
    const float u = uv[0];
    const float v = uv[1];
    const std::size_t n = entry.polygon.size();
    int crossings = 0;
    for (std::size_t k = 1; k <= n; ++k)
    {
        const Vector2& q0 = entry.polygon[k - 1];
        const Vector2& q1 = entry.polygon[k % n];
        const float x0 = q0[0];
        const float y0 = q0[1];
        const float x1 = q1[0];
        const float y1 = q1[1];
        if (v > std::min(y0, y1) && v <= std::max(y0, y1) && u <= std::max(x0, x1) && y0 != y1 &&
            (x0 == x1 || u <= (v - y0) * (x1 - x0) / (y1 - y0) + x0))
        {
            ++crossings;
        }
    }
    if (crossings % 2 == 0)
    {
        return false;
    }

    const int face = entry.faceIndex;
    const int cornerCount = mesh_->GetFaceVertexCount(static_cast<unsigned>(face));
    const Vector3& first = mesh_->GetFaceVertex(face, 0);
    for (int i = 1; i + 1 < cornerCount; ++i)
    {
        Vector3 found;
        if (IntersectAxisRayTriangle(uv, axis_, first, mesh_->GetFaceVertex(face, i), mesh_->GetFaceVertex(face, i + 1),
                                     found))
        {
            hit = found;
            triangle = i - 1;
            return true;
        }
    }
    return false;
}

bool PolygonMeshInsideTester::IsInside(const Vector3& point) const
{
    const Vector2 uv = Project(point);
    const Cell* cell = FindCell(uv);
    if (cell == nullptr)
    {
        return false;
    }
    int above = 0;
    int below = 0;
    for (int index : cell->entries)
    {
        Vector3 hit;
        int triangle = -1;
        if (IntersectFace(faces_[static_cast<std::size_t>(index)], uv, hit, triangle))
        {
            if (hit[axis_] > point[axis_])
            {
                ++above;
            }
            else
            {
                ++below;
            }
        }
    }
    return above != 0 && below != 0 && (above % 2 == 1 || below % 2 == 1);
}

int PolygonMeshInsideTester::FindNearestFaceAlongAxis(const Vector3& point, float& distance, Vector3& hit,
                                                      int& triangle) const
{
    distance = std::numeric_limits<float>::quiet_NaN();
    hit = Vector3(0.0f, 0.0f, 0.0f);
    triangle = -1;
    const Vector2 uv = Project(point);
    const Cell* cell = FindCell(uv);
    if (cell == nullptr)
    {
        return -1;
    }
    float best = std::numeric_limits<float>::max();
    int bestFace = -1;
    for (int index : cell->entries)
    {
        const FaceEntry& entry = faces_[static_cast<std::size_t>(index)];
        Vector3 found;
        int foundTriangle = -1;
        if (IntersectFace(entry, uv, found, foundTriangle))
        {
            const float d = std::abs(point[axis_] - found[axis_]);
            if (d < best)
            {
                best = d;
                hit = found;
                triangle = foundTriangle;
                bestFace = entry.faceIndex;
            }
        }
    }
    distance = best;
    return bestFace;
}

bool PolygonMeshInsideTester::IsBehindNearestFace(const Vector3& point, float& distance, Vector3& normal) const
{
    float foundDistance = 0.0f;
    Vector3 hit;
    int triangle = -1;
    const int face = FindNearestFaceAlongAxis(point, foundDistance, hit, triangle);
    if (face < 0)
    {
        return false;
    }
    distance = foundDistance;
    normal = mesh_->GetFaceNormal(static_cast<unsigned>(face));
    return (point - hit).dot(normal) <= 0.0f;
}

} // namespace Zantiv::Geometry
