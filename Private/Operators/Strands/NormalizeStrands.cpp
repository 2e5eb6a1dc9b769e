#include "Private/Operators/Strands/NormalizeStrands.h"

#include "NativeTools/Log.h"
#include "NativeTools/SystemTools.h"
#include "Private/Hair/HairBaseSA.h"
#include "Private/Hair/IHair.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/Operators/OperatorLimits.h"
#include "Private/Operators/Strands/OperatorUtilities.h"

// OpenVDB's grids keep their type names in static members of class templates, which its library and this file
// must share: its templates keep default visibility here, whatever visibility the build gives this file.
#pragma GCC visibility push(default)
#include <openvdb/openvdb.h>
#include <openvdb/tools/Filter.h>
#include <openvdb/tools/Interpolation.h>

// OpenVDB's library holds the grid and tree classes of the grid types it registers: declared as instantiated there,
// they are not compiled again here with all their virtual members (input and output, statistics, printing). A
// member the library lacked would fail the link. Compiled at a level that does not expand the inline members in
// place, this file calls them out of line, and the library does not export them: the build then leaves
// HV_OPENVDB_CLASSES_FROM_LIBRARY undefined, and the classes are compiled here.
#if defined(HV_OPENVDB_CLASSES_FROM_LIBRARY)
namespace openvdb
{
OPENVDB_USE_VERSION_NAMESPACE
namespace OPENVDB_VERSION_NAME
{
OPENVDB_INSTANTIATE_CLASS Grid<Vec3STree>;
namespace tree
{
OPENVDB_INSTANTIATE_CLASS Tree<Vec3STree::RootNodeType>;
OPENVDB_INSTANTIATE_CLASS Tree<MaskTree::RootNodeType>;
} // namespace tree
// Clang compiles no inline member of a class declared as instantiated elsewhere and calls these two out of line,
// while the library has expanded them in place: they are compiled here.
template Grid<Vec3STree>::Grid(const Vec3f&);
template tree::Tree<Vec3STree::RootNodeType>::ValueOnIter tree::Tree<Vec3STree::RootNodeType>::beginValueOn();
} // namespace OPENVDB_VERSION_NAME
} // namespace openvdb
#endif
#pragma GCC visibility pop

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

// OpenVDB's one-time initialisation, shared by all threads; an error raised there is raised again on the next use.
void InitializeOpenVdb()
{
    static std::once_flag once;
    std::call_once(once, []() { openvdb::initialize(); });
}

openvdb::Vec3f ToVdb(const Vector3& v)
{
    return openvdb::Vec3f(v[0], v[1], v[2]);
}

Vector3 FromVdb(const openvdb::Vec3f& v)
{
    return Vector3(v[0], v[1], v[2]);
}

bool IsFinite(const Vector3& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The grid's node levels below the root: the leaves of 8^3 voxels and the internal nodes of 128^3 and 4096^3.
using Level2Node = openvdb::Vec3fTree::RootNodeType::ChildNodeType;
using Level1Node = Level2Node::ChildNodeType;
using LeafNode = Level1Node::ChildNodeType;
constexpr int NodeLevels = 3;
constexpr int LevelShifts[NodeLevels] = {LeafNode::TOTAL, Level1Node::TOTAL, Level2Node::TOTAL};

// The largest voxel index a point may get: well inside OpenVDB's 32-bit coordinates, with room for a smoothing
// window as wide as the grid on either side.
constexpr double MaximumVoxelIndex = double(1 << 29);

// The steps a segment's walk takes at most: at least 1e-4 of the segment each.
constexpr double MaximumStepsPerSegment = 10001.0;

// The bytes of a node of each level; a smoothed grid keeps a second value buffer in every leaf.
double NodeBytes(int level, bool smoothed)
{
    switch (level)
    {
    case 0:
        return double(sizeof(LeafNode)) + double(LeafNode::SIZE * sizeof(openvdb::Vec3f)) * (smoothed ? 2.0 : 1.0);
    case 1:
        return double(sizeof(Level1Node));
    default:
        return double(sizeof(Level2Node));
    }
}

} // namespace

