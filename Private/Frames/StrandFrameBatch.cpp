#include "Private/Frames/StrandFrameBatch.h"

#include "Private/Hair/Utilities.h"
#include "Private/Lanes/TargetFunctions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Zantiv
{
namespace Hirsuvel
{

bool StrandFrameBatch::Add(const Vector3* points, int count, StrandTransform* frames, const Vector3& upVector)
{
    if (strands_ == Lanes || (strands_ > 0 && (count != count_ || moving_[0] != nullptr)))
    {
        return false;
    }
    points_[strands_] = points;
    frames_[strands_] = frames;
    moving_[strands_] = nullptr;
    upVectors_[strands_] = upVector;
    count_ = count;
    ++strands_;
    return true;
}

bool StrandFrameBatch::AddMoving(Vector3* points, int count, const Vector3& upVector)
{
    if (strands_ == Lanes || (strands_ > 0 && (count != count_ || moving_[0] == nullptr)))
    {
        return false;
    }
    const std::size_t offsetCount = 2 * std::size_t(std::max(count, 0)) * Lanes;
    if (offsets_.size() < offsetCount)
    {
        offsets_.resize(offsetCount, 0.0f);
    }
    points_[strands_] = points;
    frames_[strands_] = nullptr;
    moving_[strands_] = points;
    upVectors_[strands_] = upVector;
    count_ = count;
    ++strands_;
    return true;
}

namespace
{
// The move of Move, from a point's frame and its offsets.
inline Vector3 MovedAlongFrame(const Vector3& position, const Vector3& xAxis, const Vector3& yAxis, float x, float y)
{
    return position + xAxis * x + yAxis * y;
}
} // namespace

#if defined(__SSE2__)

namespace
{
// The lanes of a batch go through every step in groups of four, one vector register each: the groups' chains of
// square roots and divisions are independent, so the processor overlaps them.
constexpr int laneGroups = StrandFrameBatch::Lanes / 4;
static_assert(StrandFrameBatch::Lanes % 4 == 0, "lanes come in groups of four");

// Three components of every lane, four lanes to a register.
struct LaneVectors
{
    __m128 x[laneGroups];
    __m128 y[laneGroups];
    __m128 z[laneGroups];
};

// A value per lane, four lanes to a register.
struct LaneValues
{
    __m128 v[laneGroups];
};

LaneVectors LoadLanePoints(const Vector3* const (&points)[StrandFrameBatch::Lanes], int i)
{
    LaneVectors result;
    for (int g = 0; g < laneGroups; ++g)
    {
        const Vector3* const* p = points + 4 * g;
        result.x[g] = _mm_setr_ps(p[0][i][0], p[1][i][0], p[2][i][0], p[3][i][0]);
        result.y[g] = _mm_setr_ps(p[0][i][1], p[1][i][1], p[2][i][1], p[3][i][1]);
        result.z[g] = _mm_setr_ps(p[0][i][2], p[1][i][2], p[2][i][2], p[3][i][2]);
    }
    return result;
}

LaneVectors LaneSubtract(const LaneVectors& a, const LaneVectors& b)
{
    LaneVectors result;
    for (int g = 0; g < laneGroups; ++g)
    {
        result.x[g] = _mm_sub_ps(a.x[g], b.x[g]);
        result.y[g] = _mm_sub_ps(a.y[g], b.y[g]);
        result.z[g] = _mm_sub_ps(a.z[g], b.z[g]);
    }
    return result;
}

// As Vector3::cross.
LaneVectors LaneCross(const LaneVectors& a, const LaneVectors& b)
{
    LaneVectors result;
    for (int g = 0; g < laneGroups; ++g)
    {
        result.x[g] = _mm_sub_ps(_mm_mul_ps(a.y[g], b.z[g]), _mm_mul_ps(a.z[g], b.y[g]));
        result.y[g] = _mm_sub_ps(_mm_mul_ps(a.z[g], b.x[g]), _mm_mul_ps(a.x[g], b.z[g]));
        result.z[g] = _mm_sub_ps(_mm_mul_ps(a.x[g], b.y[g]), _mm_mul_ps(a.y[g], b.x[g]));
    }
    return result;
}

// As Vector3::length: the squares summed x, y, z in order; the float square root equals the double one rounded.
LaneValues LaneLength(const LaneVectors& v)
{
    LaneValues result;
    for (int g = 0; g < laneGroups; ++g)
    {
        result.v[g] = _mm_sqrt_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(v.x[g], v.x[g]), _mm_mul_ps(v.y[g], v.y[g])), _mm_mul_ps(v.z[g], v.z[g])));
    }
    return result;
}

