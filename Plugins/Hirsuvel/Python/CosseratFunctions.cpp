// The Cosserat orientation and interpolation functions, over Eigen's quaternions.
#include "Plugins/Hirsuvel/Python/CosseratFunctions.h"

#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Zantiv::Zuvo
{

namespace
{
using Vector3 = Vector<float, 3>;
using Quaternion = QuaternionT<float>;

Eigen::Vector3f ToEigenVector(const Vector3& v)
{
    return Eigen::Vector3f(v[0], v[1], v[2]);
}

Quaternion FromEigenQuaternion(const Eigen::Quaternionf& q)
{
    return Quaternion{{q.x(), q.y(), q.z(), q.w()}};
}

Eigen::Quaternionf ToEigenQuaternion(const Quaternion& q)
{
    return Eigen::Quaternionf(q[3], q[0], q[1], q[2]);
}

/// Divided by its length when that is above 0; a zero vector stays zero.
Eigen::Vector3f NormalizedDirection(const Eigen::Vector3f& v)
{
    const float squared = v.squaredNorm();
    return squared > 0.0f ? Eigen::Vector3f(v / std::sqrt(squared)) : v;
}

bool IsFiniteDirection(const Eigen::Vector3f& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

/// The shortest-arc rotation of a onto b; the identity when either is not finite or has no length.
Eigen::Quaternionf ShortestArc(const Eigen::Vector3f& a, const Eigen::Vector3f& b)
{
    if (!IsFiniteDirection(a) || !IsFiniteDirection(b) || a.squaredNorm() == 0.0f || b.squaredNorm() == 0.0f)
    {
        return Eigen::Quaternionf::Identity();
    }
    Eigen::Quaternionf rotation;
    rotation.setFromTwoVectors(a, b);
    return rotation;
}

/// The nearly-opposite case of ShortestArcOfUnits, kept out of the strand walk's loop.
[[gnu::noinline]] Eigen::Quaternionf OppositeArc(const Eigen::Vector3f& a, const Eigen::Vector3f& b)
{
    return ShortestArc(a, b);
}

/// ShortestArc for two unit directions, without normalising them again (the strand walk's directions are unit
/// already): Eigen's construction, whose nearly-opposite branch it takes over as it is.
inline Eigen::Quaternionf ShortestArcOfUnits(const Eigen::Vector3f& a, const Eigen::Vector3f& b)
{
    // Unit or zero components: their sum is finite exactly when all of them are.
    if (!std::isfinite(a.sum() + b.sum()) || a.squaredNorm() == 0.0f)
    {
        return Eigen::Quaternionf::Identity();
    }
    const float c = b.dot(a);
    if (c < -1.0f + Eigen::NumTraits<float>::dummy_precision())
    {
        return OppositeArc(a, b);
    }
    const Eigen::Vector3f axis = a.cross(b);
    const float s = std::sqrt((1.0f + c) * 2.0f);
    const float inverse = 1.0f / s;
    return Eigen::Quaternionf(s * 0.5f, axis.x() * inverse, axis.y() * inverse, axis.z() * inverse);
}

/// The segment divided by its length, all three components in one division; the length must not be 0.
inline Eigen::Vector3f UnitSegment(const Eigen::Vector3f& segment, float squared)
{
    return segment / std::sqrt(squared);
}

/// Walks the segments, handing each one's rotation from the previous direction to visit(segment, rotation).
template <class Visit>
std::size_t WalkSegments(const Vector3* positions, std::size_t count, bool hasReference, Visit visit)
{
    const std::size_t first = hasReference ? 1 : 0;
    if (count < first + 2)
    {
        return 0;
    }
    Eigen::Vector3f previous =
        hasReference ? NormalizedDirection(ToEigenVector(positions[0])) : Eigen::Vector3f::UnitZ();
    for (std::size_t k = first; k + 1 < count; ++k)
    {
        const Eigen::Vector3f segment = ToEigenVector(positions[k + 1]) - ToEigenVector(positions[k]);
        const float squared = segment.squaredNorm();
        if (squared == 0.0f)
        {
            visit(k - first, Eigen::Quaternionf::Identity());
            continue;
        }
        const Eigen::Vector3f direction = UnitSegment(segment, squared);
        visit(k - first, ShortestArcOfUnits(previous, direction));
        previous = direction;
    }
    return count - first - 1;
}

/// count * size elements, counted in 64 bits; a negative count is refused unless there is nothing to interpolate.
std::size_t LayeredSize(int count, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    if (count < 0)
    {
        throw std::length_error("Interpolation count must not be negative");
    }
    return static_cast<std::size_t>(static_cast<std::uint64_t>(count) * size);
}

/// Fills count layers of the pairs: element (j - 1) * size + i from blend(first[i], second[i], t_j).
template <class Value, class Blend>
std::vector<Value> Layers(const std::vector<Value>& first, const std::vector<Value>& second, int count, Blend blend)
{
    const std::size_t size = std::min(first.size(), second.size());
    std::vector<Value> result(LayeredSize(count, size));
    for (int j = 1; j <= count && size > 0; ++j)
    {
        const float t = static_cast<float>(j) / static_cast<float>(count + 1);
        Value* layer = result.data() + static_cast<std::size_t>(j - 1) * size;
        for (std::size_t i = 0; i < size; ++i)
        {
            layer[i] = blend(first[i], second[i], t);
        }
    }
    return result;
}
} // namespace

std::size_t CosseratOrientationsFromPositions(const Vector3* positions, std::size_t count,
                                              bool hasReferenceDirectionAsFirstElement, Quaternion* out)
{
    Eigen::Quaternionf accumulated = Eigen::Quaternionf::Identity();
    return WalkSegments(positions, count, hasReferenceDirectionAsFirstElement,
                        [&](std::size_t segment, const Eigen::Quaternionf& rotation)
                        {
                            accumulated = rotation * accumulated;
                            out[segment] = FromEigenQuaternion(accumulated);
                        });
}

std::vector<Quaternion> CosseratOrientationsFromPositions(const std::vector<Vector3>& positions,
                                                          bool hasReferenceDirectionAsFirstElement)
{
    std::vector<Quaternion> orientations(positions.size());
    orientations.resize(CosseratOrientationsFromPositions(positions.data(), positions.size(),
                                                          hasReferenceDirectionAsFirstElement, orientations.data()));
    return orientations;
}

std::vector<Quaternion> CosseratOrientationsFromPositions2(const std::vector<Vector3>& positions,
                                                           bool hasReferenceDirectionAsFirstElement)
{
    std::vector<Quaternion> orientations(positions.size());
    Eigen::Quaternionf accumulated = Eigen::Quaternionf::Identity();
    Eigen::Quaternionf compounded = Eigen::Quaternionf::Identity();
    const std::size_t written = WalkSegments(positions.data(), positions.size(), hasReferenceDirectionAsFirstElement,
                                             [&](std::size_t segment, const Eigen::Quaternionf& rotation)
                                             {
                                                 accumulated = rotation * accumulated;
                                                 compounded = compounded * accumulated;
                                                 orientations[segment] = FromEigenQuaternion(compounded);
                                             });
    orientations.resize(written);
    return orientations;
}

std::vector<Quaternion> CosseratRootOrientations(const std::vector<Vector3>& newVertexPositions,
                                                 const std::vector<Quaternion>& oldSegmentOrientations)
{
    const std::size_t count = newVertexPositions.size();
    if (count <= 1 || oldSegmentOrientations.size() != count - 1)
    {
        return {};
    }
    std::vector<Quaternion> orientations(count - 1);
    for (std::size_t k = 0; k + 1 < count; ++k)
    {
        const Eigen::Quaternionf old = ToEigenQuaternion(oldSegmentOrientations[k]);
        const Eigen::Vector3f axis = old * Eigen::Vector3f::UnitZ();
        const Eigen::Vector3f direction =
            NormalizedDirection(ToEigenVector(newVertexPositions[k + 1]) - ToEigenVector(newVertexPositions[k]));
        orientations[k] = FromEigenQuaternion(ShortestArc(axis, direction) * old);
    }
    return orientations;
}

std::vector<Vector3> InterpolatePositions(const std::vector<Vector3>& first, const std::vector<Vector3>& second,
                                          int count)
{
    return Layers(first, second, count,
                  [](const Vector3& a, const Vector3& b, float t)
                  {
                      Vector3 v;
                      for (int k = 0; k < 3; ++k)
                      {
                          v[k] = (1.0f - t) * a[k] + t * b[k];
                      }
                      return v;
                  });
}

std::vector<Quaternion> InterpolateOrientations(const std::vector<Quaternion>& first,
                                                const std::vector<Quaternion>& second, int count)
{
    return Layers(first, second, count,
                  [](const Quaternion& a, const Quaternion& b, float t)
                  { return FromEigenQuaternion(ToEigenQuaternion(a).slerp(t, ToEigenQuaternion(b))); });
}

} // namespace Zantiv::Zuvo
