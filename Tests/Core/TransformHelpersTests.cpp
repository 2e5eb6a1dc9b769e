/*
 * Checks the transform inverse, the 4x4 matrix inverse, the rotation about z and the collecting of
 * true indices against results known by hand or by round trip. The inversion tests build their
 * input from one rigid frame or a simple matrix, invert it, and multiply back or compare single
 * elements. Failure is tested as well: a singular input must return false and leave an all-zero
 * result.
 */
#include "Core/TransformHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Zantiv
{
namespace TransformHelpersTests
{

namespace
{

using Geometry::Matrix;
using Geometry::Vector3;
using Transform = Matrix<3, 4, float>;

// A tolerance of 0 demands equal values; a NaN on either side fails at any tolerance.
void ExpectNear(const Transform& a, const Transform& b, float tolerance = 1e-5f)
{
    for (int k = 0; k < 12; ++k)
    {
        EXPECT_NEAR(a[k], b[k], tolerance) << k;
    }
}

// Combines two rotations about different axes, so no axis of the frame stays aligned with the
// world and a mixed-up row or column shows.
Transform RigidFrame()
{
    const Transform rotation = Geometry::MakeRotationAboutZ(0.7f);
    Transform tilt = Transform::Identity();
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    tilt.setColumn(1, Vector3(0.0f, c, s));
    tilt.setColumn(2, Vector3(0.0f, -s, c));
    Transform frame = rotation * tilt;
    // Set after the product, so the translation is exactly these numbers and not a rotated offset.
    frame.setColumn(3, Vector3(3.0f, -2.0f, 5.0f));
    return frame;
}

TEST(TransformHelpers, InvertsRigidTransformsBothWays)
{
    const Transform frame = RigidFrame();
    for (const bool full : {false, true})
    {
        Transform inverse, back;
        EXPECT_TRUE(Plugins::InvertTransform(inverse, frame, full));
        EXPECT_TRUE(Plugins::InvertTransform(back, inverse, full));
        ExpectNear(back, frame);
        ExpectNear(inverse * frame, Transform::Identity());
        const Vector3 p(1.0f, 2.0f, 3.0f);
        const Vector3 q = inverse.transformPoint(frame.transformPoint(p));
        EXPECT_NEAR(q[0], 1.0f, 1e-5f);
        EXPECT_NEAR(q[1], 2.0f, 1e-5f);
        EXPECT_NEAR(q[2], 3.0f, 1e-5f);
    }
    // out may be the input itself.
    Transform inPlace = frame;
    EXPECT_TRUE(Plugins::InvertTransform(inPlace, inPlace, true));
    Transform expected;
    Plugins::InvertTransform(expected, frame, true);
    ExpectNear(inPlace, expected, 0.0f);
}

TEST(TransformHelpers, ScaledTransformsTakeTheGeneralPath)
{
    Transform scaled = RigidFrame();
    // Doubling one axis keeps the columns perpendicular but breaks unit length, so a plain
    // transpose no longer inverts the rotation part.
    scaled.setColumn(0, scaled.column(0) * 2.0f);
    Transform inverse;
    EXPECT_TRUE(Plugins::InvertTransform(inverse, scaled, true));
    ExpectNear(inverse * scaled, Transform::Identity());
    // The first row of the inverse rotation part is the scaled axis divided by its squared length.
    EXPECT_NEAR(inverse.transformVector(scaled.column(0))[0], 1.0f, 1e-5f);

    Transform plainScale = Transform::Identity();
    plainScale(0, 0) = 2.0f;
    EXPECT_TRUE(Plugins::InvertTransform(inverse, plainScale, true));
    EXPECT_FLOAT_EQ(inverse(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(inverse(1, 1), 1.0f);

    // Without full, the rigid rule is used even for a scaled transform.
    EXPECT_TRUE(Plugins::InvertTransform(inverse, plainScale, false));
    // Transposing diag(2, 1, 1) gives it back unchanged, hence 2 here where the general path gave
    // 0.5.
    EXPECT_FLOAT_EQ(inverse(0, 0), 2.0f);
}

TEST(TransformHelpers, SingularTransformsAreReported)
{
    Transform flat = Transform::Identity();
    flat.setColumn(2, Vector3(0.0f, 0.0f, 0.0f));
    flat.setColumn(3, Vector3(1.0f, 2.0f, 3.0f));
    // Starts as identity so that the zero check below proves the failed call wrote the output,
    // translation included.
    Transform inverse = Transform::Identity();
    EXPECT_FALSE(Plugins::InvertTransform(inverse, flat, true));
    ExpectNear(inverse, Transform::Zero(), 0.0f);

    // The second row is twice the first, so the determinant is zero.
    float singular[16] = {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float out[16];
    EXPECT_FALSE(Plugins::InvertMatrix4(out, singular));
    for (const float value : out)
    {
        EXPECT_EQ(value, 0.0f);
    }
    // The offsets sit in elements 12 to 14. Inverting x' = 2x + 1 gives x = 0.5x' - 0.5, hence
    // -0.5 in element 12. Input and output are the same array.
    float scale[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 1, 1, 1};
    EXPECT_TRUE(Plugins::InvertMatrix4(scale, scale));
    EXPECT_FLOAT_EQ(scale[0], 0.5f);
    EXPECT_FLOAT_EQ(scale[5], 0.25f);
    EXPECT_FLOAT_EQ(scale[10], 0.125f);
    EXPECT_FLOAT_EQ(scale[12], -0.5f);
    EXPECT_FLOAT_EQ(scale[15], 1.0f);
}

TEST(TransformHelpers, RotationAboutZ)
{
    const Transform rotation = Geometry::MakeRotationAboutZ(1.57079632679f);
    const Vector3 turned = rotation.transformPoint(Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(turned[0], 0.0f, 1e-6f);
    EXPECT_NEAR(turned[1], 1.0f, 1e-6f);
    EXPECT_EQ(turned[2], 0.0f);
    EXPECT_EQ(rotation.column(2), Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(rotation.column(3), Vector3(0.0f, 0.0f, 0.0f));
}

TEST(TransformHelpers, TrueIndices)
{
    // The 7 already present must survive: indices are appended, and the result tells whether this
    // call found a true entry, not whether out is non-empty.
    std::vector<int> out{7};
    EXPECT_FALSE(GetTrueIndices({false, false}, out));
    EXPECT_EQ(out, std::vector<int>{7});
    EXPECT_FALSE(GetTrueIndices({}, out));
    EXPECT_TRUE(GetTrueIndices({true, false, false, true, true}, out));
    EXPECT_EQ(out, (std::vector<int>{7, 0, 3, 4}));
}

} // namespace

} // namespace TransformHelpersTests
} // namespace Zantiv
