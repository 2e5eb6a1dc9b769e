/*
 * Pins the numeric behavior of the small matrix, vector and frame types: storage order, fallbacks
 * for lengths that cannot be normalized, the order of frame products, and the axes and inverses of
 * frames. Expected values are worked by hand or reached by a second route, such as applying two
 * frames one after the other. Exact equality is kept for results that should carry no extra
 * rounding, and other results get a tolerance. Tests that read a check count create their
 * CheckRecorder before the calls it has to observe.
 */
#include "Geometry/Native/Matrix.h"

#include "Tests/Support/CheckRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace MatrixTests
{

using namespace Zantiv::Geometry;
using Zantiv::Testing::CheckRecorder;

namespace
{

void ExpectVector(const Vector3& actual, float x, float y, float z, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x(), x, tolerance);
    EXPECT_NEAR(actual.y(), y, tolerance);
    EXPECT_NEAR(actual.z(), z, tolerance);
}

Transform Frame(float value0)
{
    // A scaling, shearing, translating frame whose axes stay independent (dominant diagonal).
    Transform frame;
    for (int k = 0; k < 12; ++k)
    {
        // Column-major order puts k = 9 to 11 in column 3, so the translation is filled here too.
        // The sine keeps entries within -1 and 1, and the same value0 gives the same frame.
        frame[k] = std::sin(value0 * 3.1f + static_cast<float>(k) * 1.7f);
    }
    for (int k = 0; k < 3; ++k)
    {
        // Lifts the diagonal into the range 1.5 to 3.5; the translation column is not touched.
        frame(k, k) += 2.5f;
    }
    return frame;
}

} // namespace

TEST(NearEqual, StrictBoundsAndNaN)
{
    EXPECT_TRUE(Zantiv::NearEqual(1.0f, 1.0f + 5e-7f));
    // A difference of exactly 1e-6 is already too large for the default tolerance, in either
    // direction.
    EXPECT_FALSE(Zantiv::NearEqual(0.0, 1e-6));
    EXPECT_FALSE(Zantiv::NearEqual(0.0, -1e-6));
    EXPECT_TRUE(Zantiv::NearEqual(0.0, 0.5, 0.6));
    // Comparisons with NaN are false, so NaN must come out as not near.
    EXPECT_FALSE(Zantiv::NearEqual(std::nanf(""), 0.0f));
}

