// Regularized Kelvinlets: the material constants, the closed-form kernels and their identities, the tri-scale
// extrapolation, the pinned and ramped strand forms, mirroring and the refused load types.
#include "Private/GuideEditing/RegularizedKelvinlet.h"

#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace RegularizedKelvinletTests
{

using Zantiv::Span;
using Zantiv::Hirsuvel::KelvinletType;
using Zantiv::Hirsuvel::RegularizedKelvinlet;
using Vector3 = RegularizedKelvinlet::Vector3;
using Vector2 = RegularizedKelvinlet::Vector2;
using Matrix3 = RegularizedKelvinlet::Matrix3;
using Matrix2 = RegularizedKelvinlet::Matrix2;
using Transform = RegularizedKelvinlet::Transform;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance)
{
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(actual[k], expected[k], tolerance) << "component " << k;
    }
}

void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance)
{
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_NEAR(actual[k], expected[k], tolerance) << "component " << k;
    }
}

bool AllFinite(const std::vector<Vector3>& values)
{
    for (const Vector3& v : values)
    {
        if (!std::isfinite(v.x()) || !std::isfinite(v.y()) || !std::isfinite(v.z()))
        {
            return false;
        }
    }
    return true;
}

// A strand of n points from the origin along +y, one unit apart.
std::vector<Vector3> Strand(int n)
{
    std::vector<Vector3> points;
    for (int i = 0; i < n; ++i)
    {
        points.emplace_back(0.0f, float(i), 0.0f);
    }
    return points;
}

Span<const Vector3> View(const std::vector<Vector3>& points)
{
    return Span<const Vector3>(points.empty() ? nullptr : points.data(), int(points.size()));
}

Span<const Vector2> View(const std::vector<Vector2>& points)
{
    return Span<const Vector2>(points.empty() ? nullptr : points.data(), int(points.size()));
}

Matrix3 Matrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
{
    Matrix3 m;
    m(0, 0) = m00;
    m(0, 1) = m01;
    m(0, 2) = m02;
    m(1, 0) = m10;
    m(1, 1) = m11;
    m(1, 2) = m12;
    m(2, 0) = m20;
    m(2, 1) = m21;
    m(2, 2) = m22;
    return m;
}

TEST(RegularizedKelvinlet, PoissonRatioSetsTheMaterialConstants)
{
    RegularizedKelvinlet defaults;
    RegularizedKelvinlet k;
    k.SetPoissonRatio(0.2f);
    EXPECT_FLOAT_EQ(k.a_, 0.07957747f);
    EXPECT_FLOAT_EQ(k.b_, 0.024867959f);
    EXPECT_FLOAT_EQ(k.c_, 10.582208f);
    EXPECT_EQ(k.a_, defaults.a_);
    EXPECT_EQ(k.b_, defaults.b_);
    EXPECT_NEAR(k.c_, defaults.c_, 1e-5f);

    // b = a / (4 (1 - nu)), c = 2 / (3a - 2b).
    k.SetPoissonRatio(0.5f);
    EXPECT_FLOAT_EQ(k.b_, 0.07957747f / 2.0f);
    EXPECT_FLOAT_EQ(k.c_, 2.0f / (0.2387324f - 0.07957747f));
}

