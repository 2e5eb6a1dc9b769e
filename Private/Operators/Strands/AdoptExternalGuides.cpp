#include "Private/Operators/Strands/AdoptExternalGuides.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/Operators/Strands/OperatorUtilities.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

// The point of a strand of n points at the relative position, as an index (saturating).
int ControlPointIndex(int n, float position)
{
    const double index = std::floor(double(n) * double(position));
    return int(std::max(0.0, std::min(index, double(n - 1))));
}

bool ReadCounts(const IHair& hair, std::vector<int>& counts, std::vector<int>& firsts)
{
    const int n = hair.GetStrandCount();
    counts.assign(std::size_t(std::max(n, 0)), 0);
    firsts.assign(std::size_t(std::max(n, 0)), -1);
    return n <= 0 ||
           (hair.GetStrandPointCounts(0, n, counts.data()) && hair.GetStrandFirstVertexIndices(0, n, firsts.data()));
}

} // namespace

const Core::OperatorDefinition& AdoptExternalGuides::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "AdoptExternalGuides", OperatorId,
        {ParameterDefinition("strandGroup", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("amount", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Amount),
         ParameterDefinition("controlPoint", ParameterType_Float, ParameterValue(0.0f), ParameterKind_Amount),
         ParameterDefinition("matchControlStrandsByDistance", ParameterType_Bool, ParameterValue(false),
                             ParameterKind_None)});
    return definition;
}

AdoptExternalGuides::AdoptExternalGuides()
    : ParameterContainer(GetDefinition())
{
}

bool AdoptExternalGuides::CreateBindings(IHair& hair, IHair& reference, IHair& control,
                                         const StrandTransform& referenceTransform)
{
    return CreateReferenceBindings(hair, reference, referenceTransform) && MapVerticesToControl(reference, control);
}

// The reference strands' point counts and first vertices, and per strand its control point (in the space of the
// reference transform) at the relative position controlPoint.
struct AdoptExternalGuides::ReferenceControls
{
    float controlPoint = 0.0f;
    std::vector<int> counts;
    std::vector<int> firsts;
    std::vector<Vector3> controlPoints;
};

bool AdoptExternalGuides::CreateReferenceBindings(IHair& hair, IHair& reference,
                                                  const StrandTransform& referenceTransform)
{
    ReferenceControls controls;
    controls.controlPoint = std::max(GetFloatValue(Parameter_ControlPoint), 0.0f);
    const int r = reference.GetStrandCount();
    if (r < 3)
    {
        ZANTIV_LOG_ERROR("Reference strand count is too low, need at least 3 strands to proceed");
        return false;
    }
    if (!RecordReferencePoints(reference, referenceTransform, controls))
    {
        return false;
    }
    const PointSearchTree tree(controls.controlPoints);
    bindingsPerVertex_ = BindingsPerVertex;
    bindings_.assign(std::size_t(std::max(hair.GetVertexCount(), 0)) * BindingsPerVertex, VertexBinding{0.0f, 0});
    return ParallelFor(0, hair.GetStrandCount(),
                       [&](int first, int last) { BindStrands(hair, controls, tree, first, last); });
}

// The reference's points, transformed, become the previous vertices; false when its counts cannot be read.
bool AdoptExternalGuides::RecordReferencePoints(IHair& reference, const StrandTransform& referenceTransform,
                                                ReferenceControls& controls)
{
    const int r = reference.GetStrandCount();
    reference.SetCoordinateSpace(CoordinateSpace_Object);
    if (!ReadCounts(reference, controls.counts, controls.firsts))
    {
        return false;
    }
    referenceStrandCount_ = r;
    verticesPrev_.assign(std::size_t(std::max(reference.GetVertexCount(), 0)), Vector3(0.0f, 0.0f, 0.0f));
    controls.controlPoints.assign(std::size_t(r), Vector3(0.0f, 0.0f, 0.0f));
    const StrandPoints referencePoints(reference, CoordinateSpace_Object);
    for (int s = 0; s < r; ++s)
    {
        const int p = controls.counts[std::size_t(s)];
        const int f = controls.firsts[std::size_t(s)];
        const StrandSlice<const Vector3> points = referencePoints[s];
        if (p <= 0 || f < 0 || std::size_t(f) + std::size_t(p) > verticesPrev_.size() || points.size() != p)
        {
            continue;
        }
        for (int k = 0; k < p; ++k)
        {
            verticesPrev_[std::size_t(f + k)] = referenceTransform.transformPoint(points[k]);
        }
        controls.controlPoints[std::size_t(s)] =
            referenceTransform.transformPoint(points[ControlPointIndex(p, controls.controlPoint)]);
    }
    return true;
}

