#include "Private/GuideEditing/RegularizedKelvinlet.h"

#include "NativeTools/Assert.h"

#include <Eigen/QR>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace Zantiv
{
namespace Hirsuvel
{

namespace
{

using Vector3 = RegularizedKelvinlet::Vector3;
using Vector2 = RegularizedKelvinlet::Vector2;
using Matrix3 = RegularizedKelvinlet::Matrix3;
using Matrix2 = RegularizedKelvinlet::Matrix2;

template <int D>
using Point = Geometry::Matrix<D, 1, float>;
template <int D>
using Square = Geometry::Matrix<D, D, float>;

float Trace(const Matrix3& f)
{
    return f(0, 0) + f(1, 1) + f(2, 2);
}

float Trace(const Matrix2& f)
{
    return f(0, 0) + f(1, 1);
}

// A type outside 0..4, and Affine when mirrored, is reported with the message and raised as "Assert failed".
#define HV_KELVINLET_REFUSE(message)                                                                                   \
    do                                                                                                                 \
    {                                                                                                                  \
        ZANTIV_FAIL(message);                                                                                          \
        throw std::logic_error("Assert failed");                                                                       \
    } while (false)

#define HV_KELVINLET_CHECK_TYPE(type, mirrored, unknownMessage)                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        const std::int32_t checkedType = static_cast<std::int32_t>(type);                                              \
        if (checkedType < 0 || checkedType > 4)                                                                        \
        {                                                                                                              \
            HV_KELVINLET_REFUSE(unknownMessage);                                                                       \
        }                                                                                                              \
        if ((mirrored) && (type) == KelvinletType::Affine)                                                             \
        {                                                                                                              \
            HV_KELVINLET_REFUSE("Kelvinlet mirorring not supported for general affine loads");                         \
        }                                                                                                              \
    } while (false)

// Displacement i of n scaled by sqrt(i / (n - 1)): the root stays, the tip gets the full displacement. A single
// point is the root and stays.
template <typename P>
void ApplyRootRamp(std::vector<P>& displacements)
{
    const int n = int(displacements.size());
    if (n == 1)
    {
        displacements[0] = P::Zero();
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        displacements[std::size_t(i)] *= std::sqrt(float(i) / float(n - 1));
    }
}

// The kernels and loads of one dimension, as the generic displacement passes use them.
template <int D>
struct Space;

template <>
struct Space<3>
{
    using P = Vector3;
    using Grab = Matrix3;

    static Grab GrabMatrix(const RegularizedKelvinlet& k, const P& r, float eps) { return k.GrabKernel(r, eps); }

    // The loads of Twist, Scale, Pinch and Affine before scaling, and their kernels.
    static Vector3 TwistLoad(const RegularizedKelvinlet& k) { return k.twistVector_; }
    static Matrix3 MatrixLoad(const RegularizedKelvinlet& k) { return k.affineMatrix_; }
    static P Twist(const RegularizedKelvinlet& k, const P& r, float eps, const Vector3& q)
    {
        return k.TwistKernel(r, eps, q);
    }
    static P Scale(const RegularizedKelvinlet& k, const P& r, float eps, float s) { return k.ScaleKernel(r, eps, s); }
    static P Pinch(const RegularizedKelvinlet& k, const P& r, float eps, const Matrix3& f)
    {
        return k.PinchKernel(r, eps, f);
    }
    static P Affine(const RegularizedKelvinlet& k, const P& r, float eps, const Matrix3& f)
    {
        return k.AffineKernel(r, eps, f);
    }
};

template <>
struct Space<2>
{
    using P = Vector2;
    using Grab = Matrix2;

    static Grab GrabMatrix(const RegularizedKelvinlet& k, const P& r, float eps) { return k.GrabKernel2d(r, eps); }

    // A twist in the screen plane: the scalar 1.
    static float TwistLoad(const RegularizedKelvinlet&) { return 1.0f; }
    static Matrix2 MatrixLoad(const RegularizedKelvinlet& k) { return k.affineMatrix2d_; }
    static P Twist(const RegularizedKelvinlet& k, const P& r, float eps, float tau)
    {
        return k.TwistKernel2d(r, eps, tau);
    }
    static P Scale(const RegularizedKelvinlet& k, const P& r, float eps, float s) { return k.ScaleKernel2d(r, eps, s); }
    static P Pinch(const RegularizedKelvinlet& k, const P& r, float eps, const Matrix2& f)
    {
        return k.PinchKernel2d(r, eps, f);
    }
    static P Affine(const RegularizedKelvinlet& k, const P& r, float eps, const Matrix2& f)
    {
        return k.AffineKernel2d(r, eps, f);
    }
};

// The field of a linear load L (and of the mirrored load at the mirrored centre): integrated over amount with
// Runge-Kutta when asked, else one evaluation per point of the load times amount.
template <typename P, typename Load, typename Kernel>
std::vector<P> LoadDisplacements(const RegularizedKelvinlet& k, const Kernel& kernel, const Load& load,
                                 const Load& mirroredLoad, const P& centre, const P& mirroredCentre, bool mirrored,
                                 float amount, Span<const P> points)
{
    if (k.useRk4Integration_ == 1)
    {
        const auto velocity = [&](const P& p)
        {
            P v = k.EvaluateAtPoint([&](const P& r, float eps) { return kernel(r, eps, load); }, centre, p);
            if (mirrored)
            {
                v = k.EvaluateAtPoint([&](const P& r, float eps) { return kernel(r, eps, mirroredLoad); },
                                      mirroredCentre, p) +
                    v;
            }
            return v;
        };
        return RegularizedKelvinlet::IntegrateRk4(points, amount, velocity);
    }
    const Load scaled = load * amount;
    const Load mirroredScaled = mirroredLoad * amount;
    const auto direct = [&](const P& r, float eps) { return kernel(r, eps, scaled); };
    const auto image = [&](const P& r, float eps) { return kernel(r, eps, mirroredScaled); };
    std::vector<P> result;
    result.reserve(static_cast<std::size_t>(points.size()));
    for (int i = 0; i < points.size(); ++i)
    {
        const P& p = points[i];
        P u = k.EvaluateAtPoint(direct, centre, p);
        if (mirrored)
        {
            u += k.EvaluateAtPoint(image, mirroredCentre, p);
        }
        result.push_back(u);
    }
    return result;
}

} // namespace

RegularizedKelvinlet::RegularizedKelvinlet()
    : affineMatrix_(Matrix3::Zero())
    , twistVector_(0.0f, 0.0f, 1.0f)
    , affineMatrix2d_(Matrix2::Zero())
{
}

void RegularizedKelvinlet::SetPoissonRatio(float nu)
{
    a_ = 0.07957747f;
    b_ = a_ / ((1.0f - nu) * 4.0f);
    c_ = 2.0f / (0.2387324f - 2.0f * b_);
}

// Kernels ------------------------------------------------------------------------------------------------------

namespace
{

float RegularizedDistance(const Vector3& r, float eps)
{
    return std::sqrt(eps * eps + (r.x() * r.x() + r.y() * r.y() + r.z() * r.z()));
}

float RegularizedDistanceSquared(const Vector2& r, float eps)
{
    return eps * eps + (r.x() * r.x() + r.y() * r.y());
}

} // namespace

Matrix3 RegularizedKelvinlet::GrabKernel(const Vector3& r, float eps) const
{
    const float rho = RegularizedDistance(r, eps);
    const float rho3 = rho * rho * rho;
    const float diagonal = (a_ - b_) / rho + a_ * eps * eps / (2.0f * rho3);
    const float outer = b_ / rho3;
    Matrix3 k = Matrix3::Zero();
    k(0, 0) = diagonal;
    k(1, 1) = diagonal;
    k(2, 2) = diagonal;
    for (int j = 0; j < 3; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            k(i, j) += outer * r[i] * r[j];
        }
    }
    return k;
}

