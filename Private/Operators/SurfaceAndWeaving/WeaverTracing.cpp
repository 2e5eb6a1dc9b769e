// Curve tracing of the weaver: the curves of linked pattern instances are chained into paths, every path is turned
// into points (in texture space or on the surface) with eased joins between its pieces, and the paths are appended
// to the output guides.
#include "Private/Operators/SurfaceAndWeaving/Weaver.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Hair/Utilities.h"
#include "Private/Operators/SurfaceAndWeaving/WeavePattern.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <array>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

constexpr std::pair<int, int> NotTraced{-1, -1};

int SideOf(std::int64_t reference)
{
    return reference < 0 ? -1 : int(reference & 0xFFFFFFFFll);
}

int CurvePointCount(WeavePattern& pattern, int curve)
{
    const Geometry::PolylineMesh& curves = pattern.GetCurves();
    return curve >= 0 && unsigned(curve) < curves.GetStripCount() ? curves.GetStripVertexCount(unsigned(curve)) : 0;
}

} // namespace

int Weaver::GetInstanceRotation(const PatternInstance& instance) const
{
    const FaceData* record = FindFaceData(instance.faceIndex);
    return (record != nullptr ? *record : defaultFaceData_).boundaryRotation;
}

bool Weaver::FindUntracedCurve(int& instanceIndex, int& curveIndex) const
{
    const int count = int(patternInstances_.size());
    // Curves that end on a side without a neighbour first, so that open paths start at their open end.
    for (int i = std::max(instanceIndex, 0); i < count; ++i)
    {
        const PatternInstance& instance = patternInstances_[std::size_t(i)];
        if (instance.pattern == nullptr || instance.processedCurves.empty())
        {
            continue;
        }
        const auto& boundaries = instance.pattern->GetBoundaryCurvePoints(0);
        for (std::size_t b = 0; b < boundaries.size(); ++b)
        {
            const bool open = b >= instance.neighborPatternInstances.size() ||
                              instance.neighborPatternInstances[b].instance == nullptr;
            if (!open)
            {
                continue;
            }
            for (const WeavePatternConnection& end : boundaries[b])
            {
                if (end.curveIndex >= 0 && std::size_t(end.curveIndex) < instance.processedCurves.size() &&
                    instance.processedCurves[std::size_t(end.curveIndex)] == NotTraced)
                {
                    instanceIndex = i;
                    curveIndex = end.curveIndex;
                    return true;
                }
            }
        }
    }
    instanceIndex = 0;
    for (int i = 0; i < count; ++i)
    {
        const std::vector<std::pair<int, int>>& processed = patternInstances_[std::size_t(i)].processedCurves;
        const auto found = std::find(processed.begin(), processed.end(), NotTraced);
        if (patternInstances_[std::size_t(i)].pattern != nullptr && found != processed.end())
        {
            instanceIndex = i;
            curveIndex = int(found - processed.begin());
            return true;
        }
    }
    return false;
}

void Weaver::ValidateTracingPaths()
{
    if (!tracingPaths_.empty() || patterns_.empty())
    {
        return;
    }
    ZANTIV_LOG_VERBOSE("Generating tracing paths");
    if (perFaceDataDirty_)
    {
        GetPerFaceDataFromParameters();
    }
    ValidatePatternInstances();
    ResetProcessedCurves();
    if (pathStartOffsets_.capacity() < 10000u)
    {
        pathStartOffsets_.reserve(10000u);
    }
    totalPointCount_ = 0;
    int instanceIndex = 0;
    int curveIndex = 0;
    while (FindUntracedCurve(instanceIndex, curveIndex))
    {
        PatternInstance& instance = patternInstances_[std::size_t(instanceIndex)];
        if (instance.neighborPatternInstances.empty())
        {
            break;
        }
        const int rotation = GetInstanceRotation(instance);
        const std::array<std::int64_t, 2> ends = instance.pattern->GetCurveEnds(rotation)[std::size_t(curveIndex)];
        pathStartOffsets_.push_back(totalPointCount_);
        const int path = int(tracingPaths_.size());
        tracingPaths_.emplace_back();
        if (ends[0] < 0 && ends[1] < 0)
        {
            tracingPaths_.back().push_back(PathElement{&instance, curveIndex, false, rotation, NotTraced});
            totalPointCount_ += CurvePointCount(*instance.pattern, curveIndex);
            instance.processedCurves[std::size_t(curveIndex)] = std::make_pair(path, 0);
            continue;
        }
        const WeavePatternBoundary& layout = instance.pattern->GetBoundary(rotation);
        const int start = SideOf(ends[0]);
        const bool hasNeighbour = start >= 0 && std::size_t(start) < instance.neighborPatternInstances.size() &&
                                  instance.neighborPatternInstances[std::size_t(start)].instance != nullptr &&
                                  instance.neighborPatternInstances[std::size_t(start)].instance->pattern != nullptr;
        const WeavePatternConnection* startEnd = WeavePattern::FindConnection(layout, ends[0]);
        const WeavePatternConnection* endEnd = WeavePattern::FindConnection(layout, ends[1]);
        const bool startsForward =
            start != -1 ? (startEnd != nullptr && startEnd->isStart) : !(endEnd != nullptr && endEnd->isStart);
        totalPointCount_ += TracePatternInstance(instance, curveIndex, !hasNeighbour && startsForward, path);
    }
    pathStartOffsets_.shrink_to_fit();
}

