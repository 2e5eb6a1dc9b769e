// Strand-to-object transforms and per-vertex frames of HairBaseSA, derived from the distribution mesh.
#include "Private/Hair/HairBaseSA.h"

#include "NativeTools/Assert.h"
#include "NativeTools/Log.h"
#include "Private/Frames/SurfaceRootFrames.h"
#include "Private/Hair/ParallelCopy.h"
#include "Private/Hair/Utilities.h"
#include "Private/Maps/ITextureMapSA.h"
#include "Private/Mesh/IPolygonMeshSA.h"
#include "Private/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>
#include <tbb/task_arena.h>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
bool ReadTriangleCorners(const IPolygonMeshSA& mesh, int triangle, Vector3 (&corners)[3], int (&indices)[3])
{
    if (triangle < 0 || triangle >= mesh.GetTriangleCount())
    {
        return false;
    }
    mesh.GetTriangleVertexIndices(triangle, 1, indices);
    const int vertexCount = mesh.GetVertexCount();
    for (int k = 0; k < 3; ++k)
    {
        if (!ZANTIV_CHECK(indices[k] >= 0 && indices[k] < vertexCount))
        {
            return false;
        }
        mesh.GetVertices(indices[k], 1, &corners[k]);
    }
    return true;
}

// The corners and corner normals of a mesh's triangles, read once for an update of many strands; a triangle whose
// corners GetSurfaceTransform could not read is marked unreadable (it then answers, and reports, as before).
class TriangleCorners
{
    // Triangles one task reads at least: a triangle takes tens of nanoseconds, so smaller tasks cost more to hand
    // out than they save.
    static constexpr int TriangleReadGrain = 128;

public:
    void Read(const IPolygonMeshSA& mesh, int triangleCount)
    {
        const int vertexCount = mesh.GetVertexCount();
        // Left unset: the loop below writes every triangle's flag, and its corners and normals where it is readable.
        triangles_ = MakeUnsetVector<Triangle>(std::size_t(triangleCount));
        const bool read = ParallelFor(
            0, triangleCount,
            [&](int first, int last)
            {
                for (int t = first; t < last; ++t)
                {
                    Triangle& triangle = triangles_[std::size_t(t)];
                    int indices[3] = {0, 0, 0};
                    mesh.GetTriangleVertexIndices(t, 1, indices);
                    triangle.readable = true;
                    for (int k = 0; k < 3; ++k)
                    {
                        triangle.readable = triangle.readable && indices[k] >= 0 && indices[k] < vertexCount;
                    }
                    if (!triangle.readable)
                    {
                        continue;
                    }
                    for (int k = 0; k < 3; ++k)
                    {
                        mesh.GetVertices(indices[k], 1, &triangle.corners[k]);
                    }
                    mesh.GetTriangleVertexNormals(t, 0, 3, triangle.normals);
                }
            },
            TriangleReadGrain);
        if (!read)
        {
            triangles_.clear();
        }
    }
    bool IsReadable(int triangle) const
    {
        return triangle >= 0 && std::size_t(triangle) < triangles_.size() && triangles_[std::size_t(triangle)].readable;
    }
    const Vector3 (&Corners(int triangle) const)[3] { return triangles_[std::size_t(triangle)].corners; }
    const Vector3 (&Normals(int triangle) const)[3] { return triangles_[std::size_t(triangle)].normals; }

private:
    struct Triangle
    {
        Vector3 corners[3];
        Vector3 normals[3];
        bool readable = false;
    };
    UnsetVector<Triangle> triangles_;
};

// The segment of a strand of pointCount points at position along (clamped to [0, 1]): its first point k and the
// weight t of the next; the tip is the last point with weight 0.
void HangingSegment(float along, int pointCount, int& k, float& t)
{
    const float scaled = float(pointCount - 1) * std::clamp(along, 0.0f, 1.0f);
    k = int(std::floor(scaled));
    t = scaled - float(k);
    if (k >= pointCount - 1)
    {
        k = pointCount - 1;
        t = 0.0f;
    }
}

// Two frames blended with weight t of the second, the axes normalised.
StrandTransform BlendFrames(const StrandTransform& a, const StrandTransform& b, float t)
{
    StrandTransform blended;
    for (int axis = 0; axis < 3; ++axis)
    {
        blended.setColumn(axis, ((1.0f - t) * a.column(axis) + t * b.column(axis)).Normalized());
    }
    blended.setColumn(3, (1.0f - t) * a.column(3) + t * b.column(3));
    return blended;
}
} // namespace