// Each strand is bound to the three reference strands whose control points are nearest its own, weighted by the
// areas of the triangles its control point makes with them; a strand whose neighbours are in line with it, or
// cannot be read, stays unbound.
void AdoptExternalGuides::BindStrands(const IHair& hair, const ReferenceControls& controls, const PointSearchTree& tree,
                                      int first, int last)
{
    const int count = last - first;
    std::vector<int> pointCounts(std::size_t(count), 0);
    std::vector<int> firstVertices(std::size_t(count), -1);
    hair.GetStrandPointCounts(first, count, pointCounts.data());
    hair.GetStrandFirstVertexIndices(first, count, firstVertices.data());
    for (int i = first; i < last; ++i)
    {
        const int n = pointCounts[std::size_t(i - first)];
        const int F = firstVertices[std::size_t(i - first)];
        if (n < 2 || F < 0 || std::size_t(F + n) * BindingsPerVertex > bindings_.size())
        {
            continue;
        }
        Vector3 q;
        hair.GetStrandPoints(i, ControlPointIndex(n, controls.controlPoint), 1, &q, CoordinateSpace_Object);
        int neighbours[3] = {0, 0, 0};
        float distances[3] = {0.0f, 0.0f, 0.0f};
        if (tree.FindNearest(q, 3, neighbours, distances) < 3)
        {
            continue;
        }
        const Vector3& c0 = controls.controlPoints[std::size_t(neighbours[0])];
        const Vector3& c1 = controls.controlPoints[std::size_t(neighbours[1])];
        const Vector3& c2 = controls.controlPoints[std::size_t(neighbours[2])];
        const float areas[3] = {0.5f * (c2 - q).cross(c1 - q).length(), 0.5f * (c0 - q).cross(c2 - q).length(),
                                0.5f * (c1 - q).cross(c0 - q).length()};
        const float total = areas[0] + areas[1] + areas[2];
        if (!(total > 0.0f) || !std::isfinite(total))
        {
            continue;
        }
        bool readable = true;
        for (int t = 0; t < 3; ++t)
        {
            const int a = neighbours[t];
            readable = readable && controls.counts[std::size_t(a)] > 0 && controls.firsts[std::size_t(a)] >= 0;
        }
        if (readable)
        {
            BindStrandPoints(F, n, controls, neighbours, areas, total);
        }
    }
}

// Points 1 .. n - 1 of the strand at firstVertex bind, per neighbour, to the two points around the same relative
// position of the neighbour (one at its last point).
void AdoptExternalGuides::BindStrandPoints(int firstVertex, int n, const ReferenceControls& controls,
                                           const int (&neighbours)[3], const float (&areas)[3], float total)
{
    for (int j = 1; j < n; ++j)
    {
        const float a = float(j) / float(n - 1);
        for (int t = 0; t < 3; ++t)
        {
            const int p = controls.counts[std::size_t(neighbours[t])];
            const int f = controls.firsts[std::size_t(neighbours[t])];
            const float w = areas[t] / total;
            const float x = float(p - 1) * a;
            const int K = std::min(int(std::floor(x)), p - 1);
            const std::size_t slot = std::size_t(firstVertex + j) * BindingsPerVertex + std::size_t(2 * t);
            const bool last = j == n - 1 || K + 1 >= p;
            bindings_[slot] = VertexBinding{last ? w : w * (float(K + 1) - x), f + K};
            bindings_[slot + 1] = VertexBinding{last ? 0.0f : w * (x - float(K)), last ? f + K : f + K + 1};
        }
    }
}

bool AdoptExternalGuides::MapVerticesToControl(IHair& reference, IHair& control)
{
    const bool byDistance = GetBoolValue(Parameter_MatchControlStrandsByDistance);
    const int n = reference.GetStrandCount();
    reference.SetCoordinateSpace(CoordinateSpace_Object);
    control.SetCoordinateSpace(CoordinateSpace_Object);
    std::vector<int> pairs(std::size_t(std::max(n, 0)), -1);
    if (!byDistance)
    {
        std::vector<unsigned> ids(std::size_t(std::max(n, 0)));
        if (n > 0 && (!IHair::GetStrandIds(reference, 0, n, ids.data()) ||
                      !control.GetStrandIndices(ids.data(), n, pairs.data())))
        {
            if (control.HasStrandIds())
            {
                return false;
            }
            for (int s = 0; s < n; ++s)
            {
                pairs[std::size_t(s)] =
                    int(ids[std::size_t(s)]) < control.GetStrandCount() ? int(ids[std::size_t(s)]) : -1;
            }
        }
    }
    else
    {
        std::vector<Vector3> referenceRoots(std::size_t(std::max(n, 0)));
        std::vector<Vector3> controlRoots(std::size_t(std::max(control.GetStrandCount(), 0)));
        if ((n > 0 && !reference.GetStrandData(4, 0, n, referenceRoots.data())) ||
            (!controlRoots.empty() && !control.GetStrandData(4, 0, int(controlRoots.size()), controlRoots.data())))
        {
            return false;
        }
        const PointSearchTree tree(controlRoots);
        for (int s = 0; s < n; ++s)
        {
            pairs[std::size_t(s)] = tree.FindNearest(referenceRoots[std::size_t(s)]);
        }
    }
    std::vector<int> referenceCounts;
    std::vector<int> referenceFirsts;
    std::vector<int> controlCounts;
    std::vector<int> controlFirsts;
    if (!ReadCounts(reference, referenceCounts, referenceFirsts) ||
        !ReadCounts(control, controlCounts, controlFirsts) || reference.GetVertexCount() != control.GetVertexCount())
    {
        return false;
    }
    const int vertexCount = reference.GetVertexCount();
    std::vector<int> vertexMap(std::size_t(std::max(vertexCount, 0)), -1);
    for (int s = 0; s < n; ++s)
    {
        const int m = pairs[std::size_t(s)];
        if (m < 0 || m >= int(controlCounts.size()) || referenceCounts[std::size_t(s)] != controlCounts[std::size_t(m)])
        {
            return false;
        }
        for (int k = 0; k < referenceCounts[std::size_t(s)]; ++k)
        {
            const int from = referenceFirsts[std::size_t(s)] + k;
            if (from >= 0 && from < vertexCount)
            {
                vertexMap[std::size_t(from)] = controlFirsts[std::size_t(m)] + k;
            }
        }
    }
    for (VertexBinding& binding : bindings_)
    {
        if (binding.weight != 0.0f && binding.vertexIndex >= 0 && binding.vertexIndex < vertexCount)
        {
            binding.vertexIndex = vertexMap[std::size_t(binding.vertexIndex)];
        }
    }
    ZANTIV_CHECK(int(verticesPrev_.size()) == vertexCount);
    std::vector<Vector3> reordered(verticesPrev_.size(), Vector3(0.0f, 0.0f, 0.0f));
    for (std::size_t v = 0; v < verticesPrev_.size() && v < vertexMap.size(); ++v)
    {
        const int to = vertexMap[v];
        if (to >= 0 && std::size_t(to) < reordered.size())
        {
            reordered[std::size_t(to)] = verticesPrev_[v];
        }
    }
    verticesPrev_ = std::move(reordered);
    return true;
}