int Weaver::TracePatternInstance(PatternInstance& instance, int curve, bool forward, int path)
{
    struct Step
    {
        PatternInstance* instance;
        int curve;
        bool forward;
    };
    std::vector<Step> stack{{&instance, curve, forward}};
    std::vector<PathElement>& elements = tracingPaths_[std::size_t(path)];
    int total = 0;
    while (!stack.empty())
    {
        const Step step = stack.back();
        stack.pop_back();
        PatternInstance& current = *step.instance;
        if (current.processedCurves.empty())
        {
            ReportCheckFailure(ZANTIV_LOCATION, "!currentParameters.patternInstance->processedCurves.empty()", nullptr);
            continue;
        }
        if (step.curve < 0 || std::size_t(step.curve) >= current.processedCurves.size())
        {
            continue;
        }
        std::pair<int, int>& processed = current.processedCurves[std::size_t(step.curve)];
        if (processed != NotTraced)
        {
            if (!elements.empty())
            {
                elements.back().join = processed;
            }
            continue;
        }
        const int rotation = GetInstanceRotation(current);
        processed = std::make_pair(path, int(elements.size()));
        elements.push_back(PathElement{&current, step.curve, step.forward, rotation, NotTraced});
        total += CurvePointCount(*current.pattern, step.curve);

        const std::array<std::int64_t, 2> ends = current.pattern->GetCurveEnds(rotation)[std::size_t(step.curve)];
        const WeavePatternConnection* exit =
            WeavePattern::FindConnection(current.pattern->GetBoundary(rotation), step.forward ? ends[1] : ends[0]);
        if (exit == nullptr)
        {
            continue;
        }
        if (current.neighborPatternInstances.empty())
        {
            ReportCheckFailure(ZANTIV_LOCATION, "!currentParameters.patternInstance->neighborPatternInstances.empty()",
                               nullptr);
            continue;
        }
        // Sides beyond the cell's four have no neighbour.
        if (exit->sidePosition < 0 || std::size_t(exit->sidePosition) >= current.neighborPatternInstances.size())
        {
            continue;
        }
        const InstanceSide& slot = current.neighborPatternInstances[std::size_t(exit->sidePosition)];
        if (slot.instance == nullptr || slot.instance->pattern == nullptr)
        {
            continue;
        }
        const WeavePatternConnection* entry = slot.instance->pattern->FindNearestConnection(
            GetInstanceRotation(*slot.instance), slot.side, 1.0f - exit->parameter);
        if (entry != nullptr)
        {
            stack.push_back(Step{slot.instance, entry->curveIndex, entry->isStart});
        }
    }
    return total;
}

void Weaver::GenerateWovenCurves(IHair& guides, bool inUvSpace)
{
    if (patterns_.empty())
    {
        return;
    }
    ValidateTracingPaths();
    // The layouts are built here, on one thread; the parallel loop below only reads them.
    for (const std::vector<PathElement>& path : tracingPaths_)
    {
        for (const PathElement& element : path)
        {
            element.patternInstance->pattern->GetBoundary(element.rotation);
        }
    }
    const int pathCount = int(tracingPaths_.size());
    pathPoints_.assign(std::size_t(pathCount), {});
    pathElementOffsets_.assign(std::size_t(pathCount), {});
    const bool done = ParallelFor(
        0, pathCount,
        [&](int first, int last)
        {
            for (int a = first; a < last; ++a)
            {
                std::vector<Vector3>& points = pathPoints_[std::size_t(a)];
                std::vector<int>& offsets = pathElementOffsets_[std::size_t(a)];
                const int end =
                    a + 1 < int(pathStartOffsets_.size()) ? pathStartOffsets_[std::size_t(a) + 1u] : totalPointCount_;
                const int start = std::size_t(a) < pathStartOffsets_.size() ? pathStartOffsets_[std::size_t(a)] : 0;
                points.reserve(std::size_t(std::max(end - start, 0)));
                int previous = 0;
                const std::vector<PathElement>& elements = tracingPaths_[std::size_t(a)];
                for (std::size_t k = 0; k < elements.size(); ++k)
                {
                    offsets.push_back(int(points.size()));
                    previous = GeneratePathElementPoints(!inUvSpace, elements[k], previous, points, k > 0);
                }
            }
        });
    if (!done)
    {
        ZANTIV_LOG_WARNING("Weaver: some woven curves could not be computed");
    }
    for (int a = 0; a < pathCount; ++a)
    {
        const std::vector<PathElement>& elements = tracingPaths_[std::size_t(a)];
        if (elements.empty() || elements.back().join.first < 0 || pathPoints_[std::size_t(a)].empty())
        {
            continue;
        }
        const auto [p, e] = elements.back().join;
        if (p >= pathCount || e < 0 || std::size_t(e) >= pathElementOffsets_[std::size_t(p)].size())
        {
            continue;
        }
        const std::vector<int>& offsets = pathElementOffsets_[std::size_t(p)];
        std::vector<Vector3>& target = pathPoints_[std::size_t(p)];
        const int begin = offsets[std::size_t(e)];
        const int end = std::size_t(e) + 1u < offsets.size() ? offsets[std::size_t(e) + 1u] : int(target.size());
        // A join into an element without points has nothing to overwrite.
        if (begin < end)
        {
            target[std::size_t(begin)] = pathPoints_[std::size_t(a)].back();
        }
    }
    std::vector<Vector3> vertices;
    std::vector<int> stripOffsets;
    for (const std::vector<Vector3>& points : pathPoints_)
    {
        if (!points.empty())
        {
            stripOffsets.push_back(int(vertices.size()));
            vertices.insert(vertices.end(), points.begin(), points.end());
        }
    }
    if (!vertices.empty())
    {
        Geometry::PolylineMesh woven;
        woven.Set(vertices, stripOffsets);
        AppendPolylinesToHair(woven, guides);
    }
    pathPoints_.clear();
    pathElementOffsets_.clear();
}