namespace
{
// Whether any of count positions hangs on a strand. A position on a strand has a third coordinate below -0.5, so a
// pass that counts those coordinates (a count, unlike a flag, vectorises) clears most blocks; a block with one gets
// the exact test.
bool AnyOnStrand(const MeshSurfacePosition* positions, int count)
{
    int below = 0;
    for (int k = 0; k < count; ++k)
    {
        below += positions[k].barycentricCoordinate[2] < -0.5f ? 1 : 0;
    }
    return below > 0 &&
           std::any_of(positions, positions + count, [](const MeshSurfacePosition& p) { return p.IsOnStrand(); });
}

// Whether every strand of [first, last) gives its surface position and stands on the mesh (not on another strand),
// until stop is set. The positions are read in blocks, where they lie when the hair allows it; a block the hair does
// not give at once is read strand by strand, so the answer is that of reading each strand alone.
bool StrandsStandOnMesh(const HairBaseSA& hair, int first, int last, const std::atomic<bool>& stop)
{
    constexpr int block = 256;
    MeshSurfacePosition copied[block];
    for (int s = first; s < last && !stop.load(std::memory_order_relaxed); s += block)
    {
        const int n = std::min(block, last - s);
        const MeshSurfacePosition* inPlace = hair.GetSurfaceDependenciesInPlace(s, n);
        if (inPlace != nullptr)
        {
            if (AnyOnStrand(inPlace, n))
            {
                return false;
            }
            continue;
        }
        MeshSurfacePosition* const positions = copied;
        bool read = false;
        try
        {
            read = hair.GetSurfaceDependencies(s, n, positions);
        }
        catch (...)
        {
            read = false; // the strand-by-strand reads below meet the failure again
        }
        for (int k = 0; k < n; ++k)
        {
            if ((!read && !hair.GetSurfaceDependencies(s + k, 1, &positions[k])) || positions[k].IsOnStrand())
            {
                return false;
            }
        }
    }
    return true;
}

// Whether every strand of [first, end) gives its surface position and stands on the mesh, checked in parallel.
bool ScanRangeStandsOnMesh(const HairBaseSA& hair, int first, int end)
{
    std::atomic<bool> disqualified{false};
    constexpr int strandsPerScanTask = 1024; // a strand's check takes nanoseconds
    const bool scanned = ParallelFor(
        first, end,
        [&](int taskFirst, int taskLast)
        {
            if (!StrandsStandOnMesh(hair, taskFirst, taskLast, disqualified))
            {
                disqualified.store(true, std::memory_order_relaxed);
            }
        },
        strandsPerScanTask);
    return scanned && !disqualified.load();
}
} // namespace

namespace
{
// Frames of one strand into the frame array, reading its points into the buffer.
template <typename Hair>
void ComputeStrandFrames(const Hair& hair, int strand, const IPolygonMeshSA* mesh, bool fixedUp,
                         std::vector<StrandTransform>& frames, std::vector<Vector3>& buffer)
{
    int firstVertex = 0;
    int pointCount = 0;
    if (!hair.GetStrandFirstVertexIndices(strand, 1, &firstVertex) ||
        !hair.GetStrandPointCounts(strand, 1, &pointCount))
    {
        return;
    }
    if (pointCount <= 0 || firstVertex < 0 || std::size_t(firstVertex) + std::size_t(pointCount) > frames.size())
    {
        return;
    }
    buffer.resize(std::size_t(pointCount));
    if (!hair.GetStrandPoints(strand, 0, pointCount, buffer.data(), CoordinateSpace_Strand))
    {
        return;
    }
    const Vector3 up = fixedUp ? Vector3(0.0f, 1.0f, 0.0f) : hair.GetStrandUpVector(strand, mesh);
    ComputeStrandPointFrames(buffer.data(), pointCount, frames.data() + firstVertex, up, fixedUp);
}
} // namespace

// Work of strand-transform updates -------------------------------------------------------------------------------
//
// The code running an update is marked, not its thread: each thread keeps the chain of updates whose work it is
// doing (innermost first), the update's own thread for the whole update and any other thread while it runs a body
// of one of the update's parallel loops. The update runs isolated, so that a thread waiting inside it takes up
// only the update's own tasks and never unrelated work that would then pass for the update's.

struct HairBaseSA::UpdateWorkLink
{
    const HairBaseSA* hair;
    const UpdateWorkLink* next;
};

const HairBaseSA::UpdateWorkLink*& HairBaseSA::ThreadUpdateWork()
{
    thread_local const UpdateWorkLink* work = nullptr;
    return work;
}

const HairBaseSA::UpdateWorkLink* HairBaseSA::CurrentUpdateWork()
{
    return ThreadUpdateWork();
}

