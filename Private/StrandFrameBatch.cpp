#include "Private/StrandFrameBatch.h"

#include "Private/Utilities.h"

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

bool StrandFrameBatch::AddMoving(Vector3* points, int count, const Vector3& upVector, const float* xOffsets,
                                 const float* yOffsets)
{
    if (strands_ == Lanes || (strands_ > 0 && (count != count_ || moving_[0] == nullptr)))
    {
        return false;
    }
    points_[strands_] = points;
    frames_[strands_] = nullptr;
    moving_[strands_] = points;
    xOffsets_[strands_] = xOffsets;
    yOffsets_[strands_] = yOffsets;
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
    // Unused lanes repeat the first strand's offsets.
    const float* xOffsets[StrandFrameBatch::Lanes] = {};
    const float* yOffsets[StrandFrameBatch::Lanes] = {};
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
        job.moving[lane][i] = MovedAlongFrame(lanes.Get(3, lane), lanes.Get(0, lane), lanes.Get(1, lane),
                                              job.xOffsets[lane][i], job.yOffsets[lane][i]);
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
// The same steps eight lanes to a register, the frames held in registers from point to point and written to the
// strands through transposes in registers. Only called where the processor has AVX2; no fused multiply-add is
// enabled, so every product and sum is rounded on its own as in the narrow steps.
#define ZANTIV_WIDE_FRAMES __attribute__((target("avx2"), always_inline)) inline

// A batch runs through the steps eight lanes at a time: with two groups of eight at once, the frames no longer fit
// in the registers and the steps were no faster.
constexpr int wideGroups = 1;
static_assert(StrandFrameBatch::Lanes % 8 == 0, "wide lanes come in groups of eight");
static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(StrandTransform) == 12 * sizeof(float),
              "points and frames are packed floats");

struct WideVectors
{
    __m256 x[wideGroups];
    __m256 y[wideGroups];
    __m256 z[wideGroups];
};

struct WideValues
{
    __m256 v[wideGroups];
};

// One point's frames in every lane: the X, Y and Z axes and the origin.
struct WideFrames
{
    WideVectors axis[4];
};

// Transposes the 4 x 4 blocks of four registers, each half of the registers on its own.
ZANTIV_WIDE_FRAMES void WideTranspose(__m256& a, __m256& b, __m256& c, __m256& d)
{
    const __m256 ab0 = _mm256_unpacklo_ps(a, b);
    const __m256 ab1 = _mm256_unpackhi_ps(a, b);
    const __m256 cd0 = _mm256_unpacklo_ps(c, d);
    const __m256 cd1 = _mm256_unpackhi_ps(c, d);
    a = _mm256_shuffle_ps(ab0, cd0, _MM_SHUFFLE(1, 0, 1, 0));
    b = _mm256_shuffle_ps(ab0, cd0, _MM_SHUFFLE(3, 2, 3, 2));
    c = _mm256_shuffle_ps(ab1, cd1, _MM_SHUFFLE(1, 0, 1, 0));
    d = _mm256_shuffle_ps(ab1, cd1, _MM_SHUFFLE(3, 2, 3, 2));
}

// Point i of every lane, component by component.
ZANTIV_WIDE_FRAMES WideVectors WideLoadPoints(const Vector3* const (&points)[StrandFrameBatch::Lanes], int i)
{
    WideVectors result;
    for (int g = 0; g < wideGroups; ++g)
    {
        const Vector3* const* p = points + 8 * g;
        result.x[g] = _mm256_setr_ps(p[0][i][0], p[1][i][0], p[2][i][0], p[3][i][0], p[4][i][0], p[5][i][0], p[6][i][0],
                                     p[7][i][0]);
        result.y[g] = _mm256_setr_ps(p[0][i][1], p[1][i][1], p[2][i][1], p[3][i][1], p[4][i][1], p[5][i][1], p[6][i][1],
                                     p[7][i][1]);
        result.z[g] = _mm256_setr_ps(p[0][i][2], p[1][i][2], p[2][i][2], p[3][i][2], p[4][i][2], p[5][i][2], p[6][i][2],
                                     p[7][i][2]);
    }
    return result;
}

// The same for a point that is not a strand's last: each lane's point is read as four floats (the fourth is the
// next point's X) and the reads transposed.
ZANTIV_WIDE_FRAMES WideVectors WideLoadInnerPoints(const Vector3* const (&points)[StrandFrameBatch::Lanes], int i)
{
    WideVectors result;
    for (int g = 0; g < wideGroups; ++g)
    {
        const Vector3* const* p = points + 8 * g;
        __m256 rows[4];
        for (int j = 0; j < 4; ++j)
        {
            rows[j] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p[j][i].data())),
                                           _mm_loadu_ps(p[j + 4][i].data()), 1);
        }
        WideTranspose(rows[0], rows[1], rows[2], rows[3]);
        result.x[g] = rows[0];
        result.y[g] = rows[1];
        result.z[g] = rows[2];
    }
    return result;
}

