// The proximity-query stand-in: model building, distances between placed models and colliding triangle pairs.
#include <PQP.h>

#include <gtest/gtest.h>

#include <cmath>

namespace PQPTests
{

struct Identity
{
    PQP_REAL R[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    PQP_REAL T[3] = {0, 0, 0};
};

// The unit square in the x-y plane as two triangles with ids 10 and 11.
void Square(PQP_Model& model)
{
    const PQP_REAL a[3] = {0, 0, 0};
    const PQP_REAL b[3] = {1, 0, 0};
    const PQP_REAL c[3] = {0, 1, 0};
    const PQP_REAL d[3] = {1, 1, 0};
    model.BeginModel();
    model.AddTri(a, b, c, 10);
    model.AddTri(c, b, d, 11);
    EXPECT_EQ(model.EndModel(), PQP_OK);
}

void Triangle(PQP_Model& model, const PQP_REAL a[3], const PQP_REAL b[3], const PQP_REAL c[3])
{
    model.BeginModel(1);
    model.AddTri(a, b, c, 0);
    EXPECT_EQ(model.EndModel(), PQP_OK);
}

TEST(PQP, ModelsAreBuiltInSequence)
{
    PQP_Model model;
    const PQP_REAL p[3] = {0, 0, 0};
    EXPECT_EQ(model.AddTri(p, p, p, 0), PQP_ERR_BUILD_OUT_OF_SEQUENCE);
    model.BeginModel();
    EXPECT_EQ(model.EndModel(), PQP_ERR_BUILD_EMPTY_MODEL);
    PQP_Model other;
    Square(other);
    Identity place;
    PQP_DistanceResult result;
    EXPECT_EQ(PQP_Distance(&result, place.R, place.T, &model, place.R, place.T, &other, 0.01f, 0.0f),
              PQP_ERR_UNPROCESSED_MODEL);
}

TEST(PQP, DistancesOfPointsAndTrianglesFollowThePlacement)
{
    PQP_Model square;
    Square(square);
    Identity place;
    const PQP_REAL point[3] = {0.9f, 0.8f, 0.5f};
    PQP_Model probe;
    Triangle(probe, point, point, point);
    PQP_DistanceResult result;
    ASSERT_EQ(PQP_Distance(&result, place.R, place.T, &square, place.R, place.T, &probe, 0.01f, 0.0f), PQP_OK);
    EXPECT_NEAR(result.Distance(), 0.5f, 1e-5f);
    EXPECT_EQ(result.Id1(), 11);
    EXPECT_NEAR(result.P1()[0], 0.9f, 1e-5f);

    // Moving the probe by T2 moves the distance; P2 stays in the probe's own frame.
    Identity lifted;
    lifted.T[2] = 1.0f;
    PQP_Distance(&result, place.R, place.T, &square, lifted.R, lifted.T, &probe, 0.01f, 0.0f);
    EXPECT_NEAR(result.Distance(), 1.5f, 1e-5f);
    EXPECT_NEAR(result.P2()[2], 0.5f, 1e-5f);

    const PQP_REAL a[3] = {2, 0.5f, -1};
    const PQP_REAL b[3] = {2, 0.5f, 1};
    const PQP_REAL c[3] = {3, 0.5f, 0};
    PQP_Model upright;
    Triangle(upright, a, b, c);
    PQP_Distance(&result, place.R, place.T, &square, place.R, place.T, &upright, 0.01f, 0.0f);
    EXPECT_NEAR(result.Distance(), 1.0f, 1e-5f) << "edge to edge";
}

TEST(PQP, CollideReportsIntersectingTrianglePairs)
{
    PQP_Model square;
    Square(square);
    Identity place;
    const PQP_REAL a[3] = {0.2f, 0.2f, -1};
    const PQP_REAL b[3] = {0.2f, 0.2f, 1};
    const PQP_REAL c[3] = {0.9f, 0.9f, 0};
    PQP_Model piercing;
    Triangle(piercing, a, b, c);
    PQP_CollideResult result;
    ASSERT_EQ(PQP_Collide(&result, place.R, place.T, &square, place.R, place.T, &piercing), PQP_OK);
    EXPECT_EQ(result.NumPairs(), 2);
    PQP_Collide(&result, place.R, place.T, &square, place.R, place.T, &piercing, PQP_FIRST_CONTACT);
    EXPECT_EQ(result.NumPairs(), 1);
    Identity away;
    away.T[2] = 5.0f;
    PQP_Collide(&result, place.R, place.T, &square, away.R, away.T, &piercing);
    EXPECT_FALSE(result.Colliding());
}

} // namespace PQPTests