HairBaseSA::UpdateWorkScope::UpdateWorkScope(const UpdateWorkLink* work)
    : previous_(ThreadUpdateWork())
{
    ThreadUpdateWork() = work;
}

HairBaseSA::UpdateWorkScope::~UpdateWorkScope()
{
    ThreadUpdateWork() = previous_;
}

bool HairBaseSA::IsUpdateWork() const
{
    for (const UpdateWorkLink* link = ThreadUpdateWork(); link != nullptr; link = link->next)
    {
        if (link->hair == this)
        {
            return true;
        }
    }
    return false;
}

// Marks an update of the hair's transforms as running and the calling thread as doing its work, unless the thread
// already does work of an update of this hair (an update started from within one is part of it). The caller holds
// the update lock.
struct HairBaseSA::UpdateScope
{
    explicit UpdateScope(const HairBaseSA& hair)
        : hair_(hair)
        , owner_(!hair.IsUpdateWork())
        , link_{&hair, ThreadUpdateWork()}
    {
        if (owner_)
        {
            hair_.strandUpdateRunning_.store(true);
            ThreadUpdateWork() = &link_;
        }
    }
    ~UpdateScope()
    {
        if (owner_)
        {
            ThreadUpdateWork() = link_.next;
            hair_.strandUpdateRunning_.store(false, std::memory_order_release);
        }
    }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

    const HairBaseSA& hair_;
    const bool owner_;
    const UpdateWorkLink link_;
};

StrandTransform HairBaseSA::TurnFrame(const StrandTransform& frame, float angle)
{
    const Vector3 yAxis = frame.column(1);
    const Vector3 zAxis = frame.column(2);
    const Vector3 turnedY = std::cos(angle) * yAxis - std::sin(angle) * zAxis.cross(yAxis);
    StrandTransform turned = frame;
    turned.setColumn(1, turnedY);
    turned.setColumn(0, turnedY.cross(zAxis));
    return turned;
}

// Update entry points --------------------------------------------------------------------------------------------

void HairBaseSA::EnsureStrandTransformsCurrent() const
{
    if (!hasStrandToObjectTransforms_ || (strandTransformsValid_.load(std::memory_order_acquire) &&
                                          !strandUpdateRunning_.load(std::memory_order_acquire)))
    {
        return;
    }
    // The work of an update reads the transforms it is bringing up to date: waiting for the update there would
    // never end. Any other reader waits for a running update to finish.
    if (IsUpdateWork())
    {
        return;
    }
    std::lock_guard<std::mutex> guard(strandTransformsMutex_);
    if (strandTransformsValid_.load(std::memory_order_relaxed))
    {
        return;
    }
    UpdateScope scope(*this);
    HairBaseSA& self = const_cast<HairBaseSA&>(*this);
    const bool computeFromMesh = !strandTransformsComputed_.load();
    tbb::this_task_arena::isolate([&] { self.RunStrandTransformUpdate(nullptr, 0, -1, computeFromMesh, false); });
    strandTransformsValid_.store(true, std::memory_order_release);
}

void HairBaseSA::UpdateStrandTransformationsIfNeeded(const IPolygonMeshSA* mesh, bool convertToStrandSpace)
{
    std::unique_lock<std::mutex> guard(strandTransformsMutex_, std::defer_lock);
    if (!IsUpdateWork())
    {
        guard.lock();
    }
    if (strandTransformsComputed_.load() && strandTransformsValid_.load())
    {
        return;
    }
    UpdateScope scope(*this);
    const bool computeFromMesh = !strandTransformsComputed_.load();
    tbb::this_task_arena::isolate([&]
                                  { RunStrandTransformUpdate(mesh, 0, -1, computeFromMesh, convertToStrandSpace); });
    strandTransformsValid_.store(true, std::memory_order_release);
    // The transforms count as derived from the mesh only once a mesh was given.
    if (mesh != nullptr)
    {
        strandTransformsComputed_.store(true);
    }
}

void HairBaseSA::UpdateStrandTransformationsFromDistributionMesh(const IPolygonMeshSA* mesh, int firstStrand, int count,
                                                                 bool computeFromMesh, bool convertToStrandSpace)
{
    std::unique_lock<std::mutex> guard(strandTransformsMutex_, std::defer_lock);
    if (!IsUpdateWork())
    {
        guard.lock();
    }
    UpdateScope scope(*this);
    tbb::this_task_arena::isolate(
        [&] { RunStrandTransformUpdate(mesh, firstStrand, count, computeFromMesh, convertToStrandSpace); });
}

// The update -----------------------------------------------------------------------------------------------------