TEST(Matrix, StorageIsColumnMajor)
{
    // The arguments fill one column after another: 1 and 2 form column 0, so (1, 0) is 2 and (0,
    // 1) is 3. In the transpose, (2, 1) reads the old (1, 2), which is 6.
    Matrix<2, 3, float> m(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
    EXPECT_EQ(m(0, 0), 1.0f);
    EXPECT_EQ(m(1, 0), 2.0f);
    EXPECT_EQ(m(0, 1), 3.0f);
    EXPECT_EQ(m(1, 2), 6.0f);
    const Matrix<3, 2, float> t = m.transpose();
    EXPECT_EQ(t(2, 1), 6.0f);
    EXPECT_EQ(t(1, 0), 3.0f);
}

TEST(Matrix, AffineFrameDefaultsToIdentity)
{
    const Transform frame;
    EXPECT_EQ(frame, Transform::Identity());
    ExpectVector(frame.column(3), 0, 0, 0);
    ExpectVector(frame.transformPoint(Vector3(1, 2, 3)), 1, 2, 3);
}

TEST(Matrix, NormalizeFallbacks)
{
    struct Case
    {
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {Vector3(0, 0, 0), Vector3(1, 0, 0)},
        {Vector3(3, 0, 4), Vector3(0.6f, 0, 0.8f)},
        {Vector3(1e30f, 1e30f, 0), Vector3(1, 0, 0)}, // the float sum overflows to infinity
        {Vector3(0, -2, 0), Vector3(0, -1, 0)},
    };
    for (const Case& c : cases)
    {
        // The in-place call and the one that returns a copy must agree, including on the fallback
        // to the x axis.
        Vector3 v = c.input;
        v.Normalize();
        ExpectVector(v, c.expected.x(), c.expected.y(), c.expected.z());
        ExpectVector(c.input.Normalized(), c.expected.x(), c.expected.y(), c.expected.z());
    }

    // NaN is not replaced by the x axis fallback; it spreads to all three components, so bad input
    // stays visible.
    Vector3 nan(std::nanf(""), 1, 0);
    nan.Normalize();
    EXPECT_TRUE(std::isnan(nan.x()) && std::isnan(nan.y()) && std::isnan(nan.z()));
}

TEST(Matrix, SetLengthFallbacks)
{
    Vector3 zero(0, 0, 0);
    // A zero vector has no direction to keep, so it takes the x axis scaled to the requested
    // length.
    zero.SetLength(2);
    ExpectVector(zero, 2, 0, 0);
    Vector3 v(0, 3, 4);
    v.SetLength(10);
    ExpectVector(v, 0, 6, 8, 1e-5f);
}

TEST(Matrix, LengthTakesTheRootInDoublePrecision)
{
    const Vector3 v(1, 1, 1);
    // The squared length 3 is exact in float, which leaves only the root and its narrowing to
    // round and permits an exact comparison.
    EXPECT_EQ(v.length(), static_cast<float>(std::sqrt(3.0)));
}

TEST(Matrix, FrameProductWithIdentityAndTranslations)
{
    CheckRecorder checks;
    const Transform frame = Frame(0.5f);
    EXPECT_EQ(frame * Transform::Identity(), frame);
    EXPECT_EQ(Transform::Identity() * frame, frame);

    Transform a;
    a.setColumn(3, Vector3(1, 2, 3));
    Transform b;
    b.setColumn(3, Vector3(-4, 0.5f, 2));
    // Pure translations add up: 1 - 4 = -3, 2 + 0.5 = 2.5 and 3 + 2 = 5.
    ExpectVector((a * b).column(3), -3, 2.5f, 5);
    EXPECT_EQ(checks.Count(), 0u);
}

TEST(Matrix, FrameProductAppliesRightFirst)
{
    const Transform left = Frame(0.25f);
    const Transform right = Frame(-1.5f);
    const Vector3 p(0.3f, -2.0f, 1.25f);
    const Vector3 composed = (left * right).transformPoint(p);
    const Vector3 chained = left.transformPoint(right.transformPoint(p));
    ExpectVector(composed, chained.x(), chained.y(), chained.z(), 1e-4f);
    const Vector3 direction = (left * right).transformVector(p);
    const Vector3 chainedDirection = left.transformVector(right.transformVector(p));
    ExpectVector(direction, chainedDirection.x(), chainedDirection.y(), chainedDirection.z(), 1e-4f);
}

TEST(Matrix, LookAt)
{
    CheckRecorder checks;
    struct Case
    {
        Vector3 direction;
        Vector3 up;
        Vector3 xAxis;
        Vector3 yAxis;
    };
    const Case cases[] = {
        {Vector3(0, 0, 1), Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)}, // parallel: the 0.001 rule
        {Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)}, // parallel off the z axis
    };
    const Vector3 position(4, 5, 6);
    for (const Case& c : cases)
    {
        const Transform frame = Transform::LookAt(position, c.direction, c.up);
        ExpectVector(frame.column(0), c.xAxis.x(), c.xAxis.y(), c.xAxis.z());
        ExpectVector(frame.column(1), c.yAxis.x(), c.yAxis.y(), c.yAxis.z());
        // Column 2 holds the direction itself and column 3 the position. In the first case x is up
        // cross direction, (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
        ExpectVector(frame.column(2), c.direction.x(), c.direction.y(), c.direction.z());
        ExpectVector(frame.column(3), 4, 5, 6);
    }
    // The x axis has a negative zero here, which the tolerance comparison above cannot tell from a
    // positive one.
    EXPECT_TRUE(std::signbit(Transform::LookAt(position, Vector3(1, 0, 0), Vector3(1, 0, 0))(0, 0)));
    EXPECT_EQ(checks.Count(), 0u);

    // An arbitrary direction: unit orthogonal right-handed axes.
    const Vector3 d = Vector3(0.3f, -0.5f, 0.8f).Normalized();
    const Transform frame = Transform::LookAt(position, d, Vector3(0, 1, 0));
    EXPECT_NEAR(frame.column(0).length(), 1.0f, 1e-6f);
    EXPECT_NEAR(frame.column(1).length(), 1.0f, 1e-6f);
    EXPECT_NEAR(frame.column(0).dot(d), 0.0f, 1e-6f);
    // The triple product is 1 for a right-handed unit frame and would be -1 for a mirrored one.
    EXPECT_NEAR(frame.column(0).cross(frame.column(1)).dot(d), 1.0f, 1e-6f);
}