TEST(RegularizedKelvinlet, KernelsAtTheCentre)
{
    const RegularizedKelvinlet k;
    const Vector3 zero3(0.0f, 0.0f, 0.0f);
    const Vector2 zero2(0.0f, 0.0f);
    Matrix3 load = Matrix(1.0f, 2.0f, 0.0f, 2.0f, -1.0f, 0.5f, 0.0f, 0.5f, 3.0f);
    Matrix2 load2;
    load2(0, 0) = 1.0f;
    load2(0, 1) = 2.0f;
    load2(1, 0) = -1.0f;
    load2(1, 1) = 0.5f;
    for (float eps : {0.25f, 1.0f, 3.0f})
    {
        SCOPED_TRACE(eps);
        // The grab kernel at r = 0 is the identity divided by c eps.
        const Matrix3 grab = k.GrabKernel(zero3, eps);
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
            {
                EXPECT_NEAR(grab(i, j), i == j ? 0.0944982f / eps : 0.0f, 1e-6f / eps);
            }
        }
        EXPECT_NEAR(grab(0, 0), 1.0f / (k.c_ * eps), 1e-6f / eps);
        const Matrix2 grab2 = k.GrabKernel2d(zero2, eps);
        const float diagonal = 2.0f * (k.b_ - k.a_) * std::log(eps) + k.a_;
        EXPECT_NEAR(grab2(0, 0), diagonal, 1e-6f);
        EXPECT_NEAR(grab2(1, 1), diagonal, 1e-6f);
        EXPECT_EQ(grab2(0, 1), 0.0f);

        // Every other load leaves the centre where it is.
        ExpectNear(k.TwistKernel(zero3, eps, Vector3(0.3f, -1.0f, 2.0f)), zero3, 0.0f);
        ExpectNear(k.ScaleKernel(zero3, eps, 2.0f), zero3, 0.0f);
        ExpectNear(k.PinchKernel(zero3, eps, load), zero3, 0.0f);
        ExpectNear(k.AffineKernel(zero3, eps, load), zero3, 0.0f);
        ExpectNear(k.TwistKernel2d(zero2, eps, 1.5f), zero2, 0.0f);
        ExpectNear(k.ScaleKernel2d(zero2, eps, 2.0f), zero2, 0.0f);
        ExpectNear(k.PinchKernel2d(zero2, eps, load2), zero2, 0.0f);
        ExpectNear(k.AffineKernel2d(zero2, eps, load2), zero2, 0.0f);
    }
}

TEST(RegularizedKelvinlet, MultiscaleGrabAtTheCentre)
{
    RegularizedKelvinlet k;
    k.radius_ = 0.8f;
    const Vector3 centre(1.0f, 2.0f, 3.0f);
    const auto grab = [&k](const Vector3& r, float eps) { return k.GrabKernel(r, eps); };
    const Matrix3 single = k.EvaluateAtPoint(grab, centre, centre);
    k.useMultiscale_ = true;
    const Matrix3 multi = k.EvaluateAtPoint(grab, centre, centre);
    EXPECT_NEAR(multi(0, 0) / single(0, 0), 1.0000038f, 2e-5f);
    EXPECT_NEAR(multi(2, 2) / single(2, 2), 1.0000038f, 2e-5f);
    EXPECT_NEAR(multi(0, 1), 0.0f, 1e-6f);
}

TEST(RegularizedKelvinlet, AffineKernelCoversPinchScaleAndTwist)
{
    const RegularizedKelvinlet k;
    const Matrix3 symmetricTraceFree = Matrix(1.0f, 0.5f, -0.25f, 0.5f, -2.0f, 0.75f, -0.25f, 0.75f, 1.0f);
    const float s = 1.7f;
    const Matrix3 scaled = Matrix(s, 0.0f, 0.0f, 0.0f, s, 0.0f, 0.0f, 0.0f, s);
    const Vector3 q(0.3f, -0.8f, 0.5f);
    // F r = q x r.
    const Matrix3 skew = Matrix(0.0f, -q.z(), q.y(), q.z(), 0.0f, -q.x(), -q.y(), q.x(), 0.0f);
    for (const Vector3& r : {Vector3(0.5f, 0.2f, -0.4f), Vector3(-2.0f, 1.0f, 0.25f), Vector3(0.0f, 0.0f, 3.0f)})
    {
        for (float eps : {0.5f, 1.5f})
        {
            ExpectNear(k.AffineKernel(r, eps, symmetricTraceFree), k.PinchKernel(r, eps, symmetricTraceFree), 1e-5f);
            ExpectNear(k.AffineKernel(r, eps, scaled), -k.ScaleKernel(r, eps, s), 1e-5f);
            ExpectNear(k.AffineKernel(r, eps, skew), k.TwistKernel(r, eps, q), 1e-5f);
        }
    }
    // A positive scale pushes points away from the centre.
    const Vector3 r(1.0f, 0.0f, 0.0f);
    EXPECT_GT(k.ScaleKernel(r, 1.0f, 1.0f).x(), 0.0f);
    EXPECT_GT(k.ScaleKernel2d(Vector2(1.0f, 0.0f), 1.0f, 1.0f).x(), 0.0f);
}