void HairBaseSA::RunStrandTransformUpdate(const IPolygonMeshSA* mesh, int firstStrand, int count, bool computeFromMesh,
                                          bool convertToStrandSpace)
{
    if (!hasStrandToObjectTransforms_)
    {
        return;
    }
    if (convertToStrandSpace)
    {
        SetCoordinateSpace(CoordinateSpace_Strand);
    }
    const int strandCount = GetStrandCount();
    firstStrand = std::max(firstStrand, 0);
    const int endStrand = count < 0 ? strandCount : std::min(strandCount, firstStrand + count);
    const int rangeCount = endStrand - firstStrand;

    UnsetVector<float>& applied = appliedRotationAngles_.Write();
    if (int(applied.size()) != strandCount)
    {
        ResizeFilled(applied, std::size_t(std::max(strandCount, 0)), 0.0f);
    }
    if (!hasSurfaceDependency_)
    {
        if (usesPerStrandRotationAngles_ && rangeCount > 0)
        {
            TurnStrandTransformsByAngles(firstStrand, rangeCount, applied);
        }
        return;
    }
    if (rangeCount <= 0)
    {
        return;
    }

    std::vector<float> offsets;
    if (computeFromMesh && mesh != nullptr && rootOffsetMap_ != nullptr && rootOffsetScale_ != 0.0f)
    {
        ComputeRootOffsets(firstStrand, rangeCount, offsets);
    }
    if (mesh != nullptr)
    {
        mesh->GetTriangleCount();
        mesh->PrepareVertexNormals();
    }
    if (!UpdateSurfaceStrandTransformations(mesh, firstStrand, rangeCount, computeFromMesh, offsets))
    {
        UpdateStrandsByPasses(mesh, firstStrand, endStrand, computeFromMesh, offsets);
    }
}

void HairBaseSA::TurnStrandTransformsByAngles(int firstStrand, int count, UnsetVector<float>& applied)
{
    // The stored transforms are turned by each strand's angle; the angle already applied is remembered, so
    // repeated updates turn by the change only.
    std::vector<StrandTransform> transforms(static_cast<std::size_t>(count));
    std::vector<float> angles(static_cast<std::size_t>(count), 0.0f);
    try
    {
        if (!GetStrandToObjectTransforms(firstStrand, count, transforms.data()))
        {
            return;
        }
    }
    catch (const std::exception&)
    {
        return;
    }
    GetPerStrandRotationAngles(firstStrand, count, angles.data());
    for (int i = 0; i < count; ++i)
    {
        const float delta = angles[std::size_t(i)] - applied[std::size_t(firstStrand + i)];
        if (delta != 0.0f)
        {
            transforms[std::size_t(i)] = TurnFrame(transforms[std::size_t(i)], delta);
        }
    }
    std::vector<float> newApplied(angles);
    try
    {
        SetStrandToObjectTransforms(firstStrand, count, transforms.data());
    }
    catch (const std::exception&)
    {
        return;
    }
    std::copy(newApplied.begin(), newApplied.end(), applied.begin() + firstStrand);
}

void HairBaseSA::UpdateStrandsByPasses(const IPolygonMeshSA* mesh, int firstStrand, int endStrand, bool computeFromMesh,
                                       const std::vector<float>& offsets)
{
    // Bookkeeping of one update over more than one strand. Strands that this update does not compute count as
    // done from the start, so strands hanging on them use their current transforms.
    const int rangeCount = endStrand - firstStrand;
    std::vector<std::uint8_t> transformComputed;
    std::vector<std::uint8_t> vertexFramesComputed;
    if (rangeCount > 1)
    {
        const int strandCount = GetStrandCount();
        transformComputed.assign(std::size_t(strandCount), 1);
        vertexFramesComputed.assign(std::size_t(strandCount), 0);
        std::fill(transformComputed.begin() + firstStrand, transformComputed.begin() + endStrand, 0);
    }

    std::vector<int> pending;
    pending.reserve(std::size_t(rangeCount));
    for (int strand = firstStrand; strand < endStrand; ++strand)
    {
        pending.push_back(strand);
    }
    std::vector<int> waiting;
    for (int pass = 0; pass < MaximumHangingDepth && !pending.empty(); ++pass)
    {
        waiting.clear();
        for (int strand : pending)
        {
            if (!UpdateStrandTransformation(strand, firstStrand, mesh, computeFromMesh, offsets, transformComputed,
                                            vertexFramesComputed))
            {
                waiting.push_back(strand);
            }
        }
        pending.swap(waiting);
    }
    if (!pending.empty())
    {
        ZANTIV_LOG_ERROR("Strand transform dependency is too deep, cannot calculate all transforms");
    }
}