LaneVectors LaneDivide(const LaneVectors& v, const LaneValues& divisor)
{
    LaneVectors result;
    for (int g = 0; g < laneGroups; ++g)
    {
        result.x[g] = _mm_div_ps(v.x[g], divisor.v[g]);
        result.y[g] = _mm_div_ps(v.y[g], divisor.v[g]);
        result.z[g] = _mm_div_ps(v.z[g], divisor.v[g]);
    }
    return result;
}

__m128 LaneSelect(__m128 mask, __m128 whenSet, __m128 otherwise)
{
    return _mm_or_ps(_mm_and_ps(mask, whenSet), _mm_andnot_ps(mask, otherwise));
}

// The unit direction of each lane's segment, or +Z where the segment is too short to give one.
LaneVectors LaneDirection(const LaneVectors& segment)
{
    const __m128 threshold = _mm_set1_ps(1e-5f);
    const LaneValues length = LaneLength(segment);
    const LaneVectors quotient = LaneDivide(segment, length);
    LaneVectors result;
    for (int g = 0; g < laneGroups; ++g)
    {
        const __m128 isLong = _mm_cmpgt_ps(length.v[g], threshold);
        result.x[g] = LaneSelect(isLong, quotient.x[g], _mm_setzero_ps());
        result.y[g] = LaneSelect(isLong, quotient.y[g], _mm_setzero_ps());
        result.z[g] = LaneSelect(isLong, quotient.z[g], _mm_set1_ps(1.0f));
    }
    return result;
}

// Bit l set where lane l's length exceeds the frame rule's threshold.
int LongLanes(const LaneValues& length)
{
    const __m128 threshold = _mm_set1_ps(1e-5f);
    int mask = 0;
    for (int g = 0; g < laneGroups; ++g)
    {
        mask |= _mm_movemask_ps(_mm_cmpgt_ps(length.v[g], threshold)) << (4 * g);
    }
    return mask;
}

// The columns of one point's frames, lane by lane: column[axis][k] holds coordinate k of every lane.
struct LaneFrames
{
    alignas(32) float column[4][3][StrandFrameBatch::Lanes];

    void Store(int axis, const LaneVectors& v)
    {
        for (int g = 0; g < laneGroups; ++g)
        {
            _mm_store_ps(column[axis][0] + 4 * g, v.x[g]);
            _mm_store_ps(column[axis][1] + 4 * g, v.y[g]);
            _mm_store_ps(column[axis][2] + 4 * g, v.z[g]);
        }
    }
    LaneVectors Load(int axis) const
    {
        LaneVectors result;
        for (int g = 0; g < laneGroups; ++g)
        {
            result.x[g] = _mm_load_ps(column[axis][0] + 4 * g);
            result.y[g] = _mm_load_ps(column[axis][1] + 4 * g);
            result.z[g] = _mm_load_ps(column[axis][2] + 4 * g);
        }
        return result;
    }
    Vector3 Get(int axis, int lane) const
    {
        return Vector3(column[axis][0][lane], column[axis][1][lane], column[axis][2][lane]);
    }
    void Set(int lane, const StrandTransform& frame)
    {
        for (int axis = 0; axis < 4; ++axis)
        {
            for (int k = 0; k < 3; ++k)
            {
                column[axis][k][lane] = frame(k, axis);
            }
        }
    }
};
// Frame i of each strand from the lanes: for every group of four lanes, the twelve elements (column by column)
// turned into the frames' storage order by three 4 x 4 transposes, then three stores per frame.
inline __attribute__((always_inline)) void StoreFrames(const LaneFrames& lanes, StrandTransform* const* frames, int i,
                                                       int strands)
{
    static_assert(sizeof(StrandTransform) == 12 * sizeof(float), "a frame is twelve floats, column by column");
    for (int g = 0; g < laneGroups && 4 * g < strands; ++g)
    {
        __m128 rows[12];
        for (int part = 0; part < 3; ++part)
        {
            // Elements 4 part .. 4 part + 3 of the frame: column (4 part + j) / 3, coordinate (4 part + j) % 3.
            __m128 element[4];
            for (int j = 0; j < 4; ++j)
            {
                const int e = 4 * part + j;
                element[j] = _mm_load_ps(lanes.column[e / 3][e % 3] + 4 * g);
            }
            _MM_TRANSPOSE4_PS(element[0], element[1], element[2], element[3]);
            for (int j = 0; j < 4; ++j)
            {
                rows[4 * part + j] = element[j];
            }
        }
        for (int lane = 0; lane < 4 && 4 * g + lane < strands; ++lane)
        {
            float* out = frames[4 * g + lane][i].data();
            _mm_storeu_ps(out, rows[lane]);
            _mm_storeu_ps(out + 4, rows[4 + lane]);
            _mm_storeu_ps(out + 8, rows[8 + lane]);
        }
    }
}