TEST(RegularizedKelvinlet, PinnedGrabHoldsTheRootAndMovesTheCentreByHalfTheLoad)
{
    RegularizedKelvinlet k;
    k.radius_ = 2.0f;
    k.strength_ = 0.7f;
    const std::vector<Vector3> points = Strand(6);
    const Vector3 force(1.0f, -0.5f, 2.0f);
    const std::vector<Vector3> d = k.GetDisplacements(points[3], force, 99.0f, View(points), true);
    ASSERT_EQ(d.size(), points.size());
    ExpectNear(d[0], Vector3(0.0f, 0.0f, 0.0f), 1e-5f);
    ExpectNear(d[3], force * (0.5f * 0.7f), 1e-4f);

    // The mirrored form with the image far away behaves the same near the strand.
    Transform far = Transform::Identity();
    far(0, 3) = 1000.0f;
    const std::vector<Vector3> m = k.GetDisplacementsMirror(points[3], force, 0.0f, View(points), far, true);
    ExpectNear(m[0], Vector3(0.0f, 0.0f, 0.0f), 1e-5f);
    ExpectNear(m[3], force * (0.5f * 0.7f), 1e-3f);

    // In the screen plane.
    std::vector<Vector2> points2;
    for (const Vector3& p : points)
    {
        points2.emplace_back(p.x(), p.y());
    }
    const Vector2 force2(1.0f, 0.5f);
    const std::vector<Vector2> d2 = k.GetDisplacements2d(points2[3], force2, 0.0f, View(points2), true);
    ExpectNear(d2[0], Vector2(0.0f, 0.0f), 1e-5f);
    ExpectNear(d2[3], force2 * (0.5f * 0.7f), 1e-4f);
    const std::vector<Vector2> m2 =
        k.GetDisplacements2dMirror(points2[3], force2, Vector2(500.0f, 0.0f), force2, 0.0f, View(points2), true);
    ExpectNear(m2[0], Vector2(0.0f, 0.0f), 1e-4f);
}

