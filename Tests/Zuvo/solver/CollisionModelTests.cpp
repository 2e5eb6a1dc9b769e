// The three mesh collision models answer alike: nearest faces of the tree and PQP models, swept tests of the PQP
// and Embree models.
#include "Zuvo/solver/PolygonMeshCollisionModel.h"
#include "Zuvo/solver/PolygonMeshCollisionModelEmbree.h"
#include "Zuvo/solver/PolygonMeshCollisionModelPQP.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

namespace CollisionModelTests
{

using namespace Zantiv::Zuvo;
using PBD::Vector3;

// A bumpy 6 x 6 grid of squares in the x-y plane.
struct Terrain
{
    Terrain()
    {
        for (int y = 0; y <= 6; ++y)
        {
            for (int x = 0; x <= 6; ++x)
            {
                vertices.emplace_back(float(x), float(y), 0.3f * std::sin(float(x * y)));
            }
        }
        for (std::uint32_t y = 0; y < 6; ++y)
        {
            for (std::uint32_t x = 0; x < 6; ++x)
            {
                const std::uint32_t i = y * 7 + x;
                faces.insert(faces.end(), {i, i + 1, i + 7, i + 7, i + 1, i + 8});
            }
        }
    }
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> faces;
};

TEST(CollisionModels, PqpFindsTheSameNearestPointsAsTheTree)
{
    const Terrain terrain;
    PolygonMeshCollisionModelZantiv tree;
    PolygonMeshCollisionModelPQP pqp;
    ASSERT_TRUE(tree.Build(terrain.vertices, terrain.faces));
    ASSERT_TRUE(pqp.Build(terrain.vertices, terrain.faces));
    std::mt19937 random(2);
    std::uniform_real_distribution<float> coordinate(-1.0f, 7.0f);
    for (int query = 0; query < 200; ++query)
    {
        const Vector3 point(coordinate(random), coordinate(random), coordinate(random) - 3.0f);
        const CollisionModelResult fromTree = tree.Distance(point, 0.1f);
        const CollisionModelResult fromPqp = pqp.Distance(point, 0.1f);
        ASSERT_GE(fromTree.faceIndex, 0);
        ASSERT_GE(fromPqp.faceIndex, 0);
        EXPECT_NEAR(fromPqp.distance, fromTree.distance, 0.01f * fromTree.distance + 1e-3f);
    }
    EXPECT_THROW(tree.Intersect(Vector3::Zero(), Vector3::Ones(), 0.1f), std::runtime_error);
    EXPECT_FALSE(pqp.Build(terrain.vertices, {0, 1}));
    EXPECT_EQ(pqp.Distance(Vector3::Zero(), 0.1f).faceIndex, -1) << "no model after a refused build";
}

TEST(CollisionModels, SweptTestsOfPqpAndEmbreeAgree)
{
    const Terrain terrain;
    PolygonMeshCollisionModelPQP pqp;
    PolygonMeshCollisionModelEmbree embree;
    ASSERT_TRUE(pqp.Build(terrain.vertices, terrain.faces));
    ASSERT_TRUE(embree.Build(terrain.vertices, terrain.faces));
    std::mt19937 random(9);
    std::uniform_real_distribution<float> coordinate(0.2f, 5.8f);
    int hits = 0;
    for (int query = 0; query < 100; ++query)
    {
        const Vector3 start(coordinate(random), coordinate(random), 1.0f);
        const Vector3 end = start + Vector3(0.05f, 0.02f, query % 2 == 0 ? -2.0f : -0.5f);
        const CollisionModelResult fromPqp = pqp.Intersect(start, end, 0.01f);
        const CollisionModelResult fromEmbree = embree.Intersect(start, end, 0.0f);
        EXPECT_EQ(fromPqp.hit, fromEmbree.hit) << query;
        if (fromEmbree.hit)
        {
            ++hits;
            EXPECT_GE(fromEmbree.faceIndex, 0);
            EXPECT_LT(fromEmbree.normal.z(), 0.0f) << "the negated normal faces along the ray";
            EXPECT_NEAR(fromEmbree.barycentric.sum(), 1.0f, 1e-5f);
        }
    }
    EXPECT_GT(hits, 30);
    EXPECT_LT(hits, 70);

    // A segment ending short of the surface does not hit it, and reports how far the surface lies beyond its end.
    const CollisionModelResult shortOfIt = embree.Intersect(Vector3(3.5f, 3.5f, 2.0f), Vector3(3.5f, 3.5f, 1.5f), 0.1f);
    EXPECT_FALSE(shortOfIt.hit);
    EXPECT_GT(shortOfIt.distance, 0.5f);
}

} // namespace CollisionModelTests
