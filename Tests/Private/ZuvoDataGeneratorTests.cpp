#include "Private/ZuvoDataGenerator.h"

#include "Private/ParallelFor.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

namespace ZuvoDataGeneratorTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::MakeBoxGeometry;
using HairTestSupport::ReportCapture;
using Method = ZuvoDataGenerator::GenerationMethod;
using Mesh = ZuvoDataGenerator::WorldSpacePolygonMesh;

namespace
{
Mesh Box(const Vector3& low, const Vector3& high, const StrandTransform& transform = StrandTransform::Identity())
{
    Mesh mesh;
    mesh.mesh = MakeBoxGeometry(low, high);
    mesh.transform = transform;
    return mesh;
}

ZuvoDataGenerator MakeGenerator(std::vector<Mesh> meshes)
{
    ZuvoDataGenerator generator;
    generator.SetMeshes(std::move(meshes));
    return generator;
}

std::vector<float> Values(ZuvoDataGenerator& generator, const std::vector<Vector3>& points, Method method)
{
    return generator.Evaluate(Zantiv::Span<const Vector3>(points.data(), int(points.size())), int(method));
}

/// Boxes A from 0 to 2 and B from 1 to 3 on every axis.
ZuvoDataGenerator OverlappingBoxes()
{
    return MakeGenerator({Box(Vector3(0, 0, 0), Vector3(2, 2, 2)), Box(Vector3(1, 1, 1), Vector3(3, 3, 3))});
}

} // namespace

TEST(ZuvoDataGenerator, InsideTestsOfOverlappingMeshes)
{
    ZuvoDataGenerator generator = OverlappingBoxes();
    EXPECT_EQ(generator.GetObjectCount(), 2);
    // In both, in A only, in B only, in neither.
    const std::vector<Vector3> points{Vector3(1.5f, 1.5f, 1.5f), Vector3(0.5f, 0.5f, 0.5f), Vector3(2.5f, 2.5f, 2.5f),
                                      Vector3(5, 5, 5)};
    EXPECT_EQ(Values(generator, points, Method::IsInsideEach), (std::vector<float>{1, 1, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(Values(generator, points, Method::IsInsideAny), (std::vector<float>{1, 1, 1, 0}));
    EXPECT_EQ(Values(generator, points, Method::IsInsideDistanceAndNormal).size(), 20u);
}

TEST(ZuvoDataGenerator, DistanceAndNormalOfTheNearestFaceAlongY)
{
    ZuvoDataGenerator generator =
        MakeGenerator({Box(Vector3(0, 0, 0), Vector3(1, 1, 1)), Box(Vector3(2, 0, 0), Vector3(3, 1, 1))});
    const struct
    {
        Vector3 point;
        std::vector<float> expected;
    } cases[] = {
        // Outside both, above the top of the second: its face, not inside.
        {Vector3(2.5f, 1.5f, 0.5f), {0, 0.5f, 0, 1, 0}},
        // Inside the first, nearest to its bottom.
        {Vector3(0.5f, 0.25f, 0.5f), {1, 0.25f, 0, -1, 0}},
        // Over no face at all: distance 0 and the normal +Z.
        {Vector3(9, 9, 9), {0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases)
    {
        const std::vector<float> values = Values(generator, {c.point}, Method::IsInsideDistanceAndNormal);
        ASSERT_EQ(values.size(), 5u);
        for (std::size_t k = 0; k < 5; ++k)
        {
            EXPECT_NEAR(values[k], c.expected[k], 1e-5f) << c.point[0] << " value " << k;
        }
    }
}

TEST(ZuvoDataGenerator, PlacedMeshesAnswerInWorldSpace)
{
    // A unit box stretched to twice its height and moved along x.
    StrandTransform placement = StrandTransform::Identity();
    placement(1, 1) = 2.0f;
    placement(0, 3) = 10.0f;
    ZuvoDataGenerator generator = MakeGenerator({Box(Vector3(0, 0, 0), Vector3(1, 1, 1), placement)});
    EXPECT_EQ(Values(generator, {Vector3(10.5f, 1.5f, 0.5f), Vector3(0.5f, 0.5f, 0.5f)}, Method::IsInsideAny),
              (std::vector<float>{1, 0}));
    // 1 above the top in world units (0.5 in the box's own space); the top still faces up.
    const std::vector<float> above = Values(generator, {Vector3(10.5f, 3, 0.5f)}, Method::IsInsideDistanceAndNormal);
    EXPECT_NEAR(above[1], 1.0f, 1e-5f);
    EXPECT_NEAR(above[3], 1.0f, 1e-5f);

    // A box turned a quarter about z: its face up in its own space (+y) faces -x in the world.
    StrandTransform turned = StrandTransform::Identity();
    turned(0, 0) = 0.0f;
    turned(1, 0) = 1.0f;
    turned(0, 1) = -1.0f;
    turned(1, 1) = 0.0f;
    generator.SetMeshes({Box(Vector3(-1, -1, -1), Vector3(1, 1, 1), turned)});
    const std::vector<float> beside = Values(generator, {Vector3(-1.5f, 0.5f, 0)}, Method::IsInsideDistanceAndNormal);
    EXPECT_EQ(beside[0], 0.0f);
    EXPECT_NEAR(beside[1], 0.5f, 1e-5f);
    HairTestSupport::ExpectNear(Vector3(beside[2], beside[3], beside[4]), Vector3(-1, 0, 0));
}

TEST(ZuvoDataGenerator, EdgeCasesAndBadMethods)
{
    ZuvoDataGenerator generator = OverlappingBoxes();
    for (const Method method : {Method::IsInsideAny, Method::IsInsideDistanceAndNormal, Method::IsInsideEach})
    {
        EXPECT_TRUE(Values(generator, {}, method).empty());
    }

    ZuvoDataGenerator empty;
    const std::vector<Vector3> point{Vector3(0, 0, 0)};
    EXPECT_EQ(Values(empty, point, Method::IsInsideAny), (std::vector<float>{0}));
    EXPECT_EQ(Values(empty, point, Method::IsInsideDistanceAndNormal), (std::vector<float>{0, 0, 0, 0, 1}));
    EXPECT_TRUE(Values(empty, point, Method::IsInsideEach).empty());

    for (const int method : {3, -1})
    {
        ReportCapture capture;
        try
        {
            generator.Evaluate(Zantiv::Span<const Vector3>(point.data(), 1), method);
            FAIL() << "method " << method << " was taken";
        }
        catch (const std::logic_error& error)
        {
            EXPECT_STREQ(error.what(), "Assert failed");
        }
        EXPECT_EQ(capture.Failures(), 1u);
    }
}

TEST(ZuvoDataGenerator, ParallelAndSerialRunsAgree)
{
    ZuvoDataGenerator generator = OverlappingBoxes();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-0.5f, 3.5f);
    std::vector<Vector3> points(3000);
    for (Vector3& p : points)
    {
        p = Vector3(coordinate(random), coordinate(random), coordinate(random));
    }
    for (const Method method : {Method::IsInsideAny, Method::IsInsideDistanceAndNormal, Method::IsInsideEach})
    {
        ParallelLoopsEnabled = false;
        const std::vector<float> serial = Values(generator, points, method);
        ParallelLoopsEnabled = true;
        EXPECT_EQ(Values(generator, points, method), serial) << int(method);
    }
}

} // namespace ZuvoDataGeneratorTests