const Core::OperatorDefinition& NormalizeStrands::GetDefinition()
{
    using namespace Core;
    static const OperatorDefinition definition(
        "NormalizeStrands", OperatorId,
        {ParameterDefinition("strandGroupPattern", ParameterType_String, ParameterValue(L""), ParameterKind_None),
         ParameterDefinition("resolution", ParameterType_Int, ParameterValue(50), ParameterKind_Count),
         ParameterDefinition("smoothingRadius", ParameterType_Int, ParameterValue(3), ParameterKind_Count),
         ParameterDefinition("smoothingIterations", ParameterType_Int, ParameterValue(0), ParameterKind_Count),
         ParameterDefinition("amount", ParameterType_Float, ParameterValue(1.0f), ParameterKind_Amount),
         ParameterDefinition("gridSize", ParameterType_Float, ParameterValue(0.0f), ParameterKind_Distance),
         ParameterDefinition("version", ParameterType_Int, ParameterValue(0), ParameterKind_None),
         ParameterDefinition("radius", ParameterType_Float, ParameterValue(0.1f), ParameterKind_None),
         ParameterDefinition("nearestCount", ParameterType_Int, ParameterValue(20), ParameterKind_None)});
    return definition;
}

NormalizeStrands::NormalizeStrands()
    : ParameterContainer(GetDefinition())
{
}

NormalizeStrands::~NormalizeStrands() = default;

bool NormalizeStrands::Apply(IHair& hair, const IPolygonMeshSA* mesh, bool& gridSizeChanged)
{
    return GetIntValue(Version) == 0 ? ApplyV1(hair, mesh, gridSizeChanged) : ApplyV2(hair, mesh, gridSizeChanged);
}

// One run of the grid version: the grid's voxel size, the admitted strands, the segments splatted into the grid
// as directions, the grid normalised and smoothed, then every admitted strand turned towards the grid's direction.
struct NormalizeStrands::GridPass
{
    GridPass(NormalizeStrands& normalizer, IHair& changed, const IPolygonMeshSA* distributionMesh)
        : op(normalizer)
        , hair(changed)
        , mesh(distributionMesh)
    {
    }

    float ChooseGridSize(bool& gridSizeChanged);
    void PrepareStrandTests();
    void AdmitStrands();
    StrandSlice<Vector3> AdmittedStrand(int s) const;
    template <typename Visit>
    void WalkSegments(Visit&& visit) const;
    template <typename Visit>
    void WalkSegment(const Vector3& a, const Vector3& d, Visit&& visit) const;
    std::string CheckGrid() const;
    double BoundGridBytes(double& largestIndex) const;
    double CountGridBytes(double stopAbove) const;
    void SplatSegments();
    std::string NormaliseAndSmooth();
    void StraightenStrands();

    NormalizeStrands& op;
    IHair& hair;
    const IPolygonMeshSA* mesh;
    openvdb::Vec3fGrid::Ptr grid;
    float voxelSize = 0.0f;
    // A grid without a usable voxel size (a hair without extent) has no direction to give.
    bool usableGrid = false;
    // The amount map's strand coordinates, read while the pass runs.
    std::vector<Vector3> coordinates;
    int strandCount = 0;
    std::vector<std::uint8_t> admitted;
    // The object-space points of every strand, changed in place.
    StrandPoints* strands = nullptr;
};