bool HairBaseSA::RangeStandsOnMesh(int firstStrand, int endStrand)
{
    const std::uint64_t version = GetSurfaceDependencyVersion();
    if (version != 0)
    {
        std::lock_guard<std::mutex> guard(standingRangeMutex_);
        const StandingRange& known = standingRange_;
        if (known.version == version && known.firstStrand == firstStrand && known.endStrand == endStrand)
        {
            return true;
        }
    }
    // Only a range found standing is remembered: a strand that hangs, or a read that failed, is met again by the
    // strand-by-strand update.
    if (!ScanRangeStandsOnMesh(*this, firstStrand, endStrand))
    {
        return false;
    }
    if (version != 0)
    {
        std::lock_guard<std::mutex> guard(standingRangeMutex_);
        standingRange_ = StandingRange{version, firstStrand, endStrand};
    }
    return true;
}

bool HairBaseSA::PrepareSurfaceRangeWrites(int firstStrand, int endStrand)
{
    // The reads of the whole range (the first and last strand stand for it) and the arrays written after, made this
    // hair's own here so that the update writes them in place.
    StrandTransform firstTransform;
    StrandTransform probe;
    float angle = 0.0f;
    try
    {
        if (!GetStrandToObjectTransforms(firstStrand, 1, &firstTransform) ||
            !GetStrandToObjectTransforms(endStrand - 1, 1, &probe) ||
            (usesPerStrandRotationAngles_ && (!GetPerStrandRotationAngles(firstStrand, 1, &angle) ||
                                              !GetPerStrandRotationAngles(endStrand - 1, 1, &angle))))
        {
            return false;
        }
        UnsetVector<float>& applied = appliedRotationAngles_.Write();
        const float kept = applied[std::size_t(firstStrand)];
        SetStrandToObjectTransforms(firstStrand, 1, &firstTransform);
        applied[std::size_t(firstStrand)] = kept;
    }
    catch (const std::exception&)
    {
        return false;
    }
    return true;
}

bool HairBaseSA::UpdateSurfaceStrandTransformations(const IPolygonMeshSA* mesh, int firstStrand, int count,
                                                    bool computeFromMesh, const std::vector<float>& offsets)
{
    // Every strand of the range must stand on the mesh (none hanging on another strand) and be readable; otherwise
    // nothing changes and the strand-by-strand update takes the range.
    const int endStrand = firstStrand + count;
    if (!RangeStandsOnMesh(firstStrand, endStrand))
    {
        return false;
    }
    if (!computeFromMesh || mesh == nullptr)
    {
        return true; // No strand of the range has anything to compute from.
    }
    if (!PrepareSurfaceRangeWrites(firstStrand, endStrand))
    {
        return false;
    }

    // Each strand on the mesh gets its frame from its own surface position and carries its own rotation angle
    // from now on; strands without one keep their transform and angle. Frames are computed where they are stored
    // when the hair allows it.
    const int triangleCount = mesh->GetTriangleCount();
    UnsetVector<float>& applied = appliedRotationAngles_.Write();
    StrandTransform* const stored = GetStrandToObjectTransformsForWriting(firstStrand, count);
    // Many more strands than triangles: each triangle's corners and normals are read once.
    TriangleCorners table;
    if (count >= triangleCount)
    {
        table.Read(*mesh, triangleCount);
    }
    // A strand's frame, or its triangle's place in the batch computed for the block (frames of readable triangles
    // side by side in vector lanes).
    const auto startStrand =
        [&](int s, const MeshSurfacePosition& position, StrandTransform& result, SurfaceRootInput* batch, int& batched)
    {
        const int k = s - firstStrand;
        // A batched strand's frame is written by the batch (which never fails).
        if (position.faceIndex >= triangleCount)
        {
            result = StrandTransform::Identity();
            return;
        }
        const float offset = k < int(offsets.size()) ? offsets[std::size_t(k)] : 0.0f;
        const int f = position.faceIndex;
        if (!table.IsReadable(f))
        {
            result = GetSurfaceTransform(*mesh, position, offset);
            return;
        }
        batch[batched++] =
            SurfaceRootInput{&table.Corners(f), &table.Normals(f), position.barycentricCoordinate, offset, &result};
    };
    const auto turnStrand = [&](int s, StrandTransform& result, float& strandAngle)
    {
        strandAngle = 0.0f;
        if (usesPerStrandRotationAngles_)
        {
            GetPerStrandRotationAngles(s, 1, &strandAngle);
            result = TurnFrame(result, strandAngle);
        }
    };
    // Blocks of strands: their surface positions read at once (each was read alone above), their frames written
    // back a run of computed strands at a time (unless computed in place), then the runs' angles (writing a
    // transform clears its angle).
    constexpr int block = 256;
    const auto computeRange = [&](int first, int last)
    {
        MeshSurfacePosition copied[block];
        StrandTransform computed[block];
        SurfaceRootInput batch[block];
        float angles[block];
        for (int blockFirst = first; blockFirst < last; blockFirst += block)
        {
            const int n = std::min(block, last - blockFirst);
            StrandTransform* const results = stored != nullptr ? stored + (blockFirst - firstStrand) : computed;
            const MeshSurfacePosition* positions = GetSurfaceDependenciesInPlace(blockFirst, n);
            if (positions == nullptr)
            {
                positions = copied;
                if (!GetSurfaceDependencies(blockFirst, n, copied))
                {
                    for (int j = 0; j < n; ++j)
                    {
                        copied[j] = MeshSurfacePosition{-1, Vector3(0.0f, 0.0f, 0.0f)};
                        GetSurfaceDependencies(blockFirst + j, 1, &copied[j]);
                    }
                }
            }
            int batched = 0;
            for (int j = 0; j < n; ++j)
            {
                if (positions[j].faceIndex >= 0)
                {
                    startStrand(blockFirst + j, positions[j], results[j], batch, batched);
                }
            }
            ComputeSurfaceRootFrames(batch, batched, usesTopologyOrientation_);
            int j = 0;
            while (j < n)
            {
                if (positions[j].faceIndex < 0)
                {
                    ++j;
                    continue;
                }
                const int runFirst = j;
                for (; j < n && positions[j].faceIndex >= 0; ++j)
                {
                    turnStrand(blockFirst + j, results[j], angles[j]);
                }
                if (stored == nullptr)
                {
                    SetStrandToObjectTransforms(blockFirst + runFirst, j - runFirst, results + runFirst);
                }
                for (int r = runFirst; r < j; ++r)
                {
                    applied[std::size_t(blockFirst + r)] = angles[r];
                }
            }
        }
    };
    // Tasks of many strands fill whole blocks, whose tails go strand by strand.
    const bool finished = ParallelFor(firstStrand, endStrand, computeRange, SetUpTaskGrain(endStrand - firstStrand));
    // On a failure the strand-by-strand update computes the range again, meets it and reports it as it always did.
    return finished;
}

