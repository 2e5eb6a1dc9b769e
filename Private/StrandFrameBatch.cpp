#include "Private/StrandFrameBatch.h"

#include "Private/Utilities.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zantiv
{
namespace Hirsuvel
{

bool StrandFrameBatch::Add(const Vector3* points, int count, StrandTransform* frames, const Vector3& upVector)
{
    if (strands_ == Lanes || (strands_ > 0 && count != count_))
    {
        return false;
    }
    points_[strands_] = points;
    frames_[strands_] = frames;
    upVectors_[strands_] = upVector;
    count_ = count;
    ++strands_;
    return true;
}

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
    alignas(16) float column[4][3][StrandFrameBatch::Lanes];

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
void StoreFrames(const LaneFrames& lanes, StrandTransform* const (&frames)[StrandFrameBatch::Lanes], int i, int strands)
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
} // namespace

void StrandFrameBatch::Compute(bool useFixedUpVector)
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
    const Vector3* points[Lanes];
    for (int lane = 0; lane < Lanes; ++lane)
    {
        points[lane] = points_[lane < strands ? lane : 0];
    }
    const int everyLane = (1 << Lanes) - 1;
    LaneFrames lanes;
    LaneVectors previous{};
    LaneVectors current = LoadLanePoints(points, 0);
    for (int i = 0; i < count; ++i)
    {
        // The segment to the next point; the last point takes the last segment.
        LaneVectors next{};
        LaneVectors segment{};
        if (i + 1 < count)
        {
            next = LoadLanePoints(points, i + 1);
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
            for (int lane = 0; lane < Lanes; ++lane)
            {
                lanes.Set(lane, StrandTransform::LookAt(lanes.Get(3, lane), lanes.Get(2, lane),
                                                        upVectors_[lane < strands ? lane : 0]));
            }
        }
        else
        {
            // The side axes carried over from the previous frame, as in the one-strand function.
            const LaneVectors carried = LaneCross(zAxis, lanes.Load(0));
            const LaneValues carriedLength = LaneLength(carried);
            const int carriedMask = LongLanes(carriedLength);
            const LaneVectors yAxis = LaneDivide(carried, carriedLength);
            const LaneVectors xAxis = LaneCross(yAxis, zAxis);
            alignas(16) float up[3][Lanes];
            if (carriedMask != everyLane)
            {
                const LaneVectors previousY = lanes.Load(1);
                for (int g = 0; g < laneGroups; ++g)
                {
                    _mm_store_ps(up[0] + 4 * g, previousY.x[g]);
                    _mm_store_ps(up[1] + 4 * g, previousY.y[g]);
                    _mm_store_ps(up[2] + 4 * g, previousY.z[g]);
                }
            }
            lanes.Store(0, xAxis);
            lanes.Store(1, yAxis);
            for (int lane = 0; carriedMask != everyLane && lane < Lanes; ++lane)
            {
                if ((carriedMask & (1 << lane)) == 0)
                {
                    lanes.Set(lane, StrandTransform::LookAt(lanes.Get(3, lane), lanes.Get(2, lane),
                                                            Vector3(up[0][lane], up[1][lane], up[2][lane])));
                }
            }
        }
        StoreFrames(lanes, frames_, i, strands);
        previous = current;
        current = next;
    }
}

#else

void StrandFrameBatch::Compute(bool useFixedUpVector)
{
    for (int lane = 0; lane < strands_; ++lane)
    {
        ComputeStrandPointFrames(points_[lane], count_, frames_[lane], upVectors_[lane], useFixedUpVector);
    }
    strands_ = 0;
}

#endif

} // namespace Hirsuvel
} // namespace Zantiv