Vector3 RegularizedKelvinlet::TwistKernel(const Vector3& r, float eps, const Vector3& q) const
{
    const float rho = RegularizedDistance(r, eps);
    const float rho3 = rho * rho * rho;
    const float rho5 = rho3 * rho * rho;
    const float factor = -a_ * (1.0f / rho3 + 1.5f * eps * eps / rho5);
    const Vector3 qr(q.y() * r.z() - q.z() * r.y(), q.z() * r.x() - q.x() * r.z(), q.x() * r.y() - q.y() * r.x());
    return qr * factor;
}

Vector3 RegularizedKelvinlet::ScaleKernel(const Vector3& r, float eps, float s) const
{
    const float rho = RegularizedDistance(r, eps);
    const float rho3 = rho * rho * rho;
    const float rho5 = rho3 * rho * rho;
    const float factor = -(2.0f * b_ - a_) * (1.0f / rho3 + 1.5f * eps * eps / rho5);
    return r * (factor * s);
}

Vector3 RegularizedKelvinlet::PinchKernel(const Vector3& r, float eps, const Matrix3& f) const
{
    const float rho = RegularizedDistance(r, eps);
    const float rho3 = rho * rho * rho;
    const float rho5 = rho3 * rho * rho;
    const Vector3 fr = f * r;
    const float rfr = r.dot(fr);
    const float first = (2.0f * b_ - a_) / rho3 - 1.5f * a_ * eps * eps / rho5;
    return fr * first - r * (3.0f * b_ / rho5 * rfr);
}