// The first frame of every used lane (0 .. strands - 1), from its origin, direction and up vector. Unused lanes are
// left as they are: their frames are never written, and a failed check is reported once per strand.
void SetFirstFrames(LaneFrames& lanes, const Vector3* upVectors, int strands)
{
    for (int lane = 0; lane < strands; ++lane)
    {
        lanes.Set(lane, StrandTransform::LookAt(lanes.Get(3, lane), lanes.Get(2, lane), upVectors[lane]));
    }
}

// The frames of the used lanes whose side axis could not be carried over (bit clear in carriedMask), from the
// previous frame's Y axis as up vector.
void SetUncarriedFrames(LaneFrames& lanes, const float (&previousY)[3][StrandFrameBatch::Lanes], int carriedMask,
                        int strands)
{
    for (int lane = 0; lane < strands; ++lane)
    {
        if ((carriedMask & (1 << lane)) == 0)
        {
            lanes.Set(lane,
                      StrandTransform::LookAt(lanes.Get(3, lane), lanes.Get(2, lane),
                                              Vector3(previousY[0][lane], previousY[1][lane], previousY[2][lane])));
        }
    }
}

constexpr int everyLane = (1 << StrandFrameBatch::Lanes) - 1;

// What the frame loop of either width works on: the frames to write, or (moving set) the points to move along
// them, firstMoved .. lastMoved - 1 by the offsets.
struct FrameJob
{
    const Vector3* points[StrandFrameBatch::Lanes];
    const Vector3* upVectors;
    StrandTransform* const* frames;
    int count;
    int strands;
    Vector3* const* moving = nullptr;
    // The offsets of the lanes' points, a row of StrandFrameBatch::Lanes a point (see MovingXOffsets): those of
    // point i and lane l at [i * Lanes + l].
    const float* xOffsets = nullptr;
    const float* yOffsets = nullptr;
    int firstMoved = 0;
    int lastMoved = 0;
};

// What the frame loop does with frame i of every lane once it is complete: writes it, or moves point i along it.
// Point i + 1 has been read by then, so a move never changes a point a later frame reads.
inline __attribute__((always_inline)) void FinishFrames(const LaneFrames& lanes, const FrameJob& job, int i)
{
    if (job.moving == nullptr)
    {
        StoreFrames(lanes, job.frames, i, job.strands);
        return;
    }
    if (i < job.firstMoved || i >= job.lastMoved)
    {
        return;
    }
    for (int lane = 0; lane < job.strands; ++lane)
    {
        const std::size_t offset = std::size_t(i) * StrandFrameBatch::Lanes + std::size_t(lane);
        job.moving[lane][i] = MovedAlongFrame(lanes.Get(3, lane), lanes.Get(0, lane), lanes.Get(1, lane),
                                              job.xOffsets[offset], job.yOffsets[offset]);
    }
}