TEST(Matrix, LookAtRefusesADirectionThatIsNotUnit)
{
    CheckRecorder checks;
    const Transform frame = Transform::LookAt(Vector3(1, 2, 3), Vector3(0, 0, 2), Vector3(0, 1, 0));
    // A refusal gives the plain identity, so the requested position is dropped as well.
    EXPECT_EQ(frame, Transform::Identity());
    EXPECT_EQ(checks.Count(), 1u);
    // Condition and message are compared as whole strings, so a change in the wording or spacing
    // of the check shows up here.
    EXPECT_EQ(checks.LastCondition(), "Zantiv::NearEqual( directionLegnthSquared, T( 1 ), T( 1e-4 ) )");
    EXPECT_EQ(checks.LastMessage(), "Vector [0, 0, 2] has length squared 4, which is not close enough to 1");
}

TEST(Matrix, InvertTransform)
{
    // A rigid frame inverts by transposition.
    const Transform rigid = Transform::LookAt(Vector3(1, -2, 3), Vector3(0.6f, 0, 0.8f), Vector3(0, 1, 0));
    Transform inverse;
    InvertTransform(inverse, rigid, true);
    const Vector3 p(0.5f, 7, -3);
    const Vector3 back = inverse.transformPoint(rigid.transformPoint(p));
    ExpectVector(back, p.x(), p.y(), p.z(), 1e-5f);

    // A scaling, shearing frame needs the general inverse.
    Transform general = Frame(0.75f);
    // The destination still holds the rigid inverse, so every entry has to be overwritten.
    InvertTransform(inverse, general, true);
    const Vector3 back2 = inverse.transformPoint(general.transformPoint(p));
    ExpectVector(back2, p.x(), p.y(), p.z(), 1e-3f);

    // Inverting in place gives the same bits as inverting into another frame, rigid or general.
    for (const Transform& frame : {rigid, general})
    {
        Transform separate;
        InvertTransform(separate, frame, true);
        Transform inPlace = frame;
        // Source and destination are the same object, so an entry must not be overwritten while it
        // is still needed as input.
        InvertTransform(inPlace, inPlace, true);
        // Comparing bytes also catches a zero whose sign differs, which float equality would
        // accept.
        EXPECT_EQ(std::memcmp(inPlace.data(), separate.data(), sizeof(Transform)), 0);
    }

    // A singular frame gives zeros.
    Transform flat;
    // The default frame is the identity, so clearing one axis makes the determinant zero. The
    // translation of (1, 1, 1) must not survive into the result.
    flat.setColumn(2, Vector3(0, 0, 0));
    flat.setColumn(3, Vector3(1, 1, 1));
    InvertTransform(inverse, flat, true);
    EXPECT_EQ(inverse, Transform::Zero());
}

} // namespace MatrixTests
