#include "Private/Frames/SurfaceRootFrames.h"

#include "Private/TargetFunctions.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Zantiv
{
namespace Hirsuvel
{

StrandTransform SurfaceRootFrame(const Vector3 (&v)[3], const Vector3 (&n)[3], const Vector3& b,
                                 bool useTopologyOrientation, float offset)
{
    const Vector3 position = b[0] * v[0] + b[1] * v[1] + b[2] * v[2];
    const Vector3 normal = (b[0] * n[0] + b[1] * n[1] + b[2] * n[2]).Normalized();
    const Vector3 up = useTopologyOrientation ? (v[1] - v[0]).Normalized() : Vector3(1.0f, 0.0f, 0.0f);
    StrandTransform frame = StrandTransform::LookAt(position, normal, up);
    frame.setColumn(0, frame.column(0).Normalized());
    if (offset != 0.0f)
    {
        frame.setColumn(3, frame.column(3) + normal * offset);
    }
    return frame;
}

namespace
{
void ComputeSurfaceRootAlone(const SurfaceRootInput& input, bool useTopologyOrientation)
{
    *input.frame =
        SurfaceRootFrame(*input.corners, *input.normals, input.barycentric, useTopologyOrientation, input.offset);
}
} // namespace

#if defined(__x86_64__)

// The lanes read a root's barycentric weights and offset as four floats, and a triangle's corners (or normals) as
// nine.
static_assert(offsetof(SurfaceRootInput, offset) == offsetof(SurfaceRootInput, barycentric) + 3 * sizeof(float),
              "the offset follows the barycentric weights");
static_assert(sizeof(Vector3[3]) == 9 * sizeof(float), "a triangle's corners are nine floats");

namespace NarrowSurfaceRoots
{
using Lane = __m128;
constexpr int LaneWidth = 4;
inline Lane Splat(float value)
{
    return _mm_set1_ps(value);
}
// The float square root equals the double one rounded back, as Vector3::length takes it.
inline Lane Sqrt(Lane lane)
{
    return _mm_sqrt_ps(lane);
}
// Corner (or normal) k of each lane's triangle, component by component: each lane's nine floats read as two
// groups of four (transposed) and one.
inline void LoadTriangleLanes(const SurfaceRootInput* inputs, const Vector3 (*SurfaceRootInput::*array)[3],
                              Lane (&lanes)[3][3])
{
    const float* p[LaneWidth];
    for (int lane = 0; lane < LaneWidth; ++lane)
    {
        p[lane] = (*(inputs[lane].*array))[0].data();
    }
    for (int half = 0; half < 2; ++half)
    {
        Lane rows[4] = {_mm_loadu_ps(p[0] + 4 * half), _mm_loadu_ps(p[1] + 4 * half), _mm_loadu_ps(p[2] + 4 * half),
                        _mm_loadu_ps(p[3] + 4 * half)};
        _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
        for (int j = 0; j < 4; ++j)
        {
            const int e = 4 * half + j;
            lanes[e / 3][e % 3] = rows[j];
        }
    }
    lanes[2][2] = _mm_setr_ps(p[0][8], p[1][8], p[2][8], p[3][8]);
}

// Each lane's barycentric weights and offset, read as four floats and transposed.
inline void LoadPlacementLanes(const SurfaceRootInput* inputs, Lane (&weights)[3], Lane& offset)
{
    Lane rows[4];
    for (int lane = 0; lane < LaneWidth; ++lane)
    {
        rows[lane] = _mm_loadu_ps(inputs[lane].barycentric.data());
    }
    _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
    weights[0] = rows[0];
    weights[1] = rows[1];
    weights[2] = rows[2];
    offset = rows[3];
}

// Each lane's frame, its twelve floats column by column, transposed four at a time and stored.
inline void StoreFrameLanes(const SurfaceRootInput* inputs, const Lane (&columns)[4][3])
{
    for (int part = 0; part < 3; ++part)
    {
        Lane rows[4];
        for (int j = 0; j < 4; ++j)
        {
            const int e = 4 * part + j;
            rows[j] = columns[e / 3][e % 3];
        }
        _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
        for (int lane = 0; lane < LaneWidth; ++lane)
        {
            _mm_storeu_ps(inputs[lane].frame->data() + 4 * part, rows[lane]);
        }
    }
}
#include "Private/Frames/SurfaceRootFrameLanes.inc"
} // namespace NarrowSurfaceRoots

// Eight lanes to a register, without fused multiply-adds (they would round differently).
ZANTIV_BEGIN_AVX2_FUNCTIONS
namespace WideSurfaceRoots
{
using Lane = __m256;
constexpr int LaneWidth = 8;
inline Lane Splat(float value)
{
    return _mm256_set1_ps(value);
}
inline Lane Sqrt(Lane lane)
{
    return _mm256_sqrt_ps(lane);
}
// Transposes eight registers of eight floats.
inline void Transpose8(Lane (&rows)[8])
{
    Lane t[8];
    for (int k = 0; k < 4; ++k)
    {
        t[2 * k] = _mm256_unpacklo_ps(rows[2 * k], rows[2 * k + 1]);
        t[2 * k + 1] = _mm256_unpackhi_ps(rows[2 * k], rows[2 * k + 1]);
    }
    Lane u[8];
    for (int k = 0; k < 2; ++k)
    {
        u[4 * k] = _mm256_shuffle_ps(t[4 * k], t[4 * k + 2], _MM_SHUFFLE(1, 0, 1, 0));
        u[4 * k + 1] = _mm256_shuffle_ps(t[4 * k], t[4 * k + 2], _MM_SHUFFLE(3, 2, 3, 2));
        u[4 * k + 2] = _mm256_shuffle_ps(t[4 * k + 1], t[4 * k + 3], _MM_SHUFFLE(1, 0, 1, 0));
        u[4 * k + 3] = _mm256_shuffle_ps(t[4 * k + 1], t[4 * k + 3], _MM_SHUFFLE(3, 2, 3, 2));
    }
    for (int k = 0; k < 4; ++k)
    {
        rows[k] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x20);
        rows[k + 4] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x31);
    }
}

// Corner (or normal) k of each lane's triangle, component by component: each lane's first eight floats read at
// once and transposed, the ninth on its own.
inline void LoadTriangleLanes(const SurfaceRootInput* inputs, const Vector3 (*SurfaceRootInput::*array)[3],
                              Lane (&lanes)[3][3])
{
    const float* p[LaneWidth];
    Lane rows[8];
    for (int lane = 0; lane < LaneWidth; ++lane)
    {
        p[lane] = (*(inputs[lane].*array))[0].data();
        rows[lane] = _mm256_loadu_ps(p[lane]);
    }
    Transpose8(rows);
    for (int e = 0; e < 8; ++e)
    {
        lanes[e / 3][e % 3] = rows[e];
    }
    lanes[2][2] = _mm256_setr_ps(p[0][8], p[1][8], p[2][8], p[3][8], p[4][8], p[5][8], p[6][8], p[7][8]);
}

// Transposes the four-by-four blocks of both halves of four registers.
inline void TransposeHalves(Lane (&rows)[4])
{
    const Lane ab0 = _mm256_unpacklo_ps(rows[0], rows[1]);
    const Lane ab1 = _mm256_unpackhi_ps(rows[0], rows[1]);
    const Lane cd0 = _mm256_unpacklo_ps(rows[2], rows[3]);
    const Lane cd1 = _mm256_unpackhi_ps(rows[2], rows[3]);
    rows[0] = _mm256_shuffle_ps(ab0, cd0, _MM_SHUFFLE(1, 0, 1, 0));
    rows[1] = _mm256_shuffle_ps(ab0, cd0, _MM_SHUFFLE(3, 2, 3, 2));
    rows[2] = _mm256_shuffle_ps(ab1, cd1, _MM_SHUFFLE(1, 0, 1, 0));
    rows[3] = _mm256_shuffle_ps(ab1, cd1, _MM_SHUFFLE(3, 2, 3, 2));
}

// Each lane's barycentric weights and offset, read as four floats and transposed.
inline void LoadPlacementLanes(const SurfaceRootInput* inputs, Lane (&weights)[3], Lane& offset)
{
    Lane rows[4];
    for (int j = 0; j < 4; ++j)
    {
        rows[j] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(inputs[j].barycentric.data())),
                                       _mm_loadu_ps(inputs[j + 4].barycentric.data()), 1);
    }
    TransposeHalves(rows);
    weights[0] = rows[0];
    weights[1] = rows[1];
    weights[2] = rows[2];
    offset = rows[3];
}