void ComputeNarrowFrames(const FrameJob& job)
{
    LaneFrames lanes{};
    LaneVectors previous{};
    LaneVectors current = LoadLanePoints(job.points, 0);
    for (int i = 0; i < job.count; ++i)
    {
        // The segment to the next point; the last point takes the last segment.
        LaneVectors next{};
        LaneVectors segment{};
        if (i + 1 < job.count)
        {
            next = LoadLanePoints(job.points, i + 1);
            segment = LaneSubtract(next, current);
        }
        else
        {
            segment = LaneSubtract(current, previous);
        }
        const LaneVectors zAxis = LaneDirection(segment);
        lanes.Store(2, zAxis);
        lanes.Store(3, current);
        if (i == 0)
        {
            SetFirstFrames(lanes, job.upVectors, job.strands);
        }
        else
        {
            // The side axes carried over from the previous frame, as in the one-strand function.
            const LaneVectors carried = LaneCross(zAxis, lanes.Load(0));
            const LaneValues carriedLength = LaneLength(carried);
            const int carriedMask = LongLanes(carriedLength);
            const LaneVectors yAxis = LaneDivide(carried, carriedLength);
            const LaneVectors xAxis = LaneCross(yAxis, zAxis);
            // The previous Y axes, before they are overwritten, for the lanes that cannot carry theirs over.
            float previousY[3][StrandFrameBatch::Lanes];
            if (carriedMask != everyLane)
            {
                std::memcpy(previousY, lanes.column[1], sizeof(previousY));
            }
            lanes.Store(0, xAxis);
            lanes.Store(1, yAxis);
            if (carriedMask != everyLane)
            {
                SetUncarriedFrames(lanes, previousY, carriedMask, job.strands);
            }
        }
        FinishFrames(lanes, job, i);
        previous = current;
        current = next;
    }
}

#if defined(__x86_64__)
// The lanes of used strands (bit set), to which a frame computed alone goes.
int UsedLanes(int strands)
{
    return strands >= StrandFrameBatch::Lanes ? everyLane : (1 << strands) - 1;
}

// The steps of the frame loop, inlined into it; the target set around each inclusion below applies.
#define ZANTIV_FRAME_STEP __attribute__((always_inline)) inline

// Eight lanes to a register where the processor has AVX2. No fused multiply-add is enabled, so every product and
// sum is rounded on its own as in the narrow steps.
ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace WideFrameSteps
{
// Eight lanes at a time: with two groups of eight at once the frames no longer fit in the sixteen registers, and
// the steps were no faster.
constexpr int wideGroups = 1;
#include "Private/Frames/StrandFrameLanes.inc"
} // namespace WideFrameSteps
ZANTIV_END_TARGET_FUNCTIONS

// The same steps where the processor has AVX-512 (F, VL, DQ), still eight lanes at a time: its thirty-two registers
// hold a point's frames, the directions found ahead and the points read ahead, which spill from AVX2's sixteen.
// (Two groups of eight at once spill again and were slower.) These instruction sets include fused multiply-adds,
// which GCC would form from the products and sums; contraction is off, so every product and sum is still rounded on
// its own (Clang does not contract across the intrinsics).
ZANTIV_BEGIN_AVX512_FUNCTIONS
namespace Avx512FrameSteps
{
constexpr int wideGroups = 1;
#include "Private/Frames/StrandFrameLanes.inc"
} // namespace Avx512FrameSteps
ZANTIV_END_TARGET_FUNCTIONS

// Runs job in the widest registers of width or below it that the processor has.
void RunFrameJob(const FrameJob& job, StrandFrameBatch::Width width)
{
    if (width == StrandFrameBatch::Width::WideAvx512 && StrandFrameBatch::SupportsWideAvx512())
    {
        Avx512FrameSteps::ComputeFrames(job);
    }
    else if (width != StrandFrameBatch::Width::Narrow && StrandFrameBatch::SupportsWide())
    {
        WideFrameSteps::ComputeFrames(job);
    }
    else
    {
        ComputeNarrowFrames(job);
    }
}
#else
void RunFrameJob(const FrameJob& job, StrandFrameBatch::Width)
{
    ComputeNarrowFrames(job);
}
#endif
} // namespace

bool StrandFrameBatch::SupportsWide()
{
    return UsesAvx2();
}

bool StrandFrameBatch::SupportsWideAvx512()
{
    return UsesAvx512();
}

