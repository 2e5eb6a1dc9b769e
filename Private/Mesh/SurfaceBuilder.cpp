// Surface growing over a Delaunay triangulation.
#include "Private/Mesh/SurfaceBuilder.h"

#include "NativeTools/Assert.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace Zantiv::Hirsuvel
{

using Geometry::Vector3;

namespace
{

std::size_t CombineHash(std::size_t seed, int value)
{
    return seed ^ (std::hash<int>()(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

int PointAt(const FaceEdge& edge, int slot)
{
    return edge.simplexPtr->pointIndices[static_cast<std::size_t>(slot)];
}

} // namespace

std::size_t PointTripleHash::operator()(const PointTriple& triple) const
{
    return CombineHash(CombineHash(CombineHash(0, triple[0]), triple[1]), triple[2]);
}

std::size_t PointPairHash::operator()(const PointPair& pair) const
{
    return CombineHash(CombineHash(0, pair[0]), pair[1]);
}

float GetAngleBetween(const Vector3& a, const Vector3& b)
{
    const float quotient = a.dot(b) / std::sqrt(a.lengthSquared() * b.lengthSquared());
    if (!(quotient > -1.0f))
    {
        return std::acos(-1.0f);
    }
    if (quotient > 1.0f)
    {
        return 0.0f;
    }
    return std::acos(quotient);
}

std::array<FaceEdge, 3> GetEdgesOfFace(const FaceEdge& face)
{
    std::array<FaceEdge, 3> result;
    std::size_t count = 0;
    for (int m = 0; m < 4; ++m)
    {
        if (m != face.faceIndex)
        {
            result[count++] = FaceEdge{face.simplexPtr, face.faceIndex, m};
        }
    }
    return result;
}

PointTriple GetSortedFacePointIndices(const FaceEdge& face)
{
    PointTriple triple{};
    std::size_t count = 0;
    for (int m = 0; m < 4; ++m)
    {
        if (m != face.faceIndex)
        {
            triple[count++] = PointAt(face, m);
        }
    }
    std::sort(triple.begin(), triple.end());
    return triple;
}

PointPair GetSortedEdgePointIndices(const FaceEdge& edge)
{
    PointPair pair{};
    std::size_t count = 0;
    for (int m = 0; m < 4; ++m)
    {
        if (m != edge.faceIndex && m != edge.adjFaceIndex)
        {
            pair[count++] = PointAt(edge, m);
        }
    }
    if (pair[0] > pair[1])
    {
        std::swap(pair[0], pair[1]);
    }
    return pair;
}

void GetEdgePoints(const FaceEdge& edge, const std::vector<Vector3>& points, Vector3& a, Vector3& b)
{
    bool first = true;
    for (int m = 0; m < 4; ++m)
    {
        if (m != edge.faceIndex && m != edge.adjFaceIndex)
        {
            (first ? a : b) = points[static_cast<std::size_t>(PointAt(edge, m))];
            first = false;
        }
    }
}

const Vector3& GetThirdPoint(const FaceEdge& edge, const std::vector<Vector3>& points)
{
    return points[static_cast<std::size_t>(PointAt(edge, edge.adjFaceIndex))];
}

std::vector<FaceEdge> GetAdjacentFaceEdges(const FaceEdge& edge, bool includeEdge)
{
    std::vector<FaceEdge> res;
    if (includeEdge)
    {
        res.push_back(edge);
    }
    const Simplex* const start = edge.simplexPtr;
    const Simplex* current = start;
    int k = edge.adjFaceIndex;
    int j = edge.faceIndex;
    int c = current->pointIndices[static_cast<std::size_t>(edge.faceIndex)];
    do
    {
        if (c != -1)
        {
            res.push_back(FaceEdge{current, k, j});
        }
        const Simplex* const neighborPtr = current->neighbors[static_cast<std::size_t>(k)];
        ZANTIV_REQUIRE(neighborPtr != nullptr, std::logic_error);

        int neighborSimplexAdjFaceIndex = 4;
        for (int slot = 0; slot < 4; ++slot)
        {
            if (neighborPtr->neighbors[static_cast<std::size_t>(slot)] == current)
            {
                neighborSimplexAdjFaceIndex = slot;
                break;
            }
        }
        ZANTIV_REQUIRE(neighborSimplexAdjFaceIndex != 4, std::logic_error);

        int neighborFaceAdjFaceIndex = 4;
        for (int slot = 0; slot < 4; ++slot)
        {
            if (slot != neighborSimplexAdjFaceIndex && neighborPtr->pointIndices[static_cast<std::size_t>(slot)] == c)
            {
                neighborFaceAdjFaceIndex = slot;
                break;
            }
        }
        ZANTIV_REQUIRE(neighborFaceAdjFaceIndex != 4, std::logic_error);

        c = neighborPtr->pointIndices[static_cast<std::size_t>(neighborSimplexAdjFaceIndex)];
        current = neighborPtr;
        k = neighborFaceAdjFaceIndex;
        j = neighborSimplexAdjFaceIndex;
    } while (current->neighbors[static_cast<std::size_t>(k)] != start);

    if (!(res.size() > (includeEdge ? 1u : 0u)))
    {
        RaiseAssertFailure<std::logic_error>("res.size() > ( includeEdge ? 1 : 0 )", "", ZANTIV_LOCATION);
    }
    return res;
}

SurfaceBuilder::SurfaceBuilder(const std::vector<Vector3>& points)
    : points_(&points)
{
}

bool SurfaceBuilder::TryAddFace(const FaceEdge& face)
{
    const PointTriple triple = GetSortedFacePointIndices(face);
    if (!triedFaces_.insert(triple).second)
    {
        return false;
    }
    const std::vector<Vector3>& points = *points_;
    for (int index : triple)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= points.size())
        {
            return false;
        }
    }

    const std::array<FaceEdge, 3> faceEdges = GetEdgesOfFace(face);
    std::array<EdgeFaces*, 3> existing = {nullptr, nullptr, nullptr};
    for (std::size_t k = 0; k < faceEdges.size(); ++k)
    {
        const FaceEdge& e = faceEdges[k];
        const auto found = edges_.find(GetSortedEdgePointIndices(e));
        if (found == edges_.end())
        {
            continue;
        }
        EdgeFaces& entry = found->second;
        if (entry.second.simplexPtr != nullptr)
        {
            return false;
        }
        Vector3 a;
        Vector3 b;
        GetEdgePoints(e, points, a, b);
        const Vector3& y = GetThirdPoint(entry.first, points);
        const Vector3& x = GetThirdPoint(e, points);
        if (GetAngleBetween((b - a).cross(x - a), (y - a).cross(b - a)) > maxAdjFacesAngle)
        {
            return false;
        }
        existing[k] = &entry;
    }

    for (std::size_t k = 0; k < faceEdges.size(); ++k)
    {
        const FaceEdge& e = faceEdges[k];
        if (existing[k] != nullptr)
        {
            existing[k]->second = e;
            continue;
        }
        const PointPair key = GetSortedEdgePointIndices(e);
        const bool insertedNewEdge = edges_.emplace(key, EdgeFaces{e, FaceEdge{}}).second;
        ZANTIV_REQUIRE(insertedNewEdge, std::logic_error);
        edgeOrder_.push_back(key);
    }

    const bool insertedNewFace = addedFaces_.insert(triple).second;
    ZANTIV_REQUIRE(insertedNewFace, std::logic_error);
    faces_.push_back(face);
    return true;
}

void SurfaceBuilder::Expand(int maxPasses)
{
    const std::vector<Vector3>& points = *points_;
    std::vector<FaceEdge> front;
    front.reserve(edgeOrder_.size());
    for (const PointPair& key : edgeOrder_)
    {
        front.push_back(edges_.at(key).first);
    }

    struct Candidate
    {
        FaceEdge face;
        float angle;
        float size;
    };
    std::vector<Candidate> candidates;
    std::vector<FaceEdge> next;
    int passes = 0;
    while (!front.empty() && passes != maxPasses)
    {
        next.clear();
        for (const FaceEdge& f : front)
        {
            if (edges_.at(GetSortedEdgePointIndices(f)).second.simplexPtr != nullptr)
            {
                continue;
            }
            Vector3 a;
            Vector3 b;
            GetEdgePoints(f, points, a, b);
            const Vector3 normal = (GetThirdPoint(f, points) - a).cross(b - a);

            const std::vector<FaceEdge> around = GetAdjacentFaceEdges(f, false);
            candidates.clear();
            candidates.reserve(around.size());
            for (const FaceEdge& c : around)
            {
                const Vector3& x = GetThirdPoint(c, points);
                const float angle = GetAngleBetween(normal, (b - a).cross(x - a));
                if (angle > maxAdjFacesAngle)
                {
                    continue;
                }
                candidates.push_back(Candidate{c, angle, std::max((b - x).lengthSquared(), (a - x).lengthSquared())});
            }
            if (candidates.empty())
            {
                continue;
            }
            float minSize = candidates.front().size;
            for (const Candidate& candidate : candidates)
            {
                minSize = std::min(minSize, candidate.size);
            }
            float minAdjFaceAng = maxAdjFacesAngle + 1;
            const Candidate* chosen = nullptr;
            for (const Candidate& candidate : candidates)
            {
                if (candidate.size == minSize && candidate.angle < minAdjFaceAng)
                {
                    minAdjFaceAng = candidate.angle;
                    chosen = &candidate;
                }
            }
            ZANTIV_REQUIRE(minAdjFaceAng != maxAdjFacesAngle + 1, std::logic_error);

            if (TryAddFace(chosen->face))
            {
                for (int m = 0; m < 4; ++m)
                {
                    if (m != chosen->face.faceIndex && m != chosen->face.adjFaceIndex)
                    {
                        next.push_back(FaceEdge{chosen->face.simplexPtr, chosen->face.faceIndex, m});
                    }
                }
            }
        }
        front.swap(next);
        ++passes;
    }
}

} // namespace Zantiv::Hirsuvel
