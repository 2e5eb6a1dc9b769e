// Nearest-triangle searches through a ray-tracing library's bounding-volume hierarchy: a caller-supplied visitor
// measures every triangle that may lie within the current search radius and tightens the radius as it goes, so
// that exact point-triangle rules of any precision can run on only the few triangles near a point.
#pragma once

#include <embree3/rtcore.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zantiv::Geometry
{

/// A committed scene over one triangle list. Built once, then only read: any number of threads may search it at
/// once. The scene keeps its own copy of the positions and corners, so the inputs may change or go afterwards.
class ClosestTriangleScene
{
public:
    /// Called with the caller's context and the index of a triangle (its position in the input list); returns the
    /// distance (not squared) that a triangle must beat from then on. Returning a larger distance than before has
    /// no effect: the radius only shrinks.
    using Visitor = float (*)(void* context, std::uint32_t triangle);

    /// positions holds vertexCount points of three floats (x, y, z), corners three vertex indices per triangle.
    /// A triangle with a corner outside the vertices is left out and never visited; so are those whose flag in
    /// include is 0, when include is given (one flag per triangle). Positions that are not finite make Embree
    /// leave their triangles out as well.
    ///
    /// Failure: when Embree cannot create its device or scene (which it reports on the standard error) the scene
    /// is unusable (IsUsable false) and searches visit nothing; std::bad_alloc when storage cannot be obtained.
    ClosestTriangleScene(const float* positions, std::size_t vertexCount, const std::uint32_t* corners,
                         std::size_t triangleCount, const std::vector<unsigned char>* include = nullptr);
    ~ClosestTriangleScene();
    ClosestTriangleScene(const ClosestTriangleScene&) = delete;
    ClosestTriangleScene& operator=(const ClosestTriangleScene&) = delete;

    /// Whether the scene was built; false after an Embree failure.
    bool IsUsable() const { return scene_ != nullptr; }
    /// How many triangles went into the scene.
    std::size_t GetTriangleCount() const { return triangleCount_; }

    /// Calls visit for every triangle whose bounds come within radius of point, widened by a margin of 32 float
    /// roundings of the larger of the scene's extent and the point's magnitude (several times what the float box
    /// tests and a triangle rule computed in double precision can lose), so that a triangle the visitor would
    /// measure as near as the best one so far is never left out by rounding: ties reach the visitor too. The order
    /// of the visits is the hierarchy's. A point that is not finite visits nothing. Does not allocate.
    void Search(const float point[3], float radius, Visitor visit, void* context) const;

    /// The margin by which Search widens its radius for point (see Search); a visitor may skip measuring a
    /// triangle whose own bounds lie farther from the point than its distance to beat widened by it, as the
    /// hierarchy skips its boxes. Does not fail.
    float GetMargin(const float point[3]) const;

    /// The same with any callable taking the triangle index and returning the new distance to beat; Embree calls
    /// it through a function of its own type, in which it is expanded.
    template <class Visit>
    void Search(const float point[3], float radius, Visit& visit) const
    {
        Query(point, radius, &Visiting<Visit>, &visit);
    }

private:
    /// What a search hands to Embree's callback besides the query.
    struct VisitContext
    {
        void* visitor;
        const std::uint32_t* inputIndices;
        float margin;
    };

    // Embree's callback for a visitor of type Visit: visits the triangle and shrinks the query's radius to the
    // distance it returns, widened by the margin.
    template <class Visit>
    static bool Visiting(RTCPointQueryFunctionArguments* arguments)
    {
        const auto& context = *static_cast<const VisitContext*>(arguments->userPtr);
        const std::uint32_t triangle =
            context.inputIndices != nullptr ? context.inputIndices[arguments->primID] : arguments->primID;
        const float radius = (*static_cast<Visit*>(context.visitor))(triangle) + context.margin;
        if (radius < arguments->query->radius)
        {
            arguments->query->radius = radius;
            return true;
        }
        return false;
    }

    // The point query through function, which reads a VisitContext for visitor.
    void Query(const float point[3], float radius, RTCPointQueryFunction function, void* visitor) const;

    void* scene_ = nullptr;
    std::size_t triangleCount_ = 0;
    /// Input index of each triangle of the scene, when some were left out; empty when the scene holds them all.
    std::vector<std::uint32_t> inputIndices_;
    /// The largest magnitude of a vertex coordinate: the scale of the rounding margin.
    float extent_ = 0.0f;
};

} // namespace Zantiv::Geometry