TEST(RegularizedKelvinlet, SingularPinnedGrabFallsBackWithoutNaN)
{
    RegularizedKelvinlet k;
    const std::vector<Vector3> points = Strand(5);
    const Vector3 force(0.0f, 0.0f, 1.0f);
    // The centre on the root: no force can hold the root and move the centre.
    const std::vector<Vector3> onRoot = k.GetDisplacements(points[0], force, 1.0f, View(points), true);
    ASSERT_EQ(onRoot.size(), points.size());
    EXPECT_TRUE(AllFinite(onRoot));
    ExpectNear(onRoot[0], Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_GT(onRoot[4].z(), 0.0f);
    // The mirrored centre on the centre (the brush point on the mirror plane).
    const std::vector<Vector3> onPlane =
        k.GetDisplacementsMirror(points[2], force, 1.0f, View(points), Transform::Identity(), true);
    EXPECT_TRUE(AllFinite(onPlane));
    ExpectNear(onPlane[0], Vector3(0.0f, 0.0f, 0.0f), 0.0f);
}

TEST(RegularizedKelvinlet, RootRampAndPlainGrabScaling)
{
    RegularizedKelvinlet k;
    k.radius_ = 1.5f;
    k.strength_ = 0.5f;
    const std::vector<Vector3> points = Strand(5);
    const Vector3 centre(0.5f, 2.0f, 0.0f);

    k.type_ = KelvinletType::Twist;
    const std::vector<Vector3> ramped = k.GetDisplacements(centre, Vector3::Zero(), 0.3f, View(points), true);
    const std::vector<Vector3> free = k.GetDisplacements(centre, Vector3::Zero(), 0.3f, View(points), false);
    EXPECT_EQ(ramped[0], Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_NE(free[0], Vector3(0.0f, 0.0f, 0.0f));
    ExpectNear(ramped[4], free[4], 0.0f);
    ExpectNear(ramped[1], free[1] * std::sqrt(0.25f), 1e-7f);

    // Without the pinned root a grab is plain (strength only) and ramped.
    k.type_ = KelvinletType::Grab;
    k.pinRoot_ = false;
    const Vector3 force(0.0f, 0.0f, 2.0f);
    const std::vector<Vector3> grab = k.GetDisplacements(points[4], force, 7.0f, View(points), true);
    EXPECT_EQ(grab[0], Vector3(0.0f, 0.0f, 0.0f));
    ExpectNear(grab[4], force * (0.5f / (k.c_ * k.radius_)), 1e-5f);
    // A one-point strand is its root and stays.
    const std::vector<Vector3> single = Strand(1);
    EXPECT_EQ(k.GetDisplacements(points[0], force, 1.0f, View(single), true)[0], Vector3(0.0f, 0.0f, 0.0f));

    // The mirrored plain grab multiplies by c radius: at the centre, with the image far away, strength * force.
    Transform far = Transform::Identity();
    far(1, 3) = 1.0e4f;
    const std::vector<Vector3> mirrored = k.GetDisplacementsMirror(points[4], force, 0.0f, View(points), far, false);
    const std::vector<Vector3> plain = k.GetDisplacements(points[4], force, 0.0f, View(points), false);
    ExpectNear(mirrored[4], force * 0.5f, 1e-4f);
    EXPECT_NEAR(mirrored[4].z() / plain[4].z(), k.c_ * k.radius_, 1e-3f * k.c_ * k.radius_);
}

TEST(RegularizedKelvinlet, AmountSignAndMirrorOfTheLinearLoads)
{
    const std::vector<Vector3> points = {Vector3(0.5f, 0.25f, -1.0f), Vector3(2.0f, -1.0f, 0.5f)};
    const Vector3 centre(0.0f, 0.0f, 0.0f);
    const Matrix3 pinch = Matrix(1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    for (KelvinletType type : {KelvinletType::Twist, KelvinletType::Scale, KelvinletType::Pinch, KelvinletType::Affine})
    {
        SCOPED_TRACE(int(type));
        RegularizedKelvinlet k;
        k.type_ = type;
        k.SetAffineMatrix(pinch);
        k.twistVector_ = Vector3(0.2f, 0.4f, 1.0f);
        // amount 0: nothing moves.
        for (const Vector3& d : k.GetDisplacements(centre, Vector3::Zero(), 0.0f, View(points), false))
        {
            EXPECT_EQ(d, Vector3(0.0f, 0.0f, 0.0f));
        }
        const std::vector<Vector3> positive = k.GetDisplacements(centre, Vector3::Zero(), 0.4f, View(points), false);
        k.sign_ = -1.0f;
        const std::vector<Vector3> negative = k.GetDisplacements(centre, Vector3::Zero(), 0.4f, View(points), false);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            EXPECT_NE(positive[i], Vector3(0.0f, 0.0f, 0.0f));
            EXPECT_EQ(negative[i], -positive[i]);
        }
        if (type == KelvinletType::Affine)
        {
            continue;
        }
        // The identity mirror cancels a twist and doubles scale and pinch.
        k.sign_ = 1.0f;
        const std::vector<Vector3> mirrored =
            k.GetDisplacementsMirror(centre, Vector3::Zero(), 0.4f, View(points), Transform::Identity(), false);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            ExpectNear(mirrored[i], type == KelvinletType::Twist ? Vector3(0.0f, 0.0f, 0.0f) : positive[i] * 2.0f,
                       1e-6f);
        }
    }
    // A grab ignores amount and sign.
    RegularizedKelvinlet grab;
    grab.sign_ = -1.0f;
    const std::vector<Vector3> a = grab.GetDisplacements(centre, Vector3(1.0f, 0.0f, 0.0f), 0.0f, View(points), false);
    grab.sign_ = 1.0f;
    const std::vector<Vector3> b = grab.GetDisplacements(centre, Vector3(1.0f, 0.0f, 0.0f), 5.0f, View(points), false);
    EXPECT_EQ(a[1], b[1]);
}

TEST(RegularizedKelvinlet, RungeKuttaIntegration)
{
    RegularizedKelvinlet k;
    k.type_ = KelvinletType::Twist;
    k.useRk4Integration_ = 1;
    const std::vector<Vector3> points = {Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 2.0f, 0.5f)};
    const Vector3 centre(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(k.GetDisplacements(centre, Vector3::Zero(), 0.5f, View(std::vector<Vector3>()), false).empty());
    for (const Vector3& d : k.GetDisplacements(centre, Vector3::Zero(), 0.0f, View(points), false))
    {
        EXPECT_EQ(d, Vector3(0.0f, 0.0f, 0.0f));
    }
    // A short step agrees with the single evaluation; the mirrored twist at the centre cancels.
    const std::vector<Vector3> integrated = k.GetDisplacements(centre, Vector3::Zero(), 1e-3f, View(points), false);
    k.useRk4Integration_ = 2; // only exactly 1 integrates
    const std::vector<Vector3> single = k.GetDisplacements(centre, Vector3::Zero(), 1e-3f, View(points), false);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        ExpectNear(integrated[i], single[i], 1e-6f);
    }
    k.useRk4Integration_ = 1;
    for (const Vector3& d :
         k.GetDisplacementsMirror(centre, Vector3::Zero(), 0.5f, View(points), Transform::Identity(), false))
    {
        ExpectNear(d, Vector3(0.0f, 0.0f, 0.0f), 1e-7f);
    }
    // A twist about z turns a point on x towards +y, keeping its distance from the axis nearly.
    k.twistVector_ = Vector3(0.0f, 0.0f, 1.0f);
    k.sign_ = -1.0f;
    const std::vector<Vector3> turned = k.GetDisplacements(centre, Vector3::Zero(), 0.5f, View(points), false);
    EXPECT_NE(turned[0].y(), 0.0f);
}