// The vectors of every lane, unused lanes taking the first.
ZANTIV_WIDE_FRAMES WideVectors WideSplatVectors(const Vector3* vectors, int strands)
{
    float components[3][StrandFrameBatch::Lanes];
    for (int lane = 0; lane < StrandFrameBatch::Lanes; ++lane)
    {
        for (int k = 0; k < 3; ++k)
        {
            components[k][lane] = vectors[lane < strands ? lane : 0][k];
        }
    }
    WideVectors result;
    for (int g = 0; g < wideGroups; ++g)
    {
        result.x[g] = _mm256_loadu_ps(components[0] + 8 * g);
        result.y[g] = _mm256_loadu_ps(components[1] + 8 * g);
        result.z[g] = _mm256_loadu_ps(components[2] + 8 * g);
    }
    return result;
}

ZANTIV_WIDE_FRAMES WideVectors WideSubtract(const WideVectors& a, const WideVectors& b)
{
    WideVectors result;
    for (int g = 0; g < wideGroups; ++g)
    {
        result.x[g] = _mm256_sub_ps(a.x[g], b.x[g]);
        result.y[g] = _mm256_sub_ps(a.y[g], b.y[g]);
        result.z[g] = _mm256_sub_ps(a.z[g], b.z[g]);
    }
    return result;
}

ZANTIV_WIDE_FRAMES WideVectors WideCross(const WideVectors& a, const WideVectors& b)
{
    WideVectors result;
    for (int g = 0; g < wideGroups; ++g)
    {
        result.x[g] = _mm256_sub_ps(_mm256_mul_ps(a.y[g], b.z[g]), _mm256_mul_ps(a.z[g], b.y[g]));
        result.y[g] = _mm256_sub_ps(_mm256_mul_ps(a.z[g], b.x[g]), _mm256_mul_ps(a.x[g], b.z[g]));
        result.z[g] = _mm256_sub_ps(_mm256_mul_ps(a.x[g], b.y[g]), _mm256_mul_ps(a.y[g], b.x[g]));
    }
    return result;
}

// As Vector3::lengthSquared: the squares summed x, y, z in order.
ZANTIV_WIDE_FRAMES __m256 WideLengthSquared(const WideVectors& v, int g)
{
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(v.x[g], v.x[g]), _mm256_mul_ps(v.y[g], v.y[g])),
                         _mm256_mul_ps(v.z[g], v.z[g]));
}

ZANTIV_WIDE_FRAMES WideValues WideLength(const WideVectors& v)
{
    WideValues result;
    for (int g = 0; g < wideGroups; ++g)
    {
        result.v[g] = _mm256_sqrt_ps(WideLengthSquared(v, g));
    }
    return result;
}

ZANTIV_WIDE_FRAMES WideVectors WideDivide(const WideVectors& v, const WideValues& divisor)
{
    WideVectors result;
    for (int g = 0; g < wideGroups; ++g)
    {
        result.x[g] = _mm256_div_ps(v.x[g], divisor.v[g]);
        result.y[g] = _mm256_div_ps(v.y[g], divisor.v[g]);
        result.z[g] = _mm256_div_ps(v.z[g], divisor.v[g]);
    }
    return result;
}

// Greater than, false for NaN: the comparison of the narrow steps.
ZANTIV_WIDE_FRAMES __m256 WideLongerThanThreshold(__m256 length)
{
    return _mm256_cmp_ps(length, _mm256_set1_ps(1e-5f), _CMP_GT_OQ);
}

ZANTIV_WIDE_FRAMES __m256 WideSelect(__m256 mask, __m256 whenSet, __m256 otherwise)
{
    return _mm256_or_ps(_mm256_and_ps(mask, whenSet), _mm256_andnot_ps(mask, otherwise));
}

ZANTIV_WIDE_FRAMES WideVectors WideDirection(const WideVectors& segment)
{
    const WideValues length = WideLength(segment);
    const WideVectors quotient = WideDivide(segment, length);
    WideVectors result;
    for (int g = 0; g < wideGroups; ++g)
    {
        const __m256 isLong = WideLongerThanThreshold(length.v[g]);
        result.x[g] = WideSelect(isLong, quotient.x[g], _mm256_setzero_ps());
        result.y[g] = WideSelect(isLong, quotient.y[g], _mm256_setzero_ps());
        result.z[g] = WideSelect(isLong, quotient.z[g], _mm256_set1_ps(1.0f));
    }
    return result;
}