bool HairBaseSA::UpdateStrandTransformation(int strand, int rangeStart, const IPolygonMeshSA* mesh,
                                            bool computeFromMesh, const std::vector<float>& offsets,
                                            std::vector<std::uint8_t>& transformComputed,
                                            std::vector<std::uint8_t>& vertexFramesComputed)
{
    // Without a surface position there is nothing to compute from: the strand keeps its transform, which strands
    // hanging on it then use.
    MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
    StrandStep step = StrandStep::Skipped;
    StrandTransform result;
    if (GetSurfaceDependencies(strand, 1, &position) && position.faceIndex >= 0)
    {
        step = position.IsOnStrand()
                   ? GetHangingStrandTransform(strand, position, mesh, transformComputed, vertexFramesComputed, result)
                   : GetSurfaceStrandTransform(strand, rangeStart, position, mesh, computeFromMesh, offsets, result);
    }
    if (step == StrandStep::Wait)
    {
        return false;
    }
    if (step == StrandStep::Computed)
    {
        StoreStrandTransform(strand, result);
    }
    if (!transformComputed.empty())
    {
        transformComputed[std::size_t(strand)] = 1;
    }
    return true;
}

HairBaseSA::StrandStep HairBaseSA::GetHangingStrandTransform(int strand, const MeshSurfacePosition& position,
                                                             const IPolygonMeshSA* mesh,
                                                             const std::vector<std::uint8_t>& transformComputed,
                                                             std::vector<std::uint8_t>& vertexFramesComputed,
                                                             StrandTransform& result)
{
    const int baseStrandIndex = position.faceIndex;
    const int strandCount = GetStrandCount();
    if (!ZANTIV_CHECK(baseStrandIndex >= 0 && baseStrandIndex < strandCount && baseStrandIndex != strand))
    {
        return StrandStep::Skipped;
    }
    if (!transformComputed.empty() && transformComputed[std::size_t(baseStrandIndex)] == 0)
    {
        return StrandStep::Wait;
    }
    int pointCount = 0;
    int firstVertex = 0;
    if (!GetStrandPointCounts(baseStrandIndex, 1, &pointCount) ||
        !GetStrandFirstVertexIndices(baseStrandIndex, 1, &firstVertex) || !ZANTIV_CHECK(pointCount > 0))
    {
        return StrandStep::Skipped;
    }
    int k = 0;
    float t = 0.0f;
    HangingSegment(position.barycentricCoordinate[0], pointCount, k, t);
    if (vertexFramesComputed.empty() || vertexFramesComputed[std::size_t(baseStrandIndex)] == 0)
    {
        // Per-vertex frames are only needed by strands hanging on other strands: sized on first use.
        ResizeVertexToObjectTransforms();
        ComputeStrandFrames(*this, baseStrandIndex, mesh, usesFixedFrameUpVector_, vertexToObjectTransforms_.Write(),
                            pointBuffer_);
        if (!vertexFramesComputed.empty())
        {
            vertexFramesComputed[std::size_t(baseStrandIndex)] = 1;
        }
    }
    const std::vector<StrandTransform>& frames = vertexToObjectTransforms_.Read();
    const int firstIndex = firstVertex + k;
    const int secondIndex = k == pointCount - 1 ? firstVertex : firstVertex + k + 1;
    if (!ZANTIV_CHECK(firstVertex >= 0 && firstIndex < int(frames.size()) && secondIndex < int(frames.size())))
    {
        return StrandStep::Skipped;
    }
    const StrandTransform& a = frames[std::size_t(firstIndex)];
    const StrandTransform& b = frames[std::size_t(secondIndex)];
    const Vector3 secondTransformTranslation = b.column(3);
    if (!ZANTIV_CHECK_MSG(secondTransformTranslation.lengthSquared() < 9999999999.0f,
                          fmt::format("First vertex: {}, Second vertex: {}, baseStrandIndex: {}", firstIndex,
                                      secondIndex, baseStrandIndex)))
    {
        return StrandStep::Skipped;
    }
    const StrandTransform blended = BlendFrames(a, b, t);
    result = GetStrandToObjectTransform(baseStrandIndex) * blended;
    return StrandStep::Computed;
}