bool AdoptExternalGuides::Apply(IHair& hair, IHair& control, const IPolygonMeshSA* distributionMesh,
                                const StrandTransform& controlTransform)
{
    const int controlVertices = control.GetVertexCount();
    if (controlVertices != int(verticesPrev_.size()) || control.GetStrandCount() != referenceStrandCount_)
    {
        return false;
    }
    if (bindings_.empty())
    {
        ZANTIV_LOG_ERROR("Cannot apply operator, there are no bindings");
        return false;
    }
    // Bindings name control vertices: one outside the control guides means they were made for other guides.
    for (const VertexBinding& binding : bindings_)
    {
        if (binding.weight != 0.0f && (binding.vertexIndex < 0 || binding.vertexIndex >= controlVertices))
        {
            return false;
        }
    }
    if (HairBaseSA* base = AsHairBase(hair))
    {
        base->UpdateStrandTransformationsIfNeeded(distributionMesh, true);
    }
    const std::int32_t group = GetIntValue(Parameter_StrandGroup);
    tester_.Set(&hair);
    tester_.SetAllowedGroupSet(group != 0 ? std::to_string(group).c_str() : "");
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    control.SetCoordinateSpace(CoordinateSpace_Object);
    std::vector<Vector3> offsets(static_cast<std::size_t>(controlVertices));
    if (controlVertices > 0)
    {
        control.GetVertices(0, controlVertices, offsets.data(), CoordinateSpace_Object);
    }
    for (int v = 0; v < controlVertices; ++v)
    {
        offsets[std::size_t(v)] =
            controlTransform.transformPoint(offsets[std::size_t(v)]) - verticesPrev_[std::size_t(v)];
    }
    const float amount = GetFloatValue(Parameter_Amount);
    StrandPoints strands(hair, CoordinateSpace_Object, StrandPoints::Writable);
    return ParallelFor(0, strands.GetStrandCount(),
                       [&](int first, int last)
                       {
                           for (int i = first; i < last; ++i)
                           {
                               const StrandSlice<Vector3> points = strands.GetWritable(i);
                               const int n = points.size();
                               const int F = strands.GetOffsets().GetFirstVertex(i);
                               if (!tester_.IsOperatorApplicableToStrand(i) || n < 2 || F < 0)
                               {
                                   continue;
                               }
                               for (int j = 1; j < n; ++j)
                               {
                                   Vector3 sum(0.0f, 0.0f, 0.0f);
                                   for (int slot = 0; slot < BindingsPerVertex; ++slot)
                                   {
                                       const std::size_t entry =
                                           std::size_t(F + j) * BindingsPerVertex + std::size_t(slot);
                                       if (entry >= bindings_.size() || bindings_[entry].weight == 0.0f)
                                       {
                                           continue;
                                       }
                                       sum +=
                                           offsets[std::size_t(bindings_[entry].vertexIndex)] * bindings_[entry].weight;
                                   }
                                   if (!(sum == Vector3(0.0f, 0.0f, 0.0f)))
                                   {
                                       points[j] += sum * amount;
                                   }
                               }
                               strands.Store(i);
                           }
                       });
}

} // namespace Hirsuvel
} // namespace Zantiv
