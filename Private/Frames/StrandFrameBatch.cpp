#include "Private/Frames/StrandFrameBatch.h"

#include "Private/Hair/Utilities.h"
#include "Private/Lanes/Avx2Lanes.h"
#include "Private/Lanes/Sse2Lanes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{
// The set each one asked for gives here (a namespace-scope object: see LaneSetChoices).
const LaneSetChoices strandFrameChoices(strandFrameLaneSets);
} // namespace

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

#if defined(__x86_64__)

namespace
{
// The columns of one point's frames, lane by lane: column[axis][k] holds coordinate k of every lane.
struct LaneFrames
{
    alignas(32) float column[4][3][StrandFrameBatch::Lanes];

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

// The lanes of used strands (bit set), to which a frame computed alone goes.
int UsedLanes(int strands)
{
    return strands >= StrandFrameBatch::Lanes ? everyLane : (1 << strands) - 1;
}

// The steps of the frame loop, inlined into it; the target set around each inclusion below applies.
#define ZANTIV_FRAME_STEP __attribute__((always_inline)) inline
} // namespace

// Four groups of four lanes at once: their chains of square roots and divisions overlap.
namespace Sse2FrameSteps
{
using namespace Sse2Lanes;
constexpr int frameGroups = 4;
#include "Private/Frames/StrandFrameLanes.inc"
} // namespace Sse2FrameSteps

// Eight lanes at a time: with two groups of eight at once the frames no longer fit in the sixteen registers, and
// the steps were no faster.
ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace Avx2FrameSteps
{
using namespace Avx2Lanes;
constexpr int frameGroups = 1;
#include "Private/Frames/StrandFrameLanes.inc"
} // namespace Avx2FrameSteps
ZANTIV_END_TARGET_FUNCTIONS

// The same 256-bit lanes where the processor has AVX-512 (F, VL, DQ), still eight at a time: its thirty-two
// registers hold a point's frames, the directions found ahead and the points read ahead, which spill from AVX2's
// sixteen. (Two groups of eight at once spill again and were slower.)
ZANTIV_BEGIN_AVX512_FUNCTIONS
namespace Avx512FrameSteps
{
using namespace Avx2Lanes;
constexpr int frameGroups = 1;
#include "Private/Frames/StrandFrameLanes.inc"
} // namespace Avx512FrameSteps
ZANTIV_END_TARGET_FUNCTIONS

#undef ZANTIV_FRAME_STEP

namespace
{
// Runs job in the lanes of the given set, or the widest below it that runs here.
void RunFrameJob(const FrameJob& job, LaneSet lanes)
{
    switch (strandFrameChoices[lanes])
    {
    case LaneSet::Avx512:
        Avx512FrameSteps::ComputeFrames(job);
        break;
    case LaneSet::Avx2:
        Avx2FrameSteps::ComputeFrames(job);
        break;
    default:
        Sse2FrameSteps::ComputeFrames(job);
        break;
    }
}
} // namespace

void StrandFrameBatch::Compute(bool useFixedUpVector, LaneSet lanes)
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
    RunFrameJob(job, lanes);
}

void StrandFrameBatch::Move(int firstMoved, int lastMoved, LaneSet lanes)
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
    RunFrameJob(job, lanes);
}

#else

void StrandFrameBatch::Compute(bool useFixedUpVector, LaneSet)
{
    for (int lane = 0; lane < strands_; ++lane)
    {
        ComputeStrandPointFrames(points_[lane], count_, frames_[lane], upVectors_[lane], useFixedUpVector);
    }
    strands_ = 0;
}

void StrandFrameBatch::Move(int firstMoved, int lastMoved, LaneSet)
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