Vector3 RegularizedKelvinlet::AffineKernel(const Vector3& r, float eps, const Matrix3& f) const
{
    const float rho = RegularizedDistance(r, eps);
    const float rho3 = rho * rho * rho;
    const float rho5 = rho3 * rho * rho;
    const Vector3 fr = f * r;
    const Vector3 ftr = f.transpose() * r;
    const float rfr = r.dot(fr);
    const float a = (b_ - a_) / rho3 - 1.5f * a_ * eps * eps / rho5;
    const float b = b_ / rho3;
    const float c = Trace(f) * b - 3.0f * b_ / rho5 * rfr;
    return fr * a + ftr * b + r * c;
}

Matrix2 RegularizedKelvinlet::GrabKernel2d(const Vector2& r, float eps) const
{
    const float rho2 = RegularizedDistanceSquared(r, eps);
    const float rho = std::sqrt(rho2);
    const float diagonal = 2.0f * (b_ - a_) * std::log(rho) + a_ * eps * eps / rho2;
    const float outer = 2.0f * b_ / rho2;
    Matrix2 k = Matrix2::Zero();
    k(0, 0) = diagonal;
    k(1, 1) = diagonal;
    for (int j = 0; j < 2; ++j)
    {
        for (int i = 0; i < 2; ++i)
        {
            k(i, j) += outer * r[i] * r[j];
        }
    }
    return k;
}

Vector2 RegularizedKelvinlet::TwistKernel2d(const Vector2& r, float eps, float tau) const
{
    const float rho2 = RegularizedDistanceSquared(r, eps);
    const float rho4 = rho2 * rho2;
    const float factor = -2.0f * a_ * tau * (1.0f / rho2 + eps * eps / rho4);
    return Vector2(-r.y(), r.x()) * factor;
}

Vector2 RegularizedKelvinlet::ScaleKernel2d(const Vector2& r, float eps, float s) const
{
    const float rho2 = RegularizedDistanceSquared(r, eps);
    const float rho4 = rho2 * rho2;
    const float factor = 2.0f * (a_ - b_) * (1.0f / rho2 + eps * eps / rho4);
    return r * (factor * s);
}

Vector2 RegularizedKelvinlet::PinchKernel2d(const Vector2& r, float eps, const Matrix2& f) const
{
    const float rho2 = RegularizedDistanceSquared(r, eps);
    const float rho4 = rho2 * rho2;
    const Vector2 fr = f * r;
    const float rfr = r.dot(fr);
    const float first = (4.0f * b_ - 2.0f * a_) / rho2 - 2.0f * a_ * eps * eps / rho4;
    return fr * first - r * (4.0f * b_ / rho4 * rfr);
}

Vector2 RegularizedKelvinlet::AffineKernel2d(const Vector2& r, float eps, const Matrix2& f) const
{
    const float rho2 = RegularizedDistanceSquared(r, eps);
    const float rho4 = rho2 * rho2;
    const Vector2 fr = f * r;
    const Vector2 ftr = f.transpose() * r;
    const float rfr = r.dot(fr);
    const float a = 2.0f * (b_ - a_) / rho2 - 2.0f * a_ * eps * eps / rho4;
    const float b = 2.0f * b_ / rho2;
    const float c = Trace(f) * b - 4.0f * b_ / rho4 * rfr;
    // The screen-plane form subtracts the last term where the 3D form adds it.
    return fr * a + ftr * b - r * c;
}

// Displacement passes ------------------------------------------------------------------------------------------