HairBaseSA::StrandStep HairBaseSA::GetSurfaceStrandTransform(int strand, int rangeStart,
                                                             const MeshSurfacePosition& position,
                                                             const IPolygonMeshSA* mesh, bool computeFromMesh,
                                                             const std::vector<float>& offsets,
                                                             StrandTransform& result) const
{
    if (!computeFromMesh || mesh == nullptr)
    {
        return StrandStep::Skipped;
    }
    if (position.faceIndex >= mesh->GetTriangleCount())
    {
        result = StrandTransform::Identity();
        return StrandStep::Computed;
    }
    const int offsetIndex = strand - rangeStart;
    const float offset =
        offsetIndex >= 0 && offsetIndex < int(offsets.size()) ? offsets[std::size_t(offsetIndex)] : 0.0f;
    result = GetSurfaceTransform(*mesh, position, offset);
    return StrandStep::Computed;
}

void HairBaseSA::StoreStrandTransform(int strand, StrandTransform transform)
{
    float angle = 0.0f;
    if (usesPerStrandRotationAngles_)
    {
        if (!GetPerStrandRotationAngles(strand, 1, &angle))
        {
            angle = 0.0f;
        }
        transform = TurnFrame(transform, angle);
    }
    try
    {
        SetStrandToObjectTransforms(strand, 1, &transform);
    }
    catch (const std::exception&)
    {
        return;
    }
    UnsetVector<float>& applied = appliedRotationAngles_.Write();
    if (strand < int(applied.size()))
    {
        applied[std::size_t(strand)] = angle;
    }
}

void HairBaseSA::ComputeRootOffsets(int firstStrand, int count, std::vector<float>& offsets) const
{
    offsets.assign(std::size_t(std::max(count, 0)), 0.0f);
    const int channel = int(rootOffsetChannel_);
    if (count <= 0 || rootOffsetMap_ == nullptr || channel < 0 || channel >= GetTextureCoordinateChannelCount())
    {
        return;
    }
    // The coordinates of the strands of the range itself (not of strands 0 .. count - 1).
    std::vector<Vector3> coordinates(static_cast<std::size_t>(count), Vector3(0.0f, 0.0f, 0.0f));
    if (!GetTextureCoordinates(channel, firstStrand, count, coordinates.data(), StrandDataType::PerStrand))
    {
        return;
    }
    std::vector<Vector3> colors(static_cast<std::size_t>(count), Vector3(0.0f, 0.0f, 0.0f));
    try
    {
        TextureMapContext context;
        rootOffsetMap_->Prepare(context);
        rootOffsetMap_->GetColors(coordinates.data(), count, colors.data(), context);
    }
    catch (const std::exception& exception)
    {
        ZANTIV_LOG_ERROR("Root offsets could not be sampled: {}", exception.what());
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const Vector3& color = colors[std::size_t(i)];
        const float value = (color[0] + color[1] + color[2]) / 3.0f;
        offsets[std::size_t(i)] = ((rootOffsetInvert_ ? 1.0f - value : value) + rootOffsetBase_) * rootOffsetScale_;
    }
}