int Weaver::GeneratePathElementPoints(bool map, const PathElement& element, int previous, std::vector<Vector3>& points,
                                      bool notFirst) const
{
    const PatternInstance& instance = *element.patternInstance;
    const WeavePatternBoundary& layout = instance.pattern->GetBoundary(element.rotation);
    if (element.curve < 0 || std::size_t(element.curve) >= layout.barycentricCurvePoints.size() ||
        instance.cornerMappings.size() != 4u || instance.cornerScales.size() != 4u)
    {
        return 0;
    }
    Geometry::Vector2 corners[4];
    for (int k = 0; k < 4; ++k)
    {
        const CornerMapping& mapping = instance.cornerMappings[std::size_t(k)];
        if (mapping.triangle < 0)
        {
            return 0;
        }
        const UvTriangle& t = uvTriangles_[std::size_t(mapping.triangle)];
        corners[k] = t.p0 * mapping.b0 + t.p1 * mapping.b1 + t.p2 * mapping.b2;
    }
    const std::vector<WeavePatternCurvePoint>& cellPoints = layout.barycentricCurvePoints[std::size_t(element.curve)];
    const int count = int(cellPoints.size());
    const std::size_t before = points.size();
    for (int walked = notFirst ? 1 : 0; walked < count; ++walked)
    {
        const WeavePatternCurvePoint& point = cellPoints[std::size_t(element.forward ? walked : count - 1 - walked)];
        if (point.triangleIndex != 0 && point.triangleIndex != 1)
        {
            continue;
        }
        const int c[3] = {0, point.triangleIndex + 1, point.triangleIndex + 2};
        const Geometry::Vector2 uv =
            corners[c[0]] * point.weights[0] + corners[c[1]] * point.weights[1] + corners[c[2]] * point.weights[2];
        const float h = (point.weights[0] * instance.cornerScales[std::size_t(c[0])] +
                         point.weights[1] * instance.cornerScales[std::size_t(c[1])] +
                         point.weights[2] * instance.cornerScales[std::size_t(c[2])]) *
                        point.heightRatio;
        if (!map)
        {
            points.push_back(Vector3(uv[0], uv[1], h));
            continue;
        }
        int triangle = -1;
        Vector3 barycentric;
        if (GetWorldSpacePoint(uv, triangle, barycentric))
        {
            Vector3 position;
            Vector3 offset;
            GetTargetPoint(triangle, barycentric, position, offset);
            points.push_back(position + offset * h);
        }
    }
    const int n = int(points.size() - before);
    SmoothJoin(points, int(points.size()) - n, n, previous);
    return n;
}

void Weaver::SmoothJoin(std::vector<Vector3>& points, int elementStart, int count, int previous) const
{
    const bool smoothing = GetBoolValue(Parameter_UsePatternSmoothing);
    if (!smoothing || previous == 0 || count < 4 || elementStart < 2)
    {
        return;
    }
    const Vector3 anchor = points[std::size_t(elementStart) - 1u];
    const Vector3 direction = (anchor - points[std::size_t(elementStart) - 2u]).Normalized();
    const int m = count / 2;
    Vector3 previousPoint = anchor;
    float distance = 0.0f;
    for (int j = 0; j < m; ++j)
    {
        Vector3& point = points[std::size_t(elementStart + j)];
        const Vector3 q = point;
        const float t = float(j) / float(m - 1);
        const float w = patternSmoothingFunction_ != nullptr ? patternSmoothingFunction_->Evaluate(t) : 1.0f - t;
        distance += (q - previousPoint).length();
        previousPoint = q;
        point = q * (1.0f - w) + (anchor + direction * distance) * w;
    }
}

} // namespace Hirsuvel
} // namespace Zantiv
