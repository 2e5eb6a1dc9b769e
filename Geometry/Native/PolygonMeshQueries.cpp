// Surface queries of the polygon mesh: texture coordinate at a point, point at a texture coordinate, closest
// point. All three scan the faces linearly; the texture queries remember their last face in a context.
#include "Geometry/Native/ClosestPointOnTriangle.h"
#include "Geometry/Native/PolygonMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zantiv::Geometry
{
namespace
{

constexpr double TwoPi = 6.283185307179586;

// True when p lies on a's side of the line through b and c, the line itself included.
bool IsOnSameSide(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c)
{
    const Vector3 side = c - b;
    return side.cross(a - b).dot(side.cross(p - b)) >= 0.0f;
}

float SignedArea2D(const Vector2& a, const Vector2& b, const Vector2& c)
{
    return (a.x() - c.x()) * (b.y() - c.y()) - (b.x() - c.x()) * (a.y() - c.y());
}

// Runs the face search of the texture queries: the remembered face first, then every face in index order.
template <typename FaceTest>
Vector3 SearchFaces(unsigned faceCount, IGeometryEvaluationContext* context, FaceTest&& test)
{
    Vector3 result(0.0f, 0.0f, 0.0f);
    auto* remembered = dynamic_cast<PolygonMesh::GeometryEvaluationContext*>(context);
    if (remembered != nullptr && remembered->lastFaceIndex >= 0 &&
        static_cast<unsigned>(remembered->lastFaceIndex) < faceCount &&
        test(static_cast<unsigned>(remembered->lastFaceIndex), result))
    {
        return result;
    }
    for (unsigned face = 0; face < faceCount; ++face)
    {
        if (test(face, result))
        {
            if (remembered != nullptr)
            {
                remembered->lastFaceIndex = static_cast<int>(face);
            }
            return result;
        }
    }
    return Vector3(0.0f, 0.0f, 0.0f);
}

} // namespace

Vector3 PolygonMesh::GetTextureCoordinate(const Vector3& point, IGeometryEvaluationContext* context) const
{
    if (!HasTextureMapping())
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return SearchFaces(GetFaceCount(), context,
                       [&](unsigned face, Vector3& out) { return GetTextureCoordinateInFace(point, face, out); });
}

Vector3 PolygonMesh::GetPositionAtTextureCoordinate(const Vector2& uv, IGeometryEvaluationContext* context) const
{
    if (!HasTextureMapping())
    {
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return SearchFaces(GetFaceCount(), context,
                       [&](unsigned face, Vector3& out)
                       { return GetPositionAtTextureCoordinateInFace(uv, face, out); });
}

bool PolygonMesh::GetTextureCoordinateInFace(const Vector3& point, unsigned face, Vector3& out) const
{
    const int n = GetFaceVertexCount(face);
    const int f = static_cast<int>(face);

    // Containment by the sum of the angles the sides subtend at the point.
    bool touching = false;
    float angleSum = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const Vector3 a = GetFaceVertex(f, i) - point;
        const Vector3 b = GetFaceVertex(f, (i + 1) % n) - point;
        const float la = a.length();
        const float lb = b.length();
        if (la * lb <= 0.1f)
        {
            touching = true;
            break;
        }
        float cosine = a.dot(b) / (la * lb);
        cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
        angleSum += std::acos(cosine);
    }
    if (!touching && !(std::abs(static_cast<double>(angleSum) - TwoPi) < 0.1))
    {
        return false;
    }

    // Area weights in the first fan triangle that holds the point.
    Vector3 result(0.0f, 0.0f, 0.0f);
    int chosen = 0;
    if (n == 3)
    {
        chosen = 1;
    }
    else
    {
        const Vector3& v0 = GetFaceVertex(f, 0);
        for (int i = 1; i + 1 < n && chosen == 0; ++i)
        {
            const Vector3& vi = GetFaceVertex(f, i);
            const Vector3& vj = GetFaceVertex(f, i + 1);
            if (IsOnSameSide(point, v0, vi, vj) && IsOnSameSide(point, vi, v0, vj) && IsOnSameSide(point, vj, v0, vi))
            {
                chosen = i;
            }
        }
    }
    if (chosen != 0)
    {
        const Vector3& v0 = GetFaceVertex(f, 0);
        const Vector3& vi = GetFaceVertex(f, chosen);
        const Vector3& vj = GetFaceVertex(f, chosen + 1);
        const float w0 = Hirsuvel::GetTriangleArea(point, vi, vj);
        const float wi = Hirsuvel::GetTriangleArea(point, v0, vj);
        const float wj = Hirsuvel::GetTriangleArea(point, v0, vi);
        const float sum = w0 + wi + wj;
        if (sum > 0.0f)
        {
            result = GetFaceTextureCoordinate(face, 0) * (w0 / sum) +
                     GetFaceTextureCoordinate(face, static_cast<unsigned>(chosen)) * (wi / sum) +
                     GetFaceTextureCoordinate(face, static_cast<unsigned>(chosen + 1)) * (wj / sum);
        }
    }
    out = result;
    return true;
}

bool PolygonMesh::GetPositionAtTextureCoordinateInFace(const Vector2& uv, unsigned face, Vector3& out) const
{
    const int n = GetFaceVertexCount(face);
    const auto corner2D = [&](int k)
    {
        const Vector3& t = GetFaceTextureCoordinate(face, static_cast<unsigned>(k));
        return Vector2(t.x(), t.y());
    };
    const float u = uv.x();
    const float v = uv.y();

    // Containment by counting the sides crossed by a ray towards +u.
    int crossings = 0;
    for (int k = 1; k <= n; ++k)
    {
        const Vector2 q0 = corner2D(k - 1);
        const Vector2 q1 = corner2D(k % n);
        const float x0 = q0.x();
        const float y0 = q0.y();
        const float x1 = q1.x();
        const float y1 = q1.y();
        if (v > std::min(y0, y1) && v <= std::max(y0, y1) && u <= std::max(x0, x1) && std::abs(y0 - y1) > 1e-5f &&
            (std::abs(x0 - x1) <= 1e-5f || u <= (v - y0) * (x1 - x0) / (y1 - y0) + x0))
        {
            ++crossings;
        }
    }
    if (crossings % 2 == 0)
    {
        return false;
    }

    // Area weights in the first fan triangle whose three signs agree.
    Vector3 result(0.0f, 0.0f, 0.0f);
    int chosen = 0;
    const Vector2 q0 = n > 0 ? corner2D(0) : Vector2(0.0f, 0.0f);
    if (n == 3)
    {
        chosen = 1;
    }
    else
    {
        for (int i = 1; i + 1 < n && chosen == 0; ++i)
        {
            const Vector2 qi = corner2D(i);
            const Vector2 qj = corner2D(i + 1);
            const bool s1 = SignedArea2D(uv, qi, qj) < 0.0f;
            const bool s2 = SignedArea2D(uv, q0, qi) < 0.0f;
            const bool s3 = SignedArea2D(uv, qj, q0) < 0.0f;
            if (s1 == s2 && s2 == s3)
            {
                chosen = i;
            }
        }
    }
    if (chosen != 0)
    {
        const Vector2 qi = corner2D(chosen);
        const Vector2 qj = corner2D(chosen + 1);
        const float w0 = std::abs(SignedArea2D(uv, qi, qj)) / 2.0f;
        const float wi = std::abs(SignedArea2D(uv, q0, qj)) / 2.0f;
        const float wj = std::abs(SignedArea2D(uv, q0, qi)) / 2.0f;
        const float sum = w0 + wi + wj;
        if (sum > 0.0f)
        {
            const int f = static_cast<int>(face);
            result = GetFaceVertex(f, 0) * (w0 / sum) + GetFaceVertex(f, chosen) * (wi / sum) +
                     GetFaceVertex(f, chosen + 1) * (wj / sum);
        }
    }
    out = result;
    return true;
}

Vector3 PolygonMesh::GetClosestPoint(const Vector3& point) const
{
    float best = std::numeric_limits<float>::max();
    Vector3 result(0.0f, 0.0f, 0.0f);
    const unsigned faceCount = GetFaceCount();
    for (unsigned face = 0; face < faceCount; ++face)
    {
        const int n = GetFaceVertexCount(face);
        const int f = static_cast<int>(face);
        if (n < 3)
        {
            continue;
        }
        const Vector3& a = GetFaceVertex(f, 0);
        for (int j = 1; j + 1 < n; ++j)
        {
            const Vector3& b = GetFaceVertex(f, j);
            const Vector3& c = GetFaceVertex(f, j + 1);
            float s = 0.0f;
            float t = 0.0f;
            const float d = Hirsuvel::GetClosestPointOnTriangle(point, a, b, c, &s, &t);
            if (d < best)
            {
                best = d;
                result = a + (b - a) * s + (c - a) * t;
            }
        }
    }
    return result;
}

} // namespace Zantiv::Geometry
