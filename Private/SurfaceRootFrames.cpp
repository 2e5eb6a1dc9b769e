#include "Private/SurfaceRootFrames.h"

#include "Private/StrandFrameBatch.h"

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

namespace NarrowSurfaceRoots
{
using Lane = __m128;
constexpr int LaneWidth = 4;
inline Lane Splat(float value)
{
    return _mm_set1_ps(value);
}
inline Lane Load(const float* values)
{
    return _mm_loadu_ps(values);
}
inline void Store(float* values, Lane lane)
{
    _mm_storeu_ps(values, lane);
}
// The float square root equals the double one rounded back, as Vector3::length takes it.
inline Lane Sqrt(Lane lane)
{
    return _mm_sqrt_ps(lane);
}
#include "Private/SurfaceRootFrameLanes.inc"
} // namespace NarrowSurfaceRoots

// Eight lanes to a register, without fused multiply-adds (they would round differently).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace WideSurfaceRoots
{
using Lane = __m256;
constexpr int LaneWidth = 8;
inline Lane Splat(float value)
{
    return _mm256_set1_ps(value);
}
inline Lane Load(const float* values)
{
    return _mm256_loadu_ps(values);
}
inline void Store(float* values, Lane lane)
{
    _mm256_storeu_ps(values, lane);
}
inline Lane Sqrt(Lane lane)
{
    return _mm256_sqrt_ps(lane);
}
#include "Private/SurfaceRootFrameLanes.inc"
} // namespace WideSurfaceRoots
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

void ComputeSurfaceRootFrames(const SurfaceRootInput* inputs, int count, bool useTopologyOrientation,
                              SurfaceRootWidth width)
{
    if (width == SurfaceRootWidth::Wide && StrandFrameBatch::SupportsWide())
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
                             StrandFrameBatch::SupportsWide() ? SurfaceRootWidth::Wide : SurfaceRootWidth::Narrow);
}

} // namespace Hirsuvel
} // namespace Zantiv
