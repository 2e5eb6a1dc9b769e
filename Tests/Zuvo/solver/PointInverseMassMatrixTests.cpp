// The point inverse-mass matrix of a rigid body.
#include "Zuvo/solver/PointInverseMassMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace PointInverseMassMatrixTests
{

using namespace Zantiv::Zuvo::PBD;

Matrix3 Compute(const Vector3& connector, float inverseMass, const Vector3& centre, const Matrix3& inertia)
{
    Matrix3 K = Matrix3::Constant(42.0f);
    ComputePointInverseMassMatrix(connector, inverseMass, centre, inertia, K);
    return K;
}

TEST(PointInverseMassMatrix, KnownBodies)
{
    const Vector3 centre(1.0f, 2.0f, 3.0f);
    const Matrix3 someInertia = (Matrix3() << 2, 0.5f, 0.1f, 0.5f, 3, 0.2f, 0.1f, 0.2f, 4).finished();
    struct Case
    {
        const char* name;
        Vector3 connector;
        float inverseMass;
        Matrix3 inertia;
        Matrix3 expected;
    };
    const Case cases[] = {
        {"static body", centre + Vector3(1, 1, 1), 0.0f, someInertia, Matrix3::Zero()},
        {"negative zero mass", centre + Vector3(1, 1, 1), -0.0f, someInertia, Matrix3::Zero()},
        {"connector at the centre", centre, 0.5f, someInertia, 0.5f * Matrix3::Identity()},
        {"no inertia", centre + Vector3(1, 2, 3), 2.0f, Matrix3::Zero(), 2.0f * Matrix3::Identity()},
        {"offset along x", centre + Vector3(1, 0, 0), 1.0f, 2.0f * Matrix3::Identity(), Vector3(1, 3, 3).asDiagonal()},
    };
    for (const Case& c : cases)
    {
        const Matrix3 K = Compute(c.connector, c.inverseMass, centre, c.inertia);
        EXPECT_LE((K - c.expected).cwiseAbs().maxCoeff(), 1e-6f) << c.name << "\n" << K;
    }
}

TEST(PointInverseMassMatrix, MatchesTheMatrixFormAndReadsOnlyTheUpperTriangle)
{
    const Vector3 centre(0.5f, -1.0f, 2.0f);
    const Vector3 connector(1.5f, 0.25f, 1.0f);
    const Matrix3 upper = (Matrix3() << 2, 0.5f, 0.1f, 0, 3, 0.2f, 0, 0, 4).finished();
    Matrix3 symmetric = upper;
    symmetric.triangularView<Eigen::StrictlyLower>() = upper.transpose().triangularView<Eigen::StrictlyLower>();
    const Vector3 r = connector - centre;
    Matrix3 cross;
    cross << 0, -r.z(), r.y(), r.z(), 0, -r.x(), -r.y(), r.x(), 0;
    const Matrix3 expected = 0.7f * Matrix3::Identity() - cross * symmetric * cross;

    const Matrix3 K = Compute(connector, 0.7f, centre, upper);
    EXPECT_TRUE(K.isApprox(expected, 1e-5f));
    EXPECT_TRUE(K.isApprox(K.transpose(), 0.0f));
    EXPECT_TRUE(Compute(connector, 0.7f, centre, symmetric).isApprox(K, 1e-6f));

    const Matrix3 staticBody = Compute(connector, 0.0f, centre, symmetric);
    EXPECT_EQ(staticBody + K, K) << "a static body adds nothing to a contact's K";
}

TEST(PointInverseMassMatrix, NaNMassIsNotStatic)
{
    const Matrix3 K =
        Compute(Vector3(1, 0, 0), std::numeric_limits<float>::quiet_NaN(), Vector3::Zero(), Matrix3::Identity());
    EXPECT_TRUE(std::isnan(K(0, 0)) && std::isnan(K(1, 1)) && std::isnan(K(2, 2)));
}

} // namespace PointInverseMassMatrixTests