bool NormalizeStrands::ApplyV1(IHair& hair, const IPolygonMeshSA* mesh, bool& gridSizeChanged)
{
    gridSizeChanged = false;
    GridPass pass(*this, hair, mesh);
    const float gridSize = pass.ChooseGridSize(gridSizeChanged);
    InitializeOpenVdb();
    pass.grid = openvdb::Vec3fGrid::create(openvdb::Vec3f(0.0f));
    pass.voxelSize = gridSize / float(GetIntValue(Resolution));
    pass.usableGrid = pass.voxelSize > 0.0f && std::isfinite(pass.voxelSize);

    pass.PrepareStrandTests();
    hair.SetCoordinateSpace(CoordinateSpace_Object);
    StrandPoints strands(hair, CoordinateSpace_Object, StrandPoints::Writable);
    pass.strands = &strands;
    pass.AdmitStrands();
    refusal_.clear();
    if (pass.usableGrid)
    {
        refusal_ = pass.CheckGrid();
        if (refusal_.empty())
        {
            pass.SplatSegments();
            refusal_ = pass.NormaliseAndSmooth();
        }
    }
    if (refusal_.empty())
    {
        pass.StraightenStrands();
    }
    hair.InvalidateCaches();
    amountMultiplier_.Reset();
    return refusal_.empty();
}

// The "gridSize" parameter, or the largest extent of the hair's bounding box (stored back) when it is 0 or less.
float NormalizeStrands::GridPass::ChooseGridSize(bool& gridSizeChanged)
{
    float gridSize = op.GetFloatValue(GridSize);
    if (gridSize <= 0.0f)
    {
        const Geometry::Box<3, float> box = hair.GetBoundingBox();
        gridSize = 0.0f;
        for (int axis = 0; axis < 3; ++axis)
        {
            gridSize = std::max(gridSize, box.max()[axis] - box.min()[axis]);
        }
        op.SetFloat(GridSize, gridSize);
        gridSizeChanged = true;
    }
    return gridSize;
}

// The group pattern, the hidden and frozen strands, the strand frames, the amount channel and map.
void NormalizeStrands::GridPass::PrepareStrandTests()
{
    op.hair_ = &hair;
    op.strandGroupTester_.Set(&hair);
    const wchar_t* pattern = nullptr;
    op.GetString(StrandGroupPattern, pattern);
    op.strandGroupTester_.SetAllowedGroupSet(ToNarrowPattern(pattern).c_str());
    op.selectionStatus_ = HairSelectionStatus(hair, false, true, true);

    if (HairBaseSA* base = AsHairBase(hair))
    {
        base->UpdateStrandTransformationsIfNeeded(mesh, true);
    }
    op.amountChannel_.PrepareMesh(mesh);
    if (op.amountMultiplier_.HasMap())
    {
        if (ReadStrandTextureCoordinates(hair, 0, coordinates))
        {
            op.amountMultiplier_.SetStrandCoordinates(MakeSpan(coordinates));
        }
        else if (hair.GetStrandCount() > 0)
        {
            ZANTIV_LOG_WARNING("The amount multiplier map is left out: the hair has no texture coordinates");
            op.amountMultiplier_ = StrandMapSampler();
        }
    }
}

// Strands of an allowed group that are neither hidden nor frozen.
void NormalizeStrands::GridPass::AdmitStrands()
{
    strandCount = hair.GetStrandCount();
    admitted.assign(std::size_t(std::max(strandCount, 0)), 0);
    for (int s = 0; s < strandCount; ++s)
    {
        const int id = op.selectionStatus_.GetStrandId(s);
        admitted[std::size_t(s)] = op.strandGroupTester_.IsOperatorApplicableToStrand(s) &&
                                   !op.selectionStatus_.IsStrandHidden(id) && !op.selectionStatus_.IsStrandFrozen(id);
    }
}

// The points of an admitted strand of two points or more; empty for any other strand.
StrandSlice<Vector3> NormalizeStrands::GridPass::AdmittedStrand(int s) const
{
    const StrandSlice<Vector3> points = strands->GetWritable(s);
    if (!admitted[std::size_t(s)] || points.size() < 2)
    {
        return StrandSlice<Vector3>();
    }
    return points;
}

