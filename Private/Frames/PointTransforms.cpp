#include "Private/Frames/PointTransforms.h"

#include "Private/Lanes/TargetFunctions.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Zantiv
{
namespace Hirsuvel
{

#if defined(__x86_64__)

namespace
{
static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are three packed coordinates");
static_assert(sizeof(StrandTransform) == 12 * sizeof(float), "frames are four packed columns of three floats");

// A group of points is mapped without taking it apart: output float f of the group is coordinate f % 3 of point
// f / 3, so it is x m(c, 0) + y m(c, 1) + z m(c, 2) + m(c, 3) with c = f % 3. Each register of output floats gets
// that point's x, y and z in its lanes (from loads at shifted offsets, shuffled), and the frame's entries for
// each lane's coordinate. Every load lies inside the group.

// Four points (twelve floats), three registers of four output floats. Coefficients for one column: lanes of
// register j hold m(c, k) with c = (4 j + lane) % 3.
struct NarrowPointFrame
{
    __m128 column[3][4];
};

// Column k of the frame as four floats: m(0, k), m(1, k), m(2, k) and one more, or for the translation (read from
// float 8 to stay inside the frame) m(2, 2), m(0, 3), m(1, 3), m(2, 3).
inline __m128 LoadNarrowColumn(const float* frame, int k)
{
    return _mm_loadu_ps(frame + (k < 3 ? 3 * k : 8));
}

NarrowPointFrame MakeNarrowPointFrame(const StrandTransform& transform)
{
    const float* frame = transform.data();
    NarrowPointFrame result;
    for (int k = 0; k < 3; ++k)
    {
        const __m128 c = LoadNarrowColumn(frame, k);
        result.column[0][k] = _mm_shuffle_ps(c, c, _MM_SHUFFLE(0, 2, 1, 0));
        result.column[1][k] = _mm_shuffle_ps(c, c, _MM_SHUFFLE(1, 0, 2, 1));
        result.column[2][k] = _mm_shuffle_ps(c, c, _MM_SHUFFLE(2, 1, 0, 2));
    }
    const __m128 t = LoadNarrowColumn(frame, 3);
    result.column[0][3] = _mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 3, 2, 1));
    result.column[1][3] = _mm_shuffle_ps(t, t, _MM_SHUFFLE(2, 1, 3, 2));
    result.column[2][3] = _mm_shuffle_ps(t, t, _MM_SHUFFLE(3, 2, 1, 3));
    return result;
}

// ((x m0 + y m1) + z m2) + m3, as transformPoint sums one coordinate.
inline __m128 MapNarrow(const __m128 (&column)[4], __m128 x, __m128 y, __m128 z)
{
    return _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, column[0]), _mm_mul_ps(y, column[1])), _mm_mul_ps(z, column[2])),
        column[3]);
}

// Output floats 4 j .. 4 j + 3. The x of each lane's point is at float offset + shuffle index; y and z follow it.
template <int Shuffle>
inline __m128 MapNarrowRegister(const __m128 (&column)[4], const float* p, int offset)
{
    const __m128 x = _mm_loadu_ps(p + offset);
    const __m128 y = _mm_loadu_ps(p + offset + 1);
    const __m128 z = _mm_loadu_ps(p + offset + 2);
    return MapNarrow(column, _mm_shuffle_ps(x, x, Shuffle), _mm_shuffle_ps(y, y, Shuffle),
                     _mm_shuffle_ps(z, z, Shuffle));
}

inline void TransformFourPoints(const NarrowPointFrame& frame, float* p)
{
    // Points of the lanes: register 0 holds floats of points 0 0 0 1, register 1 of 1 1 2 2, register 2 of 2 3 3 3.
    const __m128 first = MapNarrowRegister<_MM_SHUFFLE(3, 0, 0, 0)>(frame.column[0], p, 0);
    const __m128 second = MapNarrowRegister<_MM_SHUFFLE(3, 3, 0, 0)>(frame.column[1], p, 3);
    const __m128 third = MapNarrowRegister<_MM_SHUFFLE(3, 3, 3, 0)>(frame.column[2], p, 6);
    _mm_storeu_ps(p, first);
    _mm_storeu_ps(p + 4, second);
    _mm_storeu_ps(p + 8, third);
}

