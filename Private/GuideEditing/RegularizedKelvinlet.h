// RegularizedKelvinlet: the displacement of points under one elastic load applied at a brush centre, from the
// closed-form fields of an infinite, homogeneous, isotropic, linear-elastic medium whose load is smoothed over a
// regularization radius. The elastic brushes and the guide control points set the load type, its parameters and
// a few switches, ask for the displacements of one strand's points (or any point set) in 3D or in the screen plane,
// with or without a mirrored twin of the load, and add them to the points themselves.
//
// A plain value record: users set the members directly before an evaluation; the evaluations never change it, so
// several threads may evaluate one record as long as nobody changes its members meanwhile.
#pragma once

#include "Geometry/Native/Matrix.h"
#include "NativeTools/Span.h"

#include <cstdint>
#include <vector>

namespace Zantiv
{
namespace Hirsuvel
{

// The load types (the evaluations switch on these numbers; a value outside 0..4 is refused).
enum class KelvinletType : std::int32_t
{
    Grab = 0,   // point force: the force argument
    Twist = 1,  // twisting about twistVector_ (3D) or in the screen plane (2D)
    Scale = 2,  // uniform scaling
    Pinch = 3,  // symmetric (pinching) matrix load
    Affine = 4, // general affine matrix load (not mirrored)
};

class RegularizedKelvinlet
{
public:
    using Vector3 = Geometry::Matrix<3, 1, float>;
    using Vector2 = Geometry::Matrix<2, 1, float>;
    using Matrix3 = Geometry::Matrix<3, 3, float>;
    using Matrix2 = Geometry::Matrix<2, 2, float>;
    using Transform = Geometry::Matrix<3, 4, float>;

    RegularizedKelvinlet();

    // a = 1/(4 pi), b = a / ((1 - nu) * 4), c = 2 / (3a - 2b), in single precision. No range check: the settings
    // that feed it are limited to -1 .. 0.5.
    void SetPoissonRatio(float nu);
    void SetAffineMatrix(const Matrix3& m) { affineMatrix_ = m; }
    void SetAffineMatrix2d(const Matrix2& m) { affineMatrix2d_ = m; }

    // One displacement per point, in point order. centre is where the load acts; force is read by Grab only;
    // amount is the magnitude of the other loads (ignored by Grab); isStrand says that points are one strand, root
    // first: a Grab then keeps the root pinned (pinRoot_), every other load gets the square-root root ramp.
    // A type outside 0..4 is reported ("Unknown Kelvinlet type", 2D "Unknown Kelvinlet brush type") and raised as
    // std::logic_error "Assert failed"; so is Affine in the mirrored forms ("Kelvinlet mirorring not supported for
    // general affine loads"). The pinned grab reads the first point: an empty list raises std::out_of_range.
    std::vector<Vector3> GetDisplacements(const Vector3& centre, const Vector3& force, float amount,
                                          Span<const Vector3> points, bool isStrand) const;
    // The load plus its image through mirror (three axis columns, then the translation): the mirrored centre is
    // the centre transformed as a point, the mirrored grab force the force transformed as a direction; a twist is
    // mirrored as the negated load, scale and pinch as the same load.
    std::vector<Vector3> GetDisplacementsMirror(const Vector3& centre, const Vector3& force, float amount,
                                                Span<const Vector3> points, const Transform& mirror,
                                                bool isStrand) const;
    std::vector<Vector2> GetDisplacements2d(const Vector2& centre, const Vector2& force, float amount,
                                            Span<const Vector2> points, bool isStrand) const;
    // The screen-space mirror: the caller gives the mirrored centre and force.
    std::vector<Vector2> GetDisplacements2dMirror(const Vector2& centre, const Vector2& force,
                                                  const Vector2& mirroredCentre, const Vector2& mirroredForce,
                                                  float amount, Span<const Vector2> points, bool isStrand) const;