TEST(RegularizedKelvinlet, RefusedLoadTypes)
{
    HairTestSupport::ReportCapture capture;
    const std::vector<Vector3> points = Strand(3);
    std::vector<Vector2> points2 = {Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f)};
    RegularizedKelvinlet k;
    k.type_ = KelvinletType::Affine;
    const auto expectRefused = [&](const auto& call, const char* message)
    {
        try
        {
            call();
            ADD_FAILURE() << "not refused: " << message;
        }
        catch (const std::logic_error& error)
        {
            EXPECT_STREQ(error.what(), "Assert failed");
            EXPECT_EQ(capture.LastMessage(), message);
        }
    };
    const char* affine = "Kelvinlet mirorring not supported for general affine loads";
    expectRefused(
        [&] { k.GetDisplacementsMirror(Vector3::Zero(), Vector3::Zero(), 1.0f, View(points), Transform(), true); },
        affine);
    expectRefused(
        [&]
        {
            k.GetDisplacements2dMirror(Vector2::Zero(), Vector2::Zero(), Vector2::Zero(), Vector2::Zero(), 1.0f,
                                       View(points2), true);
        },
        affine);
    EXPECT_EQ(k.GetDisplacements(Vector3::Zero(), Vector3::Zero(), 1.0f, View(points), true).size(), points.size());

    k.type_ = static_cast<KelvinletType>(5);
    expectRefused([&] { k.GetDisplacements(Vector3::Zero(), Vector3::Zero(), 1.0f, View(points), true); },
                  "Unknown Kelvinlet type");
    expectRefused(
        [&] { k.GetDisplacementsMirror(Vector3::Zero(), Vector3::Zero(), 1.0f, View(points), Transform(), true); },
        "Unknown Kelvinlet type");
    expectRefused([&] { k.GetDisplacements2d(Vector2::Zero(), Vector2::Zero(), 1.0f, View(points2), true); },
                  "Unknown Kelvinlet brush type");

    // The pinned grab reads the root: an empty strand is an index failure; the other paths give nothing.
    k.type_ = KelvinletType::Grab;
    EXPECT_THROW(k.GetDisplacements(Vector3::Zero(), Vector3::Zero(), 1.0f, View(std::vector<Vector3>()), true),
                 std::out_of_range);
    EXPECT_TRUE(
        k.GetDisplacements(Vector3::Zero(), Vector3::Zero(), 1.0f, View(std::vector<Vector3>()), false).empty());
}

} // namespace RegularizedKelvinletTests
