// Projection kernels: distances between features, bending, volume, strain and finite elements.
#include "Zuvo/solver/BendingVolumeProjections.h"
#include "Zuvo/solver/DistanceProjections.h"
#include "Zuvo/solver/FemProjections.h"
#include "Zuvo/solver/StrainProjections.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ProjectionKernelsTests
{

using namespace Zantiv::Zuvo::PBD;

TEST(DistanceProjections, StiffnessDependsOnTheSide)
{
    Vector3 c0 = Vector3::Constant(9);
    Vector3 c1 = Vector3::Constant(9);
    EXPECT_FALSE(ProjectDistance(Vector3::Zero(), 0, Vector3(2, 0, 0), 0, 1, 1, 1, c0, c1));
    EXPECT_EQ(c0, Vector3::Constant(9));
    EXPECT_TRUE(ProjectDistance(Vector3::Zero(), 1, Vector3::Zero(), 1, 1, 1, 1, c0, c1));
    EXPECT_TRUE(c0.isZero()) << "coincident particles have no direction";
    EXPECT_TRUE(ProjectDistance(Vector3::Zero(), 1, Vector3(0.5f, 0, 0), 1, 1, 0, 1, c0, c1));
    EXPECT_TRUE(c0.isZero()) << "compression stiffness 0: closer is allowed";
    EXPECT_TRUE(ProjectDistance(Vector3::Zero(), 1, Vector3(3, 0, 0), 1, 1, 0, 1, c0, c1));
    EXPECT_TRUE(c0.isApprox(Vector3(1, 0, 0)));
    EXPECT_TRUE(c1.isApprox(Vector3(-1, 0, 0)));

    Vector3 c = Vector3::Zero();
    EXPECT_FALSE(
        ProjectPointEdgeDistance(Vector3(0.5f, 1, 0), 1, Vector3::Zero(), 1, Vector3(1, 0, 0), 1, 1, 1, 1, c, c0, c1))
        << "at the rest distance nothing is done";
    EXPECT_TRUE(
        ProjectPointEdgeDistance(Vector3(0.1f, 0, 0), 1, Vector3::Zero(), 0, Vector3(1, 0, 0), 0, 0, 1, 1, c, c0, c1));
    EXPECT_TRUE(c.isApprox(Vector3(0.4f, 0, 0))) << "towards the midpoint, not the nearest end";
}

TEST(DistanceProjections, TrianglesAndEdgesFindTheirClosestPoints)
{
    Vector3 c;
    Vector3 c0;
    Vector3 c1 = Vector3::Zero();
    Vector3 c2 = Vector3::Zero();
    Vector3 c3 = Vector3::Zero();
    ASSERT_TRUE(ProjectPointTriangleDistance(Vector3(3, -1, 0), 0, Vector3::Zero(), 0, Vector3(1, 0, 0), 1,
                                             Vector3(0, 1, 0), 0, 0, 1, 1, c, c0, c1, c2));
    EXPECT_TRUE(c1.isApprox(Vector3(2, -1, 0))) << "beyond p1: weights (0, 1, 0)";
    ASSERT_TRUE(ProjectPointTriangleDistance(Vector3(1, 1, 0), 1, Vector3::Zero(), 0, Vector3(1, 0, 0), 0,
                                             Vector3(2, 0, 0), 0, 0, 1, 1, c, c0, c1, c2));
    EXPECT_TRUE(c.isApprox(Vector3(0, -1, 0))) << "a collinear triangle answers with its centroid";

    // Antiparallel overlapping edges: the closest points lie in the middle of the overlap (x = 1.5), at 3/4 of the
    // first edge and 3/4 of the second from its start; the corrections follow those weights.
    ASSERT_TRUE(ProjectEdgeEdgeDistance(Vector3(0, 0, 0), 1, Vector3(2, 0, 0), 1, Vector3(3, 1, 0), 1, Vector3(1, 1, 0),
                                        1, 0, 1, 1, c0, c1, c2, c3));
    EXPECT_TRUE(c0.isApprox(Vector3(0, 0.2f, 0)));
    EXPECT_TRUE(c1.isApprox(Vector3(0, 0.6f, 0)));
    EXPECT_TRUE(c2.isApprox(Vector3(0, -0.2f, 0)));
    EXPECT_TRUE(c3.isApprox(Vector3(0, -0.6f, 0)));
}

TEST(BendingProjections, DihedralAndIsometricBending)
{
    const Vector3 p0(0.5f, -1, 0);
    const Vector3 p1(0.5f, 1, 0);
    const Vector3 p2(0, 0, 0);
    const Vector3 p3(1, 0, 0);
    Vector3 c[4];
    EXPECT_FALSE(ProjectDihedralBending(p0, 0, p1, 0, p2, 1, p3, 1, 0, 1, c[0], c[1], c[2], c[3]));
    EXPECT_FALSE(ProjectDihedralBending(p0, 1, p1, 1, p2, 1, p2, 1, 0, 1, c[0], c[1], c[2], c[3]));
    ASSERT_TRUE(ProjectDihedralBending(p0, 1, p1, 1, p2, 1, p3, 1, 0, 1, c[0], c[1], c[2], c[3]));
    EXPECT_LT(c[0].norm(), 1e-5f) << "flat at rest angle 0";
    EXPECT_FALSE(ProjectDihedralBending(p2, 1, p1, 1, p2, 1, p3, 1, 0, 1, c[0], c[1], c[2], c[3]))
        << "a wing without area gives false, not NaN";
    ASSERT_TRUE(ProjectDihedralBending(Vector3(0.5f, -1, 0.5f), 1, p1, 1, p2, 1, p3, 1, 0, 1, c[0], c[1], c[2], c[3]));
    EXPECT_TRUE(c[0].allFinite());
    EXPECT_LT(c[0].z(), 0.0f) << "the raised wing is pushed back down";

    Matrix4 Q;
    ASSERT_TRUE(InitIsometricBending(p0, p1, p2, p3, Q));
    EXPECT_LT(Q.rowwise().sum().cwiseAbs().maxCoeff(), 1e-5f);
    EXPECT_FALSE(ProjectIsometricBending(p0, 1, p1, 1, p2, 1, p3, 1, Q, 1, c[0], c[1], c[2], c[3])) << "planar";
    ASSERT_TRUE(ProjectIsometricBending(Vector3(0.5f, -1, 0.5f), 1, p1, 1, p2, 1, p3, 1, Q, 1, c[0], c[1], c[2], c[3]));
    EXPECT_LT(c[0].z(), 0.0f);
    EXPECT_FALSE(InitIsometricBending(p2, p1, p2, p3, Q)) << "a degenerate wing";
}

TEST(VolumeProjections, TetrahedraKeepTheirVolume)
{
    const Vector3 p[4] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
    Vector3 c[4];
    EXPECT_FALSE(ProjectTetrahedronVolume(p[0], 1, p[1], 1, p[2], 1, p[3], 1, 0, 1, 0, c[0], c[1], c[2], c[3]));
    EXPECT_TRUE(c[0].isZero());
    EXPECT_TRUE(
        ProjectTetrahedronVolume(p[0], 1, p[1], 1, p[2], 1, p[3], 1, 1.0f / 6.0f, 1, 1, c[0], c[1], c[2], c[3]));
    EXPECT_LT(c[3].norm(), 1e-6f);
    ASSERT_TRUE(ProjectTetrahedronVolume(p[0], 0, p[1], 0, p[2], 0, Vector3(0.5f, 0.5f, 0), 1, 0.1f, 1, 1, c[0], c[1],
                                         c[2], c[3]));
    EXPECT_GT(c[3].z(), 0.0f) << "the flat tetrahedron's fourth vertex is pushed out along g3";
}

TEST(StrainProjections, UndeformedElementsStayAndRestShapesLieInTheirPlane)
{
    const Vector3 a(0, 0, 0);
    const Vector3 b(1, 0, 0);
    const Vector3 c(0, 0, 1);
    Matrix2 Q;
    ASSERT_TRUE(InitStrainTriangle(a, b, c, Q)) << "a triangle in the xz plane has a rest shape of its own";
    Vector3 corr[3];
    ASSERT_TRUE(ProjectStrainTriangle(a, 1, b, 1, c, 1, Q, 1, 1, 1, true, true, corr[0], corr[1], corr[2]));
    EXPECT_LT(corr[1].norm(), 1e-5f);
    ASSERT_TRUE(
        ProjectStrainTriangle(a, 1, Vector3(2, 0, 0), 1, c, 1, Q, 1, 1, 1, false, false, corr[0], corr[1], corr[2]));
    EXPECT_LT(corr[1].x(), 0.0f) << "stretched along the edge, pulled back";
    EXPECT_FALSE(ProjectStrainTriangle(a, 1, a, 1, c, 1, Q, 1, 1, 1, false, true, corr[0], corr[1], corr[2]))
        << "a collapsed edge with normalised shear: false, not NaN";
    EXPECT_FALSE(InitStrainTriangle(a, b, Vector3(2, 0, 0), Q));

    const Vector3 d(0, 1, 0);
    Matrix3 M;
    ASSERT_TRUE(InitStrainTetrahedron(a, b, d, c, M));
    Matrix3 untouched = Matrix3::Constant(5);
    EXPECT_FALSE(InitStrainTetrahedron(a, b, d, Vector3(1, 1, 0), untouched));
    EXPECT_EQ(untouched, Matrix3::Constant(5));
    Vector3 tc[4];
    ASSERT_TRUE(ProjectStrainTetrahedron(a, 1, b, 1, d, 1, c, 1, M, Vector3::Ones(), Vector3::Ones(), true, true, tc[0],
                                         tc[1], tc[2], tc[3]));
    EXPECT_LT(tc[3].norm(), 1e-5f);
}

TEST(FemProjections, ElementsAtRestHaveNoEnergy)
{
    const Vector3 a(0, 0, 0);
    const Vector3 b(1, 0, 0);
    const Vector3 c(0, 1, 0);
    float area = -1.0f;
    Eigen::Matrix2f Q;
    ASSERT_TRUE(InitFemTriangle(a, b, c, area, Q));
    EXPECT_FLOAT_EQ(area, 0.5f);
    Vector3 corr[4];
    EXPECT_FALSE(ProjectFemTriangle(a, 1, b, 1, c, 1, area, Q, 1, 1, 1, 0.3f, 0.3f, corr[0], corr[1], corr[2]));
    const Eigen::Matrix3f R = Eigen::AngleAxisf(0.8f, Vector3(1, 1, 0).normalized()).toRotationMatrix();
    EXPECT_FALSE(
        ProjectFemTriangle(R * a, 1, R * b, 1, R * c, 1, area, Q, 1, 1, 1, 0.3f, 0.3f, corr[0], corr[1], corr[2]))
        << "rigid motions are undeformed";
    EXPECT_TRUE(ProjectFemTriangle(a, 1, Vector3(1.5f, 0, 0), 1, c, 1, area, Q, 1, 1, 1, 0.3f, 0.3f, corr[0], corr[1],
                                   corr[2]));
    EXPECT_FALSE(InitFemTriangle(a, b, Vector3(2, 0, 0), area, Q));
    EXPECT_EQ(area, 0.0f);

    const Vector3 d(0, 0, 1);
    float volume = 0.0f;
    Matrix3 M;
    ASSERT_TRUE(InitFemTetrahedron(a, b, c, d, volume, M));
    EXPECT_NEAR(volume, 1.0f / 6.0f, 1e-6f);
    EXPECT_FALSE(
        ProjectFemTetrahedron(a, 1, b, 1, c, 1, d, 1, volume, M, 100, 0.3f, true, corr[0], corr[1], corr[2], corr[3]));
    EXPECT_TRUE(
        ProjectFemTetrahedron(a, 1, b, 1, c, 1, d, 1, volume, M, 0, 0.3f, true, corr[0], corr[1], corr[2], corr[3]));
    for (const float poisson : {-0.01f, 0.5f, 0.49f})
    {
        EXPECT_FALSE(ProjectFemTetrahedron(a, 1, b, 1, c, 1, Vector3(0, 0, 2), 1, volume, M, 100, poisson, true,
                                           corr[0], corr[1], corr[2], corr[3]))
            << poisson;
    }
    EXPECT_TRUE(ProjectFemTetrahedron(a, 1, b, 1, c, 1, Vector3(0, 0, 2), 1, volume, M, 100,
                                      std::nextafter(0.49f, 0.0f), true, corr[0], corr[1], corr[2], corr[3]));
    ASSERT_TRUE(ProjectFemTetrahedron(a, 1, b, 1, c, 1, Vector3(0, 0, -0.5f), 1, volume, M, 100, 0.3f, true, corr[0],
                                      corr[1], corr[2], corr[3]));
    EXPECT_TRUE(corr[3].allFinite());
    EXPECT_GT(corr[3].z(), 0.0f) << "an inverted element is pushed back";
    Vector3 g[4];
    ComputeTetrahedronStressGradient(volume, M, Matrix3::Random(), g);
    EXPECT_LT((g[0] + g[1] + g[2] + g[3]).norm(), 1e-5f);
}

} // namespace ProjectionKernelsTests