namespace
{

// The largest pinned system: three constraint points in 3D.
constexpr int MaxPinnedUnknowns = 9;

// Solves system * x = rhs for n <= MaxPinnedUnknowns unknowns (system in column-major order) by Householder QR.
// False when the system is (nearly) singular: a diagonal entry of R at or below 1e-5 of the largest one, or a
// solution that is not finite. One dynamic-size solver (with a fixed upper bound, so nothing is allocated) serves
// every system size: fixed-size solvers per size cost far more to compile and give the same numbers.
bool SolvePinnedSystem(int n, const float* system, const float* rhs, float* solution)
{
    using Square = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, 0, MaxPinnedUnknowns, MaxPinnedUnknowns>;
    using Column = Eigen::Matrix<float, Eigen::Dynamic, 1, 0, MaxPinnedUnknowns, 1>;
    const Eigen::HouseholderQR<Square> qr(Eigen::Map<const Square>(system, n, n));
    const Square& factor = qr.matrixQR();
    float smallest = std::abs(factor(0, 0));
    float largest = smallest;
    for (int d = 1; d < n; ++d)
    {
        smallest = std::min(smallest, std::abs(factor(d, d)));
        largest = std::max(largest, std::abs(factor(d, d)));
    }
    if (!(smallest > 1e-5f * largest))
    {
        return false;
    }
    const Column x = qr.solve(Eigen::Map<const Column>(rhs, n));
    if (!x.allFinite())
    {
        return false;
    }
    std::copy(x.data(), x.data() + n, solution);
    return true;
}

// The grab with the strand root held: one force per constraint point (root, centre, and the mirrored centre when
// given) such that the root stays and each centre moves by its target. False, leaving the result empty, when the
// constraint points (nearly) coincide and the system has no meaningful solution.
template <int D, int K>
bool PinnedGrab(const RegularizedKelvinlet& k, const std::array<Point<D>, K>& constraints,
                const std::array<Point<D>, K>& targets, Span<const Point<D>> points, std::vector<Point<D>>& result)
{
    using S = Space<D>;
    constexpr int N = D * K;
    static_assert(N <= MaxPinnedUnknowns, "the pinned solver takes at most three points in 3D");
    const auto grab = [&k](const Point<D>& r, float eps) { return S::GrabMatrix(k, r, eps); };

    std::array<float, N * N> system; // column-major
    std::array<float, N> rhs;
    for (int i = 0; i < K; ++i)
    {
        for (int j = 0; j < K; ++j)
        {
            const Square<D> block = k.EvaluateAtPoint(grab, constraints[std::size_t(j)], constraints[std::size_t(i)]);
            for (int column = 0; column < D; ++column)
            {
                for (int row = 0; row < D; ++row)
                {
                    system[std::size_t(N * (D * j + column) + D * i + row)] = block(row, column);
                }
            }
        }
        for (int row = 0; row < D; ++row)
        {
            rhs[std::size_t(D * i + row)] = targets[std::size_t(i)][row];
        }
    }
    std::array<float, N> solution;
    if (!SolvePinnedSystem(N, system.data(), rhs.data(), solution.data()))
    {
        return false;
    }
    std::array<Point<D>, K> forces;
    for (int j = 0; j < K; ++j)
    {
        for (int row = 0; row < D; ++row)
        {
            forces[std::size_t(j)][row] = solution[std::size_t(D * j + row)];
        }
    }
    result.clear();
    result.reserve(static_cast<std::size_t>(points.size()));
    for (int i = 0; i < points.size(); ++i)
    {
        Point<D> u = Point<D>::Zero();
        for (int j = 0; j < K; ++j)
        {
            u += k.EvaluateAtPoint(grab, constraints[std::size_t(j)], points[i]) * forces[std::size_t(j)];
        }
        result.push_back(u);
    }
    return true;
}

} // namespace