// Every segment of the admitted strands (from a along d) whose points are numbers.
template <typename Visit>
void NormalizeStrands::GridPass::WalkSegments(Visit&& visit) const
{
    for (int s = 0; s < strandCount; ++s)
    {
        const StrandSlice<Vector3> points = AdmittedStrand(s);
        for (int k = 1; k < points.size(); ++k)
        {
            const Vector3 a = points[k - 1];
            const Vector3 d = points[k] - a;
            if (IsFinite(a) && IsFinite(d))
            {
                visit(a, d);
            }
        }
    }
}

// The voxels needed for the voxels that "resolution" makes: their indices within OpenVDB's coordinates, and their
// nodes within the memory the process can still get. Empty when both hold, else why not.
std::string NormalizeStrands::GridPass::CheckGrid() const
{
    const int resolution = op.GetIntValue(Resolution);
    double largestIndex = 0.0;
    double bytes = BoundGridBytes(largestIndex);
    if (!(largestIndex <= MaximumVoxelIndex))
    {
        return DescribeExcess("resolution", resolution,
                              fmt::format("makes voxels of {:g}, too small to index the hair's points (beyond {:g})",
                                          voxelSize, MaximumVoxelIndex));
    }
    // One reading of the memory: the count stops just past it, and a later reading may be larger.
    const double available = double(GetAvailableMemory());
    if (!CheckMemory(bytes, available).empty())
    {
        // The bound counts every node a segment meets as its own: count the nodes the splat would make.
        bytes = CountGridBytes(available);
    }
    const std::string reason = CheckMemory(bytes, available);
    return reason.empty() ? reason
                          : DescribeExcess("resolution", resolution,
                                           fmt::format("makes voxels of {:g} whose grid {}", voxelSize, reason));
}

// At most the bytes of the grid's nodes: a segment meets a node of span S at most (its length in voxels) / S + 4
// times and takes at most MaximumStepsPerSegment steps, and no level has more nodes than the points' box holds.
// Gives the largest voxel index of a point too.
double NormalizeStrands::GridPass::BoundGridBytes(double& largestIndex) const
{
    double met[NodeLevels] = {0.0, 0.0, 0.0};
    Vector3 low(0.0f, 0.0f, 0.0f);
    Vector3 high(0.0f, 0.0f, 0.0f);
    bool first = true;
    WalkSegments(
        [&](const Vector3& a, const Vector3& d)
        {
            const double length = (double(std::abs(d[0])) + std::abs(d[1]) + std::abs(d[2])) / voxelSize;
            const double steps = std::min(MaximumStepsPerSegment, length + 4.0);
            for (int level = 0; level < NodeLevels; ++level)
            {
                met[level] += std::min(steps, length / double(1 << LevelShifts[level]) + 4.0);
            }
            for (const Vector3& p : {a, a + d})
            {
                for (int axis = 0; axis < 3; ++axis)
                {
                    low[axis] = first ? p[axis] : std::min(low[axis], p[axis]);
                    high[axis] = first ? p[axis] : std::max(high[axis], p[axis]);
                }
                first = false;
            }
        });
    largestIndex = 0.0;
    double bytes = 0.0;
    for (int level = 0; level < NodeLevels; ++level)
    {
        double boxNodes = 1.0;
        for (int axis = 0; axis < 3; ++axis)
        {
            largestIndex = std::max(
                {largestIndex, std::abs(double(low[axis]) / voxelSize), std::abs(double(high[axis]) / voxelSize)});
            boxNodes *= (double(high[axis]) - double(low[axis])) / voxelSize / double(1 << LevelShifts[level]) + 2.0;
        }
        bytes += std::min(met[level], boxNodes) * NodeBytes(level, op.GetIntValue(SmoothingIterations) > 0);
    }
    return bytes;
}