// Groups of four, then the points left one by one.
void TransformPointsNarrow(const StrandTransform& transform, Vector3* points, int count)
{
    int i = 0;
    if (count >= 4)
    {
        const NarrowPointFrame frame = MakeNarrowPointFrame(transform);
        for (; i + 4 <= count; i += 4)
        {
            TransformFourPoints(frame, points[i].data());
        }
    }
    for (; i < count; ++i)
    {
        points[i] = transform.transformPoint(points[i]);
    }
}

// Points taken apart into one register per coordinate, for mapping them by several frames in turn without storing
// between: four points (twelve floats) from three loads, x, y and z of each point in its own lane. Each frame's
// entries are broadcast; the coordinates are mapped as transformPoint maps them, ((x m(c, 0) + y m(c, 1)) +
// z m(c, 2)) + m(c, 3), and put back together for three stores.
struct NarrowFrameEntries
{
    __m128 entry[3][4];
};

NarrowFrameEntries BroadcastNarrowFrame(const StrandTransform& transform)
{
    NarrowFrameEntries result;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            result.entry[row][column] = _mm_set1_ps(transform(row, column));
        }
    }
    return result;
}

inline void MapNarrowCoordinates(const NarrowFrameEntries& frame, __m128& x, __m128& y, __m128& z)
{
    __m128 mapped[3];
    for (int row = 0; row < 3; ++row)
    {
        const __m128(&m)[4] = frame.entry[row];
        mapped[row] =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, m[0]), _mm_mul_ps(y, m[1])), _mm_mul_ps(z, m[2])), m[3]);
    }
    x = mapped[0];
    y = mapped[1];
    z = mapped[2];
}

// a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3 into x0..x3, y0..y3, z0..z3.
inline void SplitNarrowCoordinates(__m128 a, __m128 b, __m128 c, __m128& x, __m128& y, __m128& z)
{
    const __m128 xy = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2)); // x2 y2 x3 y3
    const __m128 yz = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1)); // y0 z0 y1 z1
    x = _mm_shuffle_ps(a, xy, _MM_SHUFFLE(2, 0, 3, 0));
    y = _mm_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0));
    z = _mm_shuffle_ps(yz, c, _MM_SHUFFLE(3, 0, 3, 1));
}

// The reverse of SplitNarrowCoordinates.
inline void JoinNarrowCoordinates(__m128 x, __m128 y, __m128 z, __m128& a, __m128& b, __m128& c)
{
    const __m128 xy = _mm_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0)); // x0 x2 y0 y2
    const __m128 yz = _mm_shuffle_ps(y, z, _MM_SHUFFLE(3, 1, 3, 1)); // y1 y3 z1 z3
    const __m128 zx = _mm_shuffle_ps(z, x, _MM_SHUFFLE(3, 1, 2, 0)); // z0 z2 x1 x3
    a = _mm_shuffle_ps(xy, zx, _MM_SHUFFLE(2, 0, 2, 0));
    b = _mm_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0));
    c = _mm_shuffle_ps(zx, yz, _MM_SHUFFLE(3, 1, 3, 1));
}