ZANTIV_WIDE_FRAMES int WideLongLanes(const WideValues& length)
{
    int mask = 0;
    for (int g = 0; g < wideGroups; ++g)
    {
        mask |= _mm256_movemask_ps(WideLongerThanThreshold(length.v[g])) << (8 * g);
    }
    return mask;
}

ZANTIV_WIDE_FRAMES void WideStore(LaneFrames& lanes, int axis, const WideVectors& v)
{
    for (int g = 0; g < wideGroups; ++g)
    {
        _mm256_store_ps(lanes.column[axis][0] + 8 * g, v.x[g]);
        _mm256_store_ps(lanes.column[axis][1] + 8 * g, v.y[g]);
        _mm256_store_ps(lanes.column[axis][2] + 8 * g, v.z[g]);
    }
}

ZANTIV_WIDE_FRAMES WideVectors WideLoad(const LaneFrames& lanes, int axis)
{
    WideVectors result;
    for (int g = 0; g < wideGroups; ++g)
    {
        result.x[g] = _mm256_load_ps(lanes.column[axis][0] + 8 * g);
        result.y[g] = _mm256_load_ps(lanes.column[axis][1] + 8 * g);
        result.z[g] = _mm256_load_ps(lanes.column[axis][2] + 8 * g);
    }
    return result;
}

// The lanes of used strands (bit set), to which a frame computed alone goes.
int UsedLanes(int strands)
{
    return strands >= StrandFrameBatch::Lanes ? everyLane : (1 << strands) - 1;
}

// Frames of some lanes computed alone by setFrames: every lane's frames go through lane storage and back.
template <typename SetFrames>
ZANTIV_WIDE_FRAMES void WideSetAlone(WideFrames& frames, SetFrames setFrames)
{
    LaneFrames lanes;
    for (int axis = 0; axis < 4; ++axis)
    {
        WideStore(lanes, axis, frames.axis[axis]);
    }
    setFrames(lanes);
    for (int axis = 0; axis < 4; ++axis)
    {
        frames.axis[axis] = WideLoad(lanes, axis);
    }
}

// The first frames, as StrandTransform::LookAt from each lane's origin, direction and up vector: a lane whose
// direction is not within LookAt's tolerance of unit length, or whose up vector is (nearly) along it, takes LookAt
// itself.
ZANTIV_WIDE_FRAMES void WideFirstFrames(WideFrames& frames, const WideVectors& up, const FrameJob& job)
{
    const WideVectors& direction = frames.axis[2];
    const WideVectors xAxis = WideCross(up, direction);
    const WideValues xLength = WideLength(xAxis);
    int regular = 0;
    for (int g = 0; g < wideGroups; ++g)
    {
        const __m256 difference = _mm256_sub_ps(WideLengthSquared(direction, g), _mm256_set1_ps(1.0f));
        const __m256 nearUnit = _mm256_and_ps(_mm256_cmp_ps(difference, _mm256_set1_ps(-1e-4f), _CMP_GT_OQ),
                                              _mm256_cmp_ps(difference, _mm256_set1_ps(1e-4f), _CMP_LT_OQ));
        const __m256 across = _mm256_cmp_ps(xLength.v[g], _mm256_set1_ps(1e-5f), _CMP_GE_OQ);
        regular |= _mm256_movemask_ps(_mm256_and_ps(nearUnit, across)) << (8 * g);
    }
    frames.axis[0] = WideDivide(xAxis, xLength);
    frames.axis[1] = WideCross(direction, frames.axis[0]);
    const int alone = UsedLanes(job.strands) & ~regular;
    if (alone != 0)
    {
        WideSetAlone(frames,
                     [&](LaneFrames& lanes)
                     {
                         for (int lane = 0; lane < job.strands; ++lane)
                         {
                             if ((alone & (1 << lane)) != 0)
                             {
                                 lanes.Set(lane, StrandTransform::LookAt(lanes.Get(3, lane), lanes.Get(2, lane),
                                                                         job.upVectors[lane]));
                             }
                         }
                     });
    }
}