// The bytes of the nodes the splat would make, counted node by node; the count stops once it passes stopAbove.
double NormalizeStrands::GridPass::CountGridBytes(double stopAbove) const
{
    const bool smoothed = op.GetIntValue(SmoothingIterations) > 0;
    std::unordered_set<openvdb::Coord> nodes[NodeLevels];
    double bytes = 0.0;
    WalkSegments(
        [&](const Vector3& a, const Vector3& d)
        {
            WalkSegment(a, d,
                        [&](const openvdb::Coord& voxel, float)
                        {
                            for (int level = 0; level < NodeLevels && bytes <= stopAbove; ++level)
                            {
                                const int shift = LevelShifts[level];
                                const openvdb::Coord node(voxel.x() >> shift, voxel.y() >> shift, voxel.z() >> shift);
                                if (nodes[level].insert(node).second)
                                {
                                    bytes += NodeBytes(level, smoothed);
                                }
                            }
                        });
        });
    return bytes;
}

// Every segment of the admitted strands adds its direction to the voxels it crosses, in the share it runs in each.
void NormalizeStrands::GridPass::SplatSegments()
{
    openvdb::Vec3fGrid::Accessor accessor = grid->getAccessor();
    WalkSegments(
        [&](const Vector3& a, const Vector3& d)
        {
            WalkSegment(a, d,
                        [&](const openvdb::Coord& voxel, float share)
                        {
                            const openvdb::Vec3f add = ToVdb(d * share);
                            accessor.modifyValue(voxel, [&add](openvdb::Vec3f& value) { value += add; });
                        });
        });
}

// The segment from a along d, voxel boundary after voxel boundary: each voxel with the share of d run in it.
template <typename Visit>
void NormalizeStrands::GridPass::WalkSegment(const Vector3& a, const Vector3& d, Visit&& visit) const
{
    float h = 0.0f;
    for (;;)
    {
        h += 1e-4f;
        const Vector3 c = a + d * h;
        float nearest = std::numeric_limits<float>::max();
        for (int axis = 0; axis < 3; ++axis)
        {
            if (d[axis] > 1e-4f)
            {
                nearest = std::min(nearest, ((std::floor(c[axis] / voxelSize) + 1.0f) * voxelSize - a[axis]) / d[axis]);
            }
            else if (d[axis] < -1e-4f)
            {
                nearest = std::min(nearest, (std::floor(c[axis] / voxelSize) * voxelSize - a[axis]) / d[axis]);
            }
        }
        const float q = std::min(1.0f, nearest);
        const openvdb::Coord voxel(int(std::floor(c[0] / voxelSize + 0.5f)), int(std::floor(c[1] / voxelSize + 0.5f)),
                                   int(std::floor(c[2] / voxelSize + 0.5f)));
        visit(voxel, q - h);
        h = std::max(q, h);
        if (h >= 1.0f)
        {
            break;
        }
    }
}

// Unit directions in every active voxel, then "smoothingIterations" mean filters of "smoothingRadius". A radius
// beyond the extent of the active voxels sums the same voxels as that extent (only the common scale of the grid,
// which the directions do not keep, differs): the filter gets the smaller. Empty, or why the smoothing would take
// too long (the grid is then normalised only).
std::string NormalizeStrands::GridPass::NormaliseAndSmooth()
{
    for (openvdb::Vec3fGrid::ValueOnIter iter = grid->beginValueOn(); iter; ++iter)
    {
        const openvdb::Vec3f value = *iter;
        const double length = std::sqrt(double(value.lengthSqr()));
        if (length > 1e-7)
        {
            iter.setValue(value / float(length));
        }
    }
    const int iterations = op.GetIntValue(SmoothingIterations);
    if (iterations <= 0)
    {
        return {};
    }
    const openvdb::CoordBBox box = grid->evalActiveVoxelBoundingBox();
    const openvdb::Coord dim = box.dim();
    const int reach = box.empty() ? 1 : std::max(1, std::max({dim.x(), dim.y(), dim.z()}) - 1);
    const int width = std::min(std::max(op.GetIntValue(SmoothingRadius), 1), reach);
    // Three passes along the axes, each visiting 2 * width + 1 voxels for every active voxel.
    const double stepsPerIteration = 3.0 * (2.0 * double(width) + 1.0) * double(grid->activeVoxelCount());
    if (const std::string reason = CheckSteps(stepsPerIteration); !reason.empty())
    {
        return DescribeExcess("smoothingRadius", op.GetIntValue(SmoothingRadius), reason);
    }
    if (const std::string reason = CheckSteps(stepsPerIteration * double(iterations)); !reason.empty())
    {
        return DescribeExcess("smoothingIterations", iterations, reason);
    }
    openvdb::tools::Filter<openvdb::Vec3fGrid> filter(*grid);
    filter.mean(width, iterations);
    return {};
}