// Points by first, then by second: groups of four, then the points left one by one.
void TransformPointsTwiceNarrow(const StrandTransform& first, const StrandTransform& second, Vector3* points, int count)
{
    int i = 0;
    if (count >= 4)
    {
        const NarrowFrameEntries frames[2] = {BroadcastNarrowFrame(first), BroadcastNarrowFrame(second)};
        for (; i + 4 <= count; i += 4)
        {
            float* p = points[i].data();
            __m128 x;
            __m128 y;
            __m128 z;
            SplitNarrowCoordinates(_mm_loadu_ps(p), _mm_loadu_ps(p + 4), _mm_loadu_ps(p + 8), x, y, z);
            MapNarrowCoordinates(frames[0], x, y, z);
            MapNarrowCoordinates(frames[1], x, y, z);
            __m128 a;
            __m128 b;
            __m128 c;
            JoinNarrowCoordinates(x, y, z, a, b, c);
            _mm_storeu_ps(p, a);
            _mm_storeu_ps(p + 4, b);
            _mm_storeu_ps(p + 8, c);
        }
    }
    for (; i < count; ++i)
    {
        points[i] = second.transformPoint(first.transformPoint(points[i]));
    }
}
} // namespace

// The same eight points at a time where the processor has AVX2, taken apart as the four-point groups of two
// frames are: each 128-bit half of a register holds four points (points 0-3 in the low halves, 4-7 in the high
// ones), so the same in-lane shuffles take them apart into one register per coordinate and put them back. No
// fused multiply-add is enabled, so each product and sum is rounded on its own as above.
ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace
{
struct WideFrameEntries
{
    __m256 entry[3][4];
};

WideFrameEntries BroadcastWideFrame(const StrandTransform& transform)
{
    WideFrameEntries result;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            result.entry[row][column] = _mm256_set1_ps(transform(row, column));
        }
    }
    return result;
}

inline void MapWideCoordinates(const WideFrameEntries& frame, __m256& x, __m256& y, __m256& z)
{
    __m256 mapped[3];
    for (int row = 0; row < 3; ++row)
    {
        const __m256(&m)[4] = frame.entry[row];
        mapped[row] = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, m[0]), _mm256_mul_ps(y, m[1])), _mm256_mul_ps(z, m[2])), m[3]);
    }
    x = mapped[0];
    y = mapped[1];
    z = mapped[2];
}

inline __m256 LoadTwoHalves(const float* low, const float* high)
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(low)), _mm_loadu_ps(high), 1);
}

inline void StoreTwoHalves(__m256 value, float* low, float* high)
{
    _mm_storeu_ps(low, _mm256_castps256_ps128(value));
    _mm_storeu_ps(high, _mm256_extractf128_ps(value, 1));
}

// Eight points at p by each of the frames in turn.
template <int FrameCount>
inline void TransformEightPoints(const WideFrameEntries (&frames)[FrameCount], float* p)
{
    const __m256 a = LoadTwoHalves(p, p + 12);
    const __m256 b = LoadTwoHalves(p + 4, p + 16);
    const __m256 c = LoadTwoHalves(p + 8, p + 20);
    const __m256 xy = _mm256_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2));
    const __m256 yz = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 2, 1));
    __m256 x = _mm256_shuffle_ps(a, xy, _MM_SHUFFLE(2, 0, 3, 0));
    __m256 y = _mm256_shuffle_ps(yz, xy, _MM_SHUFFLE(3, 1, 2, 0));
    __m256 z = _mm256_shuffle_ps(yz, c, _MM_SHUFFLE(3, 0, 3, 1));
    for (int f = 0; f < FrameCount; ++f)
    {
        MapWideCoordinates(frames[f], x, y, z);
    }
    const __m256 xx = _mm256_shuffle_ps(x, y, _MM_SHUFFLE(2, 0, 2, 0));
    const __m256 yy = _mm256_shuffle_ps(y, z, _MM_SHUFFLE(3, 1, 3, 1));
    const __m256 zz = _mm256_shuffle_ps(z, x, _MM_SHUFFLE(3, 1, 2, 0));
    StoreTwoHalves(_mm256_shuffle_ps(xx, zz, _MM_SHUFFLE(2, 0, 2, 0)), p, p + 12);
    StoreTwoHalves(_mm256_shuffle_ps(yy, xx, _MM_SHUFFLE(3, 1, 2, 0)), p + 4, p + 16);
    StoreTwoHalves(_mm256_shuffle_ps(zz, yy, _MM_SHUFFLE(3, 1, 3, 1)), p + 8, p + 20);
}

