// Shape-matching kernels: rigid motions need no correction, degenerate rest shapes are refused.
#include "Zuvo/solver/ShapeMatchingKernels.h"

#include <gtest/gtest.h>

namespace ShapeMatchingKernelsTests
{

using namespace Zantiv::Zuvo::PBD;

const Vector3 Rest[4] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};

TEST(ShapeMatchingKernels, RigidMotionNeedsNoCorrection)
{
    const float w[4] = {1, 1, 0, 1};
    Vector3 centre;
    Matrix3 inverseRest;
    ASSERT_TRUE(InitShapeMatching(Rest, w, 4, centre, inverseRest));
    EXPECT_TRUE(centre.isApprox(Rest[2], 1e-5f)) << "the immovable particle dominates the centre";

    const Matrix3 Q = Eigen::AngleAxisf(0.9f, Vector3(1, -1, 2).normalized()).toRotationMatrix();
    Vector3 moved[4];
    for (int i = 0; i < 4; ++i)
    {
        moved[i] = Q * Rest[i] + Vector3(3, -2, 1);
    }
    Vector3 corrections[4];
    Matrix3 rotation;
    ASSERT_TRUE(ProjectShapeMatching(Rest, moved, w, 4, centre, inverseRest, 1.0f, false, corrections, &rotation));
    for (const Vector3& correction : corrections)
    {
        EXPECT_LT(correction.norm(), 1e-4f);
    }
    EXPECT_TRUE(rotation.isApprox(Q, 1e-4f));

    Vector3 scaled[4];
    for (int i = 0; i < 4; ++i)
    {
        scaled[i] = 2.0f * Rest[i];
    }
    ProjectShapeMatching(Rest, scaled, w, 4, centre, inverseRest, 1.0f, true, corrections, &rotation);
    EXPECT_TRUE(rotation.isApprox(2.0f * Matrix3::Identity(), 1e-4f));
    EXPECT_LT(corrections[1].norm(), 1e-4f);
    ProjectShapeMatching(Rest, scaled, w, 4, centre, inverseRest, 1.0f, false, corrections, nullptr);
    EXPECT_GT(corrections[1].norm(), 0.5f) << "without stretching the cluster is pulled back";
    ProjectShapeMatching(Rest, scaled, w, 4, centre, inverseRest, 0.0f, false, corrections, nullptr);
    EXPECT_EQ(corrections[1], Vector3::Zero());
}

TEST(ShapeMatchingKernels, DegenerateRestShapesAreRefused)
{
    const Vector3 collinear[3] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)};
    const float w[3] = {1, 1, 1};
    Vector3 centre;
    Matrix3 inverseRest = Matrix3::Zero();
    EXPECT_FALSE(InitShapeMatching(collinear, w, 3, centre, inverseRest));
    EXPECT_EQ(inverseRest, Matrix3::Identity());
    EXPECT_FALSE(InitShapeMatching(collinear, w, 0, centre, inverseRest));
    EXPECT_EQ(centre, Vector3::Zero());
    Vector3 corrections[1];
    EXPECT_FALSE(
        ProjectShapeMatching(collinear, collinear, w, 0, centre, inverseRest, 1.0f, false, corrections, nullptr));
}

} // namespace ShapeMatchingKernelsTests