// The frames after the first: the side axis carried over from the previous frame (frames holds it on entry), as
// in the one-strand function.
ZANTIV_WIDE_FRAMES void WideCarriedFrames(WideFrames& frames, const FrameJob& job)
{
    const WideVectors carried = WideCross(frames.axis[2], frames.axis[0]);
    const WideValues carriedLength = WideLength(carried);
    const int carriedMask = WideLongLanes(carriedLength);
    const WideVectors previousY = frames.axis[1];
    frames.axis[1] = WideDivide(carried, carriedLength);
    frames.axis[0] = WideCross(frames.axis[1], frames.axis[2]);
    const int uncarried = UsedLanes(job.strands) & ~carriedMask;
    if (uncarried != 0)
    {
        float previous[3][StrandFrameBatch::Lanes];
        for (int g = 0; g < wideGroups; ++g)
        {
            _mm256_storeu_ps(previous[0] + 8 * g, previousY.x[g]);
            _mm256_storeu_ps(previous[1] + 8 * g, previousY.y[g]);
            _mm256_storeu_ps(previous[2] + 8 * g, previousY.z[g]);
        }
        WideSetAlone(frames, [&](LaneFrames& lanes) { SetUncarriedFrames(lanes, previous, ~uncarried, job.strands); });
    }
}

// Component k of group g.
ZANTIV_WIDE_FRAMES __m256 WideComponent(const WideVectors& v, int k, int g)
{
    return k == 0 ? v.x[g] : (k == 1 ? v.y[g] : v.z[g]);
}

// Frame i of each used lane's strand, its twelve floats column by column: per group, elements 4 part .. 4 part + 3
// of the eight frames transposed into place, then a 32-byte and a 16-byte store per frame.
ZANTIV_WIDE_FRAMES void WideStoreFrames(const WideFrames& frames, const FrameJob& job, int i)
{
    for (int g = 0; g < wideGroups && 8 * g < job.strands; ++g)
    {
        __m256 parts[3][4];
        for (int part = 0; part < 3; ++part)
        {
            for (int j = 0; j < 4; ++j)
            {
                const int e = 4 * part + j;
                parts[part][j] = WideComponent(frames.axis[e / 3], e % 3, g);
            }
            WideTranspose(parts[part][0], parts[part][1], parts[part][2], parts[part][3]);
        }
        for (int j = 0; j < 4; ++j)
        {
            // Row j holds lane j in its lower half and lane j + 4 in its upper half.
            const int low = 8 * g + j;
            if (low < job.strands)
            {
                float* out = job.frames[low][i].data();
                _mm256_storeu_ps(out, _mm256_permute2f128_ps(parts[0][j], parts[1][j], 0x20));
                _mm_storeu_ps(out + 8, _mm256_castps256_ps128(parts[2][j]));
            }
            if (low + 4 < job.strands)
            {
                float* out = job.frames[low + 4][i].data();
                _mm256_storeu_ps(out, _mm256_permute2f128_ps(parts[0][j], parts[1][j], 0x31));
                _mm_storeu_ps(out + 8, _mm256_extractf128_ps(parts[2][j], 1));
            }
        }
    }
}

// Offset i of every lane.
ZANTIV_WIDE_FRAMES __m256 WideLoadOffsets(const float* const* offsets, int i)
{
    return _mm256_setr_ps(offsets[0][i], offsets[1][i], offsets[2][i], offsets[3][i], offsets[4][i], offsets[5][i],
                          offsets[6][i], offsets[7][i]);
}

// Writes three floats.
ZANTIV_WIDE_FRAMES void WideStorePoint(Vector3& point, __m128 row)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(point.data()), row);
    _mm_store_ss(point.data() + 2, _mm_movehl_ps(row, row));
}

// Point i of each used lane's strand moved along frame i by its offsets, as MovedAlongFrame.
ZANTIV_WIDE_FRAMES void WideMovePoints(const WideFrames& frames, const FrameJob& job, int i)
{
    for (int g = 0; g < wideGroups && 8 * g < job.strands; ++g)
    {
        const __m256 x = WideLoadOffsets(job.xOffsets + 8 * g, i);
        const __m256 y = WideLoadOffsets(job.yOffsets + 8 * g, i);
        __m256 rows[4];
        for (int k = 0; k < 3; ++k)
        {
            rows[k] = _mm256_add_ps(_mm256_add_ps(WideComponent(frames.axis[3], k, g),
                                                  _mm256_mul_ps(WideComponent(frames.axis[0], k, g), x)),
                                    _mm256_mul_ps(WideComponent(frames.axis[1], k, g), y));
        }
        rows[3] = rows[2];
        WideTranspose(rows[0], rows[1], rows[2], rows[3]);
        for (int j = 0; j < 4; ++j)
        {
            const int low = 8 * g + j;
            if (low < job.strands)
            {
                WideStorePoint(job.moving[low][i], _mm256_castps256_ps128(rows[j]));
            }
            if (low + 4 < job.strands)
            {
                WideStorePoint(job.moving[low + 4][i], _mm256_extractf128_ps(rows[j], 1));
            }
        }
    }
}