template <int D>
std::vector<Geometry::Matrix<D, 1, float>>
RegularizedKelvinlet::Displace(const Point<D>& centre, const Point<D>& force, float amount, Span<const Point<D>> points,
                               bool isStrand, bool mirrored, const Point<D>& mirroredCentre,
                               const Point<D>& mirroredForce) const
{
    using S = Space<D>;
    std::vector<Point<D>> result;
    if (type_ == KelvinletType::Grab)
    {
        if (isStrand && pinRoot_)
        {
            const Point<D> root = points[0];
            const Point<D> zero = Point<D>::Zero();
            bool solved = false;
            if (mirrored)
            {
                solved = PinnedGrab<D, 3>(*this, {root, centre, mirroredCentre},
                                          {zero, force * (0.5f * strength_), mirroredForce * (0.5f * strength_)},
                                          points, result);
            }
            else
            {
                solved = PinnedGrab<D, 2>(*this, {root, centre}, {zero, force * (0.5f * strength_)}, points, result);
            }
            if (solved)
            {
                return result;
            }
            // The centre lies on the root (or on its own mirror image): no force can hold the root and move the
            // centre, so the grab falls back to the unpinned form with the root ramp.
        }
        const auto grab = [this](const Point<D>& r, float eps) { return S::GrabMatrix(*this, r, eps); };
        const float s = mirrored ? strength_ * c_ * radius_ : strength_;
        const Point<D> f = force * s;
        const Point<D> fm = mirroredForce * s;
        result.clear();
        result.reserve(static_cast<std::size_t>(points.size()));
        for (int i = 0; i < points.size(); ++i)
        {
            const Point<D>& p = points[i];
            Point<D> u = EvaluateAtPoint(grab, centre, p) * f;
            if (mirrored)
            {
                u += EvaluateAtPoint(grab, mirroredCentre, p) * fm;
            }
            result.push_back(u);
        }
    }
    else
    {
        const float scale = strength_ * c_ * radius_ * sign_;
        switch (type_)
        {
        case KelvinletType::Twist:
        {
            const auto load = S::TwistLoad(*this) * scale;
            const auto kernel = [this](const Point<D>& r, float eps, const decltype(load)& q)
            { return S::Twist(*this, r, eps, q); };
            result = LoadDisplacements(*this, kernel, load, -load, centre, mirroredCentre, mirrored, amount, points);
            break;
        }
        case KelvinletType::Scale:
        {
            const float load = scale;
            const auto kernel = [this](const Point<D>& r, float eps, float s) { return S::Scale(*this, r, eps, s); };
            result = LoadDisplacements(*this, kernel, load, load, centre, mirroredCentre, mirrored, amount, points);
            break;
        }
        case KelvinletType::Pinch:
        case KelvinletType::Affine:
        {
            const Square<D> load = S::MatrixLoad(*this) * scale;
            if (type_ == KelvinletType::Pinch)
            {
                const auto kernel = [this](const Point<D>& r, float eps, const Square<D>& f)
                { return S::Pinch(*this, r, eps, f); };
                result = LoadDisplacements(*this, kernel, load, load, centre, mirroredCentre, mirrored, amount, points);
            }
            else
            {
                const auto kernel = [this](const Point<D>& r, float eps, const Square<D>& f)
                { return S::Affine(*this, r, eps, f); };
                result = LoadDisplacements(*this, kernel, load, load, centre, mirroredCentre, mirrored, amount, points);
            }
            break;
        }
        default:
            break;
        }
    }
    if (isStrand && !result.empty())
    {
        ApplyRootRamp(result);
    }
    return result;
}

std::vector<Vector3> RegularizedKelvinlet::GetDisplacements(const Vector3& centre, const Vector3& force, float amount,
                                                            Span<const Vector3> points, bool isStrand) const
{
    HV_KELVINLET_CHECK_TYPE(type_, false, "Unknown Kelvinlet type");
    return Displace<3>(centre, force, amount, points, isStrand, false, centre, force);
}

std::vector<Vector3> RegularizedKelvinlet::GetDisplacementsMirror(const Vector3& centre, const Vector3& force,
                                                                  float amount, Span<const Vector3> points,
                                                                  const Transform& mirror, bool isStrand) const
{
    HV_KELVINLET_CHECK_TYPE(type_, true, "Unknown Kelvinlet type");
    const Vector3 mirroredCentre = mirror.transformPoint(centre);
    const Vector3 mirroredForce = mirror.transformVector(force);
    return Displace<3>(centre, force, amount, points, isStrand, true, mirroredCentre, mirroredForce);
}

std::vector<Vector2> RegularizedKelvinlet::GetDisplacements2d(const Vector2& centre, const Vector2& force, float amount,
                                                              Span<const Vector2> points, bool isStrand) const
{
    HV_KELVINLET_CHECK_TYPE(type_, false, "Unknown Kelvinlet brush type");
    return Displace<2>(centre, force, amount, points, isStrand, false, centre, force);
}

std::vector<Vector2> RegularizedKelvinlet::GetDisplacements2dMirror(const Vector2& centre, const Vector2& force,
                                                                    const Vector2& mirroredCentre,
                                                                    const Vector2& mirroredForce, float amount,
                                                                    Span<const Vector2> points, bool isStrand) const
{
    HV_KELVINLET_CHECK_TYPE(type_, true, "Unknown Kelvinlet brush type");
    return Displace<2>(centre, force, amount, points, isStrand, true, mirroredCentre, mirroredForce);
}

} // namespace Hirsuvel
} // namespace Zantiv