// Groups of eight, then a rest of four or more as the narrow path takes it, a shorter one point by point.
void TransformPointsWide(const StrandTransform& transform, Vector3* points, int count)
{
    int i = 0;
    if (count >= 8)
    {
        const WideFrameEntries frames[1] = {BroadcastWideFrame(transform)};
        for (; i + 8 <= count; i += 8)
        {
            TransformEightPoints(frames, points[i].data());
        }
    }
    if (count - i >= 4)
    {
        TransformPointsNarrow(transform, points + i, count - i);
        return;
    }
    for (; i < count; ++i)
    {
        points[i] = transform.transformPoint(points[i]);
    }
}

// The same by two frames in turn.
void TransformPointsTwiceWide(const StrandTransform& first, const StrandTransform& second, Vector3* points, int count)
{
    int i = 0;
    if (count >= 8)
    {
        const WideFrameEntries frames[2] = {BroadcastWideFrame(first), BroadcastWideFrame(second)};
        for (; i + 8 <= count; i += 8)
        {
            TransformEightPoints(frames, points[i].data());
        }
    }
    if (count - i >= 4)
    {
        TransformPointsTwiceNarrow(first, second, points + i, count - i);
        return;
    }
    for (; i < count; ++i)
    {
        points[i] = second.transformPoint(first.transformPoint(points[i]));
    }
}
} // namespace
ZANTIV_END_TARGET_FUNCTIONS

bool SupportsWidePointTransforms()
{
    return UsesAvx2();
}

void TransformPoints(const StrandTransform& transform, Vector3* points, int count, PointTransformWidth width)
{
    if (width == PointTransformWidth::Wide && SupportsWidePointTransforms())
    {
        TransformPointsWide(transform, points, count);
    }
    else
    {
        TransformPointsNarrow(transform, points, count);
    }
}

void TransformPoints(const StrandTransform& transform, Vector3* points, int count)
{
    static const PointTransformWidth width =
        SupportsWidePointTransforms() ? PointTransformWidth::Wide : PointTransformWidth::Narrow;
    TransformPoints(transform, points, count, width);
}

void TransformPointsTwice(const StrandTransform& first, const StrandTransform& second, Vector3* points, int count,
                          PointTransformWidth width)
{
    if (width == PointTransformWidth::Wide && SupportsWidePointTransforms())
    {
        TransformPointsTwiceWide(first, second, points, count);
    }
    else
    {
        TransformPointsTwiceNarrow(first, second, points, count);
    }
}

void TransformPointsTwice(const StrandTransform& first, const StrandTransform& second, Vector3* points, int count)
{
    static const PointTransformWidth width =
        SupportsWidePointTransforms() ? PointTransformWidth::Wide : PointTransformWidth::Narrow;
    TransformPointsTwice(first, second, points, count, width);
}

#else

bool SupportsWidePointTransforms()
{
    return false;
}

void TransformPoints(const StrandTransform& transform, Vector3* points, int count, PointTransformWidth)
{
    for (int i = 0; i < count; ++i)
    {
        points[i] = transform.transformPoint(points[i]);
    }
}

void TransformPoints(const StrandTransform& transform, Vector3* points, int count)
{
    TransformPoints(transform, points, count, PointTransformWidth::Narrow);
}

void TransformPointsTwice(const StrandTransform& first, const StrandTransform& second, Vector3* points, int count,
                          PointTransformWidth)
{
    for (int i = 0; i < count; ++i)
    {
        points[i] = second.transformPoint(first.transformPoint(points[i]));
    }
}

void TransformPointsTwice(const StrandTransform& first, const StrandTransform& second, Vector3* points, int count)
{
    TransformPointsTwice(first, second, points, count, PointTransformWidth::Narrow);
}

#endif

} // namespace Hirsuvel
} // namespace Zantiv