    // The point kernels at offset r (point minus centre) for the radius eps. None allocates or checks: eps must
    // be above 0 or r non-zero.
    Matrix3 GrabKernel(const Vector3& r, float eps) const;
    Vector3 TwistKernel(const Vector3& r, float eps, const Vector3& q) const;
    Vector3 ScaleKernel(const Vector3& r, float eps, float s) const;
    Vector3 PinchKernel(const Vector3& r, float eps, const Matrix3& f) const;
    Vector3 AffineKernel(const Vector3& r, float eps, const Matrix3& f) const;
    Matrix2 GrabKernel2d(const Vector2& r, float eps) const;
    Vector2 TwistKernel2d(const Vector2& r, float eps, float tau) const;
    Vector2 ScaleKernel2d(const Vector2& r, float eps, float s) const;
    Vector2 PinchKernel2d(const Vector2& r, float eps, const Matrix2& f) const;
    Vector2 AffineKernel2d(const Vector2& r, float eps, const Matrix2& f) const;

    // The tri-scale extrapolation of one kernel (a callable (r, eps) -> vector or matrix): the kernel at eps,
    // 1.1 eps and 1.21 eps combined as ((u1 - 1.8264462 u2) + 0.8264462 u3) * 44.23275.
    template <typename Kernel, typename Offset>
    auto EvaluateMultiscale(const Kernel& kernel, const Offset& r) const
    {
        const float eps = radius_;
        auto u1 = kernel(r, eps);
        const auto u2 = kernel(r, eps * 1.1f);
        const auto u3 = kernel(r, eps * 1.21f);
        u1 -= u2 * 1.8264462f;
        u1 += u3 * 0.8264462f;
        u1 *= 44.23275f;
        return u1;
    }

    // The kernel at point - centre, at radius_ or through the tri-scale extrapolation when useMultiscale_.
    template <typename Kernel, typename Point>
    auto EvaluateAtPoint(const Kernel& kernel, const Point& centre, const Point& point) const
    {
        const Point r = point - centre;
        return useMultiscale_ ? EvaluateMultiscale(kernel, r) : kernel(r, radius_);
    }

    // Fourth-order Runge-Kutta over a time span h of the velocity field (a callable point -> velocity): one
    // displacement per point, the points themselves unchanged.
    template <typename Point, typename Field>
    static std::vector<Point> IntegrateRk4(Span<const Point> points, float h, const Field& velocity)
    {
        std::vector<Point> result;
        result.reserve(static_cast<std::size_t>(points.size()));
        for (int i = 0; i < points.size(); ++i)
        {
            const Point& p = points[i];
            const Point d1 = velocity(p) * h;
            const Point d2 = velocity(p + d1 * 0.5f) * h;
            const Point d3 = velocity(p + d2 * 0.5f) * h;
            const Point d4 = velocity(p + d3) * h;
            result.push_back((d1 + d2 * 2.0f + d3 * 2.0f + d4) / 6.0f);
        }
        return result;
    }

    // Members, set directly by the users ---------------------------------------------------------------------

    Matrix3 affineMatrix_;               // Pinch and Affine load in 3D (all zero)
    Vector3 twistVector_;                // Twist load in 3D: the axis, its length scaling the twist ((0, 0, 1))
    Matrix2 affineMatrix2d_;             // Pinch and Affine load in the screen plane (all zero)
    float sign_ = 1.0f;                  // +1 or -1, multiplies every load but Grab
    float a_ = 0.07957747f;              // material constant a = 1/(4 pi)
    float b_ = 0.024867959f;             // b = a / (4 (1 - nu))
    float c_ = 10.582208f;               // normalisation c = 2 / (3a - 2b)
    float radius_ = 1.0f;                // regularization radius, in the units of the points
    float strength_ = 1.0f;              // strength factor of the load
    std::int32_t useRk4Integration_ = 0; // exactly 1 integrates the loads other than Grab
    bool useMultiscale_ = false;         // every kernel goes through the tri-scale extrapolation
    bool pinRoot_ = true;                // strand mode: a Grab keeps the root fixed
    KelvinletType type_ = KelvinletType::Grab;

private:
    template <int D>
    std::vector<Geometry::Matrix<D, 1, float>>
    Displace(const Geometry::Matrix<D, 1, float>& centre, const Geometry::Matrix<D, 1, float>& force, float amount,
             Span<const Geometry::Matrix<D, 1, float>> points, bool isStrand, bool mirrored,
             const Geometry::Matrix<D, 1, float>& mirroredCentre,
             const Geometry::Matrix<D, 1, float>& mirroredForce) const;
};

} // namespace Hirsuvel
} // namespace Zantiv
