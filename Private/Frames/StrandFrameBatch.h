// Point frames of several strands at once: ComputeStrandPointFrames for up to StrandFrameBatch::Lanes strands of one
// point count, the strands side by side in the lanes of vector registers. Every lane goes through the operations of
// the one-strand function in the same order (square roots and quotients are correctly rounded either way), so each
// strand gets exactly the frames of its own call; a loop over many strands gets them several times faster, since
// the one-strand function waits on a chain of square roots and divisions from point to point. Processors with AVX2
// take eight lanes to a register instead of four; with AVX-512 the eight lanes have thirty-two registers.
#pragma once

#include "Private/Hair/HairRecords.h"
#include "Private/Lanes/LaneSet.h"

#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// The lane sets StrandFrameBatch has: four groups of four lanes (SSE2), eight lanes (AVX2), and the same eight with
// AVX-512's thirty-two registers (the AVX2 lanes' code compiled for AVX-512).
constexpr unsigned strandFrameLaneSets =
    LaneSetBit(LaneSet::Sse2) | LaneSetBit(LaneSet::Avx2) | LaneSetBit(LaneSet::Avx512);

class StrandFrameBatch
{
public:
    static constexpr int Lanes = 16;

    // Adds a strand of count points with the up vector of its first frame; its frames go to frames (count entries)
    // when Compute runs. The points and frames must stay valid until then. False, adding nothing, when the batch is
    // full or the strand's point count differs from the strands already added (Compute first, then add again).
    bool Add(const Vector3* points, int count, StrandTransform* frames, const Vector3& upVector);

    // Adds a strand whose points Move shifts along their own frames instead of writing the frames, by the offsets
    // the caller writes to MovingXOffsets and MovingYOffsets of its lane (GetStrandCount() - 1 once added) before
    // Move. The points must stay valid until then and share no point with another strand of the batch. False,
    // adding nothing, as for Add. A batch holds strands added one way only (Add or AddMoving). Allocates when the
    // batch's offsets first need room for count points.
    bool AddMoving(Vector3* points, int count, const Vector3& upVector);

    // The offsets of the strand in lane (added with AddMoving) along its frames' X and Y axes: point i's at
    // [i * Lanes]. The lanes' offsets lie side by side, so the frame loop reads a point's offsets of every lane at
    // once. Valid until Move; what is not written is 0 or left from earlier strands.
    float* MovingXOffsets(int lane) { return offsets_.data() + lane; }
    float* MovingYOffsets(int lane) { return offsets_.data() + std::size_t(count_) * Lanes + lane; }

    int GetStrandCount() const { return strands_; }
    bool IsFull() const { return strands_ == Lanes; }

    // Writes the frames of every added strand (as ComputeStrandPointFrames with the batch's useFixedUpVector) and
    // empties the batch, in the lanes of the given set (or the widest below it that runs here; by default the
    // widest); every set gives the same frames bit for bit. Allocates nothing; never fails.
    void Compute(bool useFixedUpVector, LaneSet lanes = widestLaneSet);

    // For every strand added with AddMoving, points firstMoved .. lastMoved - 1 become frame.column(3) +
    // frame.column(0) * x + frame.column(1) * y, x and y its offsets for the point, each frame that of
    // ComputeStrandPointFrames (without the fixed up vector) on the strand's points as they were before any move;
    // empties the batch, in the lanes of the given set as Compute. Allocates nothing; never fails.
    void Move(int firstMoved, int lastMoved, LaneSet lanes = widestLaneSet);

private:
    const Vector3* points_[Lanes] = {};
    StrandTransform* frames_[Lanes] = {};
    Vector3* moving_[Lanes] = {};
    // The offsets of AddMoving's strands: X offsets of every point, then Y offsets, a row of Lanes floats a point.
    std::vector<float> offsets_;
    Vector3 upVectors_[Lanes];
    int count_ = 0;
    int strands_ = 0;
};

} // namespace Hirsuvel
} // namespace Zantiv