// Frames ---------------------------------------------------------------------------------------------------------

StrandTransform HairBaseSA::GetSurfaceTransform(const IPolygonMeshSA& mesh, const MeshSurfacePosition& surfacePosition,
                                                float offset) const
{
    Vector3 corners[3];
    int indices[3];
    if (!ReadTriangleCorners(mesh, surfacePosition.faceIndex, corners, indices))
    {
        return StrandTransform::Identity();
    }
    Vector3 normals[3];
    mesh.GetTriangleVertexNormals(surfacePosition.faceIndex, 0, 3, normals);
    return SurfaceRootFrame(corners, normals, surfacePosition.barycentricCoordinate, usesTopologyOrientation_, offset);
}

StrandTransform HairBaseSA::GetTriangleFrame(const IPolygonMeshSA& mesh, int triangle, const Vector3& barycentric) const
{
    Vector3 corners[3];
    int indices[3];
    if (!ReadTriangleCorners(mesh, triangle, corners, indices))
    {
        return StrandTransform::Identity();
    }
    Vector3 normals[3];
    for (int k = 0; k < 3; ++k)
    {
        mesh.GetVertexNormals(indices[k], 1, &normals[k]);
    }
    return SurfaceRootFrame(corners, normals, barycentric, usesTopologyOrientation_, 0.0f);
}

void HairBaseSA::ResizeVertexToObjectTransforms()
{
    const std::size_t vertexCount = std::size_t(std::max(GetVertexCount(), 0));
    if (vertexToObjectTransforms_.Read().size() != vertexCount)
    {
        vertexToObjectTransforms_.Write().resize(vertexCount, StrandTransform::Identity());
    }
}

StrandTransform HairBaseSA::GetVertexToObjectTransform(int vertexIndex) const
{
    const std::vector<StrandTransform>& frames = vertexToObjectTransforms_.Read();
    ZANTIV_REQUIRE(vertexIndex >= 0 && vertexIndex < int(frames.size()), std::out_of_range);
    return frames[std::size_t(vertexIndex)];
}

Vector3 HairBaseSA::GetStrandUpVector(int strand, const IPolygonMeshSA* mesh) const
{
    const Vector3 forward(0.0f, 0.0f, 1.0f);
    if (hasStrandToObjectTransforms_)
    {
        Vector3 points[2];
        if (!GetStrandPoints(strand, 0, 2, points, CoordinateSpace_Strand))
        {
            return forward;
        }
        return UpVectorFromRoot(points[0], points[1]);
    }
    if (hasSurfaceDependency_ && mesh != nullptr)
    {
        MeshSurfacePosition position{-1, Vector3(0.0f, 0.0f, 0.0f)};
        Vector3 corners[3];
        int indices[3];
        if (GetSurfaceDependencies(strand, 1, &position) && !position.IsOnStrand() &&
            ReadTriangleCorners(*mesh, position.faceIndex, corners, indices))
        {
            return (corners[0] - corners[1]).Normalized();
        }
    }
    return forward;
}

void HairBaseSA::UpdateStrandVertexToObjectTransforms(int strand, const IPolygonMeshSA* mesh)
{
    ResizeVertexToObjectTransforms();
    std::vector<StrandTransform>& frames = vertexToObjectTransforms_.Write();
    std::vector<Vector3> buffer;
    ComputeStrandFrames(*this, strand, mesh, usesFixedFrameUpVector_, frames, buffer);
}

bool HairBaseSA::UpdateVertexToObjectTransforms(const IPolygonMeshSA* mesh)
{
    ResizeVertexToObjectTransforms();
    // Taken on this thread, so that a shared array is cloned before the loop and never inside it.
    std::vector<StrandTransform>& frames = vertexToObjectTransforms_.Write();
    const int strandCount = GetStrandCount();
    if (strandCount > 0)
    {
        // Builds the look-up tables the loop reads.
        Vector3 point;
        GetStrandPoints(0, 0, 1, &point, CoordinateSpace_Strand);
    }
    const UpdateWorkLink* const work = CurrentUpdateWork();
    return ParallelFor(0, strandCount,
                       [&](int firstStrand, int lastStrand)
                       {
                           const UpdateWorkScope scope(work);
                           std::vector<Vector3> buffer;
                           for (int strand = firstStrand; strand < lastStrand; ++strand)
                           {
                               ComputeStrandFrames(*this, strand, mesh, usesFixedFrameUpVector_, frames, buffer);
                           }
                       });
}

} // namespace Hirsuvel
} // namespace Zantiv