// Each segment of an admitted strand takes the grid's direction at its start, keeping its length, blended with its
// own by the amount (times the map and channel); segments without a direction keep theirs (counted in a warning).
void NormalizeStrands::GridPass::StraightenStrands()
{
    const float amount = op.GetFloatValue(Amount);
    const HairBaseSA* base = AsHairBase(hair);
    openvdb::Vec3fGrid::ConstAccessor sampler = grid->getConstAccessor();
    long long failures = 0;
    long long segments = 0;
    std::vector<Vector3> result;
    for (int s = 0; s < strandCount; ++s)
    {
        const StrandSlice<Vector3> points = AdmittedStrand(s);
        if (points.empty())
        {
            continue;
        }
        const int count = points.size();
        const int segmentCount = count - 1;
        result.resize(std::size_t(count));
        result[0] = points[0];
        for (int j = 1; j <= segmentCount; ++j)
        {
            const Vector3 own = points[j] - points[j - 1];
            Vector3 direction(0.0f, 0.0f, 0.0f);
            if (usableGrid)
            {
                direction = FromVdb(
                    openvdb::tools::BoxSampler::sample(sampler, openvdb::Vec3R(ToVdb(points[j - 1] / voxelSize))));
            }
            Vector3 replaced = own;
            const float lengthSquared = direction.lengthSquared();
            if (lengthSquared >= std::numeric_limits<float>::min())
            {
                replaced = direction * std::sqrt(own.lengthSquared() / lengthSquared);
            }
            else
            {
                ++failures;
            }
            float w = amount * op.amountMultiplier_.GetValue(s, float(j) / float(segmentCount), 1.0f);
            if (op.amountChannel_.type != StrandChannelSelector::Type_None && base != nullptr)
            {
                w *= base->GetPointData(op.amountChannel_.type, op.amountChannel_.index, s, j, mesh);
            }
            result[std::size_t(j)] = result[std::size_t(j - 1)] + own * (1.0f - w) + replaced * w;
            ++segments;
        }
        std::copy(result.begin(), result.end(), points.begin());
        strands->Store(s);
    }
    if (failures > 0)
    {
        ZANTIV_LOG_WARNING("Can't find correct directions for {} from {} segments", failures, segments);
    }
}

namespace
{

// The nearest-strand version's neighbourhood: segments of the strands whose segment midpoints lie within the search
// radius (a share of the hair's diagonal) of a segment's own, weighted by nearness.
struct NearestStrandsLayer
{
    NearestStrandsLayer(int strandCount, int nearestCount, float searchSquared_)
        : searchSquared(searchSquared_)
        , own(std::size_t(strandCount))
        , queries(std::size_t(strandCount))
        , indices(std::size_t(nearestCount))
        , distances(std::size_t(nearestCount))
    {
    }

    // Every strand's segment into layer from its unchanged input, and the query point halfway along it from the
    // strand's changed previous point.
    void ReadSegments(const StrandPoints& strands, int layer, const std::vector<Vector3>& previousInput,
                      const std::vector<Vector3>& previousNew, std::vector<Vector3>& input)
    {
        for (std::size_t s = 0; s < own.size(); ++s)
        {
            const StrandSlice<const Vector3> points = strands[int(s)];
            if (layer < points.size())
            {
                input[s] = points[layer];
            }
            own[s] = input[s] - previousInput[s];
            queries[s] = previousNew[s] + own[s] * 0.5f;
        }
    }