// Each lane's frame, its twelve floats column by column: the first eight of every lane transposed into place and
// stored at once, the last four transposed in both halves (lanes j and j + 4 in row j).
inline void StoreFrameLanes(const SurfaceRootInput* inputs, const Lane (&columns)[4][3])
{
    Lane rows[8];
    for (int e = 0; e < 8; ++e)
    {
        rows[e] = columns[e / 3][e % 3];
    }
    Transpose8(rows);
    Lane tail[4] = {columns[2][2], columns[3][0], columns[3][1], columns[3][2]};
    TransposeHalves(tail);
    for (int lane = 0; lane < LaneWidth; ++lane)
    {
        float* out = inputs[lane].frame->data();
        _mm256_storeu_ps(out, rows[lane]);
        _mm_storeu_ps(out + 8,
                      lane < 4 ? _mm256_castps256_ps128(tail[lane]) : _mm256_extractf128_ps(tail[lane - 4], 1));
    }
}
#include "Private/Frames/SurfaceRootFrameLanes.inc"
} // namespace WideSurfaceRoots
ZANTIV_END_TARGET_FUNCTIONS

void ComputeSurfaceRootFrames(const SurfaceRootInput* inputs, int count, bool useTopologyOrientation,
                              SurfaceRootWidth width)
{
    if (width == SurfaceRootWidth::Wide && ProcessorHasAvx2())
    {
        WideSurfaceRoots::ComputeRoots(inputs, count, useTopologyOrientation);
    }
    else
    {
        NarrowSurfaceRoots::ComputeRoots(inputs, count, useTopologyOrientation);
    }
}

#else

void ComputeSurfaceRootFrames(const SurfaceRootInput* inputs, int count, bool useTopologyOrientation, SurfaceRootWidth)
{
    for (int i = 0; i < count; ++i)
    {
        ComputeSurfaceRootAlone(inputs[i], useTopologyOrientation);
    }
}

#endif

void ComputeSurfaceRootFrames(const SurfaceRootInput* inputs, int count, bool useTopologyOrientation)
{
    ComputeSurfaceRootFrames(inputs, count, useTopologyOrientation,
                             ProcessorHasAvx2() ? SurfaceRootWidth::Wide : SurfaceRootWidth::Narrow);
}

} // namespace Hirsuvel
} // namespace Zantiv