void StrandFrameBatch::Compute(bool useFixedUpVector)
{
    Compute(useFixedUpVector, Width::WideAvx512);
}

void StrandFrameBatch::Compute(bool useFixedUpVector, Width width)
{
    const int strands = strands_;
    const int count = count_;
    strands_ = 0;
    if (strands == 0)
    {
        return;
    }
    if (useFixedUpVector || count < 2)
    {
        // Every frame stands on its own: nothing to wait on from point to point.
        for (int lane = 0; lane < strands; ++lane)
        {
            ComputeStrandPointFrames(points_[lane], count, frames_[lane], upVectors_[lane], useFixedUpVector);
        }
        return;
    }
    // Unused lanes repeat the first strand; their frames are not written.
    FrameJob job{{}, upVectors_, frames_, count, strands};
    for (int lane = 0; lane < Lanes; ++lane)
    {
        job.points[lane] = points_[lane < strands ? lane : 0];
    }
    RunFrameJob(job, width);
}

void StrandFrameBatch::Move(int firstMoved, int lastMoved)
{
    Move(firstMoved, lastMoved, Width::WideAvx512);
}

void StrandFrameBatch::Move(int firstMoved, int lastMoved, Width width)
{
    const int strands = strands_;
    const int count = count_;
    strands_ = 0;
    firstMoved = std::max(firstMoved, 0);
    lastMoved = std::min(lastMoved, count);
    if (strands == 0 || firstMoved >= lastMoved)
    {
        return;
    }
    if (count < 2)
    {
        // One point: its frame alone.
        for (int lane = 0; lane < strands; ++lane)
        {
            StrandTransform frame;
            ComputeStrandPointFrames(points_[lane], 1, &frame, upVectors_[lane], false);
            moving_[lane][0] = MovedAlongFrame(frame.column(3), frame.column(0), frame.column(1),
                                               MovingXOffsets(lane)[0], MovingYOffsets(lane)[0]);
        }
        return;
    }
    // Unused lanes repeat the first strand's points; nothing of theirs is written.
    FrameJob job{{}, upVectors_, frames_, count, strands, moving_};
    job.xOffsets = MovingXOffsets(0);
    job.yOffsets = MovingYOffsets(0);
    job.firstMoved = firstMoved;
    job.lastMoved = lastMoved;
    for (int lane = 0; lane < Lanes; ++lane)
    {
        job.points[lane] = points_[lane < strands ? lane : 0];
    }
    RunFrameJob(job, width);
}

#else

bool StrandFrameBatch::SupportsWide()
{
    return false;
}

bool StrandFrameBatch::SupportsWideAvx512()
{
    return false;
}

void StrandFrameBatch::Compute(bool useFixedUpVector)
{
    Compute(useFixedUpVector, Width::Narrow);
}

void StrandFrameBatch::Compute(bool useFixedUpVector, Width)
{
    for (int lane = 0; lane < strands_; ++lane)
    {
        ComputeStrandPointFrames(points_[lane], count_, frames_[lane], upVectors_[lane], useFixedUpVector);
    }
    strands_ = 0;
}

void StrandFrameBatch::Move(int firstMoved, int lastMoved)
{
    Move(firstMoved, lastMoved, Width::Narrow);
}

void StrandFrameBatch::Move(int firstMoved, int lastMoved, Width)
{
    // Point by point, each frame from the points before any move.
    std::vector<StrandTransform> frames(std::size_t(std::max(count_, 0)));
    for (int lane = 0; lane < strands_; ++lane)
    {
        ComputeStrandPointFrames(points_[lane], count_, frames.data(), upVectors_[lane], false);
        for (int i = std::max(firstMoved, 0); i < std::min(lastMoved, count_); ++i)
        {
            const StrandTransform& frame = frames[std::size_t(i)];
            moving_[lane][i] = MovedAlongFrame(frame.column(3), frame.column(0), frame.column(1),
                                               MovingXOffsets(lane)[std::size_t(i) * Lanes],
                                               MovingYOffsets(lane)[std::size_t(i) * Lanes]);
        }
    }
    strands_ = 0;
}

#endif

} // namespace Hirsuvel
} // namespace Zantiv