    // The weighted mean direction of the neighbours' segments at the strand's own segment length; where the
    // directions cancel, the segment's own.
    Vector3 Step(const PointSearchTree& tree, std::size_t s)
    {
        const int found = tree.FindNearest(queries[s], int(indices.size()), indices.data(), distances.data());
        Vector3 sum(0.0f, 0.0f, 0.0f);
        float weights = 0.0f;
        for (std::size_t r = 0; r < std::size_t(found); ++r)
        {
            if (distances[r] < searchSquared)
            {
                const float weight = 1.0f - distances[r] / searchSquared;
                weights += weight;
                sum += own[std::size_t(indices[r])] * weight;
            }
        }
        const Vector3 average = weights > 0.0f ? sum / weights : Vector3(0.0f, 0.0f, 0.0f);
        const float averageSquared = average.lengthSquared();
        return averageSquared >= std::numeric_limits<float>::min()
                   ? average * std::sqrt(own[s].lengthSquared() / averageSquared)
                   : own[s];
    }

    const float searchSquared;
    std::vector<Vector3> own;
    std::vector<Vector3> queries;
    std::vector<int> indices;
    std::vector<float> distances;
};

} // namespace

bool NormalizeStrands::ApplyV2(IHair& hair, const IPolygonMeshSA*, bool&)
{
    const Geometry::Box<3, float> box = hair.GetBoundingBox();
    const Vector3 diagonal = box.max() - box.min();
    const float diagonalLength = float(std::sqrt(double(diagonal.lengthSquared())));
    const float searchRadius = GetFloatValue(Radius) * diagonalLength;

    const int k = std::max(std::min(GetIntValue(NearestCount), 1000), 1);
    const int n = hair.GetStrandCount();
    if (n < k)
    {
        ZANTIV_LOG_ERROR("NormalizeStrands: Strand count is too low, need at least {} strands to proceed", k);
        return false;
    }
    const StrandPoints strands(hair, CoordinateSpace_Object);
    const int pointCount = strands.GetPointCount(0);
    for (int s = 0; s < n; ++s)
    {
        if (strands.GetPointCount(s) != pointCount)
        {
            ZANTIV_LOG_ERROR("NormalizeStrands: Stands should have global strands point count");
            return false;
        }
    }

    // Layer by layer from the roots: each strand's next point is its changed previous point plus the step.
    std::vector<Vector3> previousInput(static_cast<std::size_t>(n), Vector3(0.0f, 0.0f, 0.0f));
    for (int s = 0; s < n; ++s)
    {
        if (!strands[s].empty())
        {
            previousInput[std::size_t(s)] = strands[s][0];
        }
    }
    std::vector<Vector3> previousNew = previousInput;
    std::vector<Vector3> input(static_cast<std::size_t>(n));
    std::vector<Vector3> created(static_cast<std::size_t>(n));
    // The changed points after each root, strand after strand.
    const std::size_t changedPerStrand = std::size_t(std::max(pointCount - 1, 0));
    std::vector<Vector3> changed(std::size_t(n) * changedPerStrand);
    NearestStrandsLayer layers(n, k, searchRadius * searchRadius);
    for (int layer = 1; layer < pointCount; ++layer)
    {
        layers.ReadSegments(strands, layer, previousInput, previousNew, input);
        const PointSearchTree tree(layers.queries);
        for (std::size_t s = 0; s < std::size_t(n); ++s)
        {
            created[s] = previousNew[s] + layers.Step(tree, s);
            changed[s * changedPerStrand + std::size_t(layer - 1)] = created[s];
        }
        previousInput.swap(input);
        previousNew.swap(created);
    }
    for (int s = 0; s < n && changedPerStrand > 0; ++s)
    {
        hair.SetStrandPoints(s, 1, int(changedPerStrand), changed.data() + std::size_t(s) * changedPerStrand,
                             CoordinateSpace_Object);
    }
    hair.InvalidateCaches();
    return true;
}

} // namespace Hirsuvel
} // namespace Zantiv
