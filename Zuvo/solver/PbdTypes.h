// The small value types of the position-based dynamics engine (Eigen vectors and quaternions stored x, y, z, w),
// their conversions to the C records, and the fixed-capacity id list every constraint keeps.
#pragma once

#include "Zuvo/solver/ZuvoBasicTypes.h"

#include <Eigen/Core>
#include <Eigen/Geometry>

#include <cstdint>

namespace Zantiv
{
namespace Zuvo
{
namespace PBD
{

using Vector3 = Eigen::Vector3f;
using Matrix3 = Eigen::Matrix3f;
/// Eigen stores the coefficients as x, y, z, w, the order of Zuvo_Quaternion.
using Quaternion = Eigen::Quaternionf;

/// The orientation index of a particle without orientation.
constexpr std::uint32_t NoOrientation = 0xFFFFFFFFu;

inline Vector3 ToVector3(const Zuvo_Vector3& v)
{
    return Vector3(v[0], v[1], v[2]);
}

inline Zuvo_Vector3 ToZuvo(const Vector3& v)
{
    return Zuvo_Vector3{{v.x(), v.y(), v.z()}};
}

inline Quaternion ToQuaternion(const Zuvo_Quaternion& q)
{
    return Quaternion(q[3], q[0], q[1], q[2]);
}

inline Zuvo_Quaternion ToZuvo(const Quaternion& q)
{
    return Zuvo_Quaternion{{q.x(), q.y(), q.z(), q.w()}};
}

/// Divides q by its length when its squared length is above 0.
inline void NormalizeIfNonZero(Quaternion& q)
{
    const float squared = q.coeffs().squaredNorm();
    if (squared > 0.0f)
    {
        q.coeffs() /= std::sqrt(squared);
    }
}

/// The quaternion (v, 0): vector part v, real part 0.
inline Quaternion PureQuaternion(const Vector3& v)
{
    return Quaternion(0.0f, v.x(), v.y(), v.z());
}

/// q += scale * delta, then NormalizeIfNonZero.
inline void AddScaledAndNormalize(Quaternion& q, const Quaternion& delta, float scale)
{
    q.coeffs() += scale * delta.coeffs();
    NormalizeIfNonZero(q);
}

/// Up to four ids stored inline; the count is fixed when the list is made.
class IdList
{
public:
    explicit IdList(std::uint32_t size = 0)
        : size_(size)
    {
    }

    std::uint32_t size() const { return size_; }
    std::uint32_t& operator[](std::uint32_t i) { return ids_[i]; }
    std::uint32_t operator[](std::uint32_t i) const { return ids_[i]; }
    const std::uint32_t* begin() const { return ids_; }
    const std::uint32_t* end() const { return ids_ + size_; }

private:
    std::uint32_t ids_[4] = {0, 0, 0, 0};
    std::uint32_t size_;
};

} // namespace PBD
} // namespace Zuvo
} // namespace Zantiv