ZANTIV_WIDE_FRAMES void FinishWideFrames(const WideFrames& frames, const FrameJob& job, int i)
{
    if (job.moving == nullptr)
    {
        WideStoreFrames(frames, job, i);
    }
    else if (i >= job.firstMoved && i < job.lastMoved)
    {
        WideMovePoints(frames, job, i);
    }
}

// The frames of the first 8 * wideGroups lanes of job; needs at least two points.
ZANTIV_WIDE_FRAMES void ComputeWideLaneFrames(const FrameJob& job)
{
    const WideVectors up = WideSplatVectors(job.upVectors, job.strands);
    WideFrames frames;
    WideVectors previous{};
    WideVectors current = WideLoadInnerPoints(job.points, 0);
    for (int i = 0; i < job.count; ++i)
    {
        // The segment to the next point; the last point takes the last segment.
        WideVectors next{};
        WideVectors segment{};
        if (i + 1 < job.count)
        {
            next = i + 2 < job.count ? WideLoadInnerPoints(job.points, i + 1) : WideLoadPoints(job.points, i + 1);
            segment = WideSubtract(next, current);
        }
        else
        {
            segment = WideSubtract(current, previous);
        }
        frames.axis[2] = WideDirection(segment);
        frames.axis[3] = current;
        if (i == 0)
        {
            WideFirstFrames(frames, up, job);
        }
        else
        {
            WideCarriedFrames(frames, job);
        }
        FinishWideFrames(frames, job, i);
        previous = current;
        current = next;
    }
}

// The lanes of job a group at a time; lanes past the last strand are not computed.
__attribute__((target("avx2"))) void ComputeWideFrames(const FrameJob& job)
{
    constexpr int wideLanes = 8 * wideGroups;
    for (int first = 0; first < job.strands; first += wideLanes)
    {
        FrameJob part{
            {}, job.upVectors + first, job.frames + first, job.count, std::min(job.strands - first, wideLanes)};
        part.moving = job.moving != nullptr ? job.moving + first : nullptr;
        part.firstMoved = job.firstMoved;
        part.lastMoved = job.lastMoved;
        for (int lane = 0; lane < wideLanes; ++lane)
        {
            part.points[lane] = job.points[first + lane];
            part.xOffsets[lane] = job.xOffsets[first + lane];
            part.yOffsets[lane] = job.yOffsets[first + lane];
        }
        ComputeWideLaneFrames(part);
    }
}

bool DetectWideFrames()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#else
bool DetectWideFrames()
{
    return false;
}
void ComputeWideFrames(const FrameJob& job)
{
    ComputeNarrowFrames(job);
}
#endif
} // namespace

bool StrandFrameBatch::SupportsWide()
{
    static const bool supported = DetectWideFrames();
    return supported;
}

void StrandFrameBatch::Compute(bool useFixedUpVector)
{
    Compute(useFixedUpVector, SupportsWide() ? Width::Wide : Width::Narrow);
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
    if (width == Width::Wide && SupportsWide())
    {
        ComputeWideFrames(job);
    }
    else
    {
        ComputeNarrowFrames(job);
    }
}

void StrandFrameBatch::Move(int firstMoved, int lastMoved)
{
    Move(firstMoved, lastMoved, SupportsWide() ? Width::Wide : Width::Narrow);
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
            moving_[lane][0] = MovedAlongFrame(frame.column(3), frame.column(0), frame.column(1), xOffsets_[lane][0],
                                               yOffsets_[lane][0]);
        }
        return;
    }
    // Unused lanes repeat the first strand; nothing of theirs is written.
    FrameJob job{{}, upVectors_, frames_, count, strands, moving_};
    job.firstMoved = firstMoved;
    job.lastMoved = lastMoved;
    for (int lane = 0; lane < Lanes; ++lane)
    {
        const int source = lane < strands ? lane : 0;
        job.points[lane] = points_[source];
        job.xOffsets[lane] = xOffsets_[source];
        job.yOffsets[lane] = yOffsets_[source];
    }
    if (width == Width::Wide && SupportsWide())
    {
        ComputeWideFrames(job);
    }
    else
    {
        ComputeNarrowFrames(job);
    }
}

#else

bool StrandFrameBatch::SupportsWide()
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
            moving_[lane][i] = MovedAlongFrame(frame.column(3), frame.column(0), frame.column(1), xOffsets_[lane][i],
                                               yOffsets_[lane][i]);
        }
    }
    strands_ = 0;
}

#endif

} // namespace Hirsuvel
} // namespace Zantiv
