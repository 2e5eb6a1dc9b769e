#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include "Private/Mesh/InternalHairGrounder.h"
#include "Private/Mesh/PointDistanceMesh.h"
#include "Private/ParallelFor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace InternalHairGrounderTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ReadStrand;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;

/// Strands given in object space on a hair with surface dependency and strand transforms.
void FillGroundable(TestHair& hair, const std::vector<std::vector<Vector3>>& strands)
{
    hair.SetHasSurfaceDependency(true);
    hair.SetHasStrandToObjectTransforms(true);
    HairTestSupport::FillHair(hair, strands, CoordinateSpace_Object);
}

std::vector<std::vector<Vector3>> ReadAll(const TestHair& hair, int space)
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < hair.GetStrandCount(); ++s)
    {
        strands.push_back(ReadStrand(hair, s, space));
    }
    return strands;
}

std::vector<MeshSurfacePosition> Positions(const TestHair& hair)
{
    std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(hair.GetStrandCount()));
    EXPECT_TRUE(hair.GetSurfaceDependencies(0, hair.GetStrandCount(), positions.data()));
    return positions;
}

/// The surface point a position stands for.
Vector3 SurfacePoint(const IPolygonMeshSA& mesh, const MeshSurfacePosition& position)
{
    int corners[3];
    mesh.GetTriangleVertexIndices(position.faceIndex, 1, corners);
    Vector3 point(0, 0, 0);
    for (int k = 0; k < 3; ++k)
    {
        Vector3 p;
        mesh.GetVertices(corners[k], 1, &p);
        point += p * position.barycentricCoordinate[k];
    }
    return point;
}

void ExpectSame(const std::vector<std::vector<Vector3>>& a, const std::vector<std::vector<Vector3>>& b, float tolerance)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t s = 0; s < a.size(); ++s)
    {
        ASSERT_EQ(a[s].size(), b[s].size());
        for (std::size_t p = 0; p < a[s].size(); ++p)
        {
            HairTestSupport::ExpectNear(a[s][p], b[s][p], tolerance);
        }
    }
}

const std::vector<std::vector<Vector3>> PlaneStrands = {
    {{-0.3f, 0.0f, 0.2f}, {-0.3f, 1.0f, 0.2f}, {-0.2f, 2.0f, 0.2f}}, // root on the plane
    {{0.4f, 0.5f, -0.6f}, {0.4f, 1.5f, -0.6f}},                      // root above the plane
    {{1.6f, -0.4f, 0.1f}, {1.6f, 0.6f, 0.1f}},                       // root beside the plane's edge x = 1
    {{0.7f, 0.0f, 0.7f}, {0.7f, 1.0f, 0.7f}, {0.7f, 2.0f, 0.7f}},
};

TEST(InternalHairGrounder, RootsGetTheirFootPointsAndNoVertexMoves)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 4, 4);
    TestHair hair;
    FillGroundable(hair, PlaneStrands);
    const auto before = ReadAll(hair, CoordinateSpace_Object);

    InternalHairGrounder::UpdateSurfaceDependencies(hair, &mesh, InternalHairGrounder::Parameters{});

    const std::vector<MeshSurfacePosition> positions = Positions(hair);
    const std::vector<Vector3> feet = {{-0.3f, 0, 0.2f}, {0.4f, 0, -0.6f}, {1.0f, 0, 0.1f}, {0.7f, 0, 0.7f}};
    for (std::size_t s = 0; s < positions.size(); ++s)
    {
        SCOPED_TRACE(s);
        ASSERT_GE(positions[s].faceIndex, 0);
        const Vector3& b = positions[s].barycentricCoordinate;
        EXPECT_NEAR(b[0] + b[1] + b[2], 1.0f, 1e-5f);
        HairTestSupport::ExpectNear(SurfacePoint(mesh, positions[s]), feet[s], 2e-3f);
    }
    ExpectSame(ReadAll(hair, CoordinateSpace_Object), before, 1e-5f);
}

TEST(InternalHairGrounder, MovingRootsPutsThemOnTheSurface)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 4, 4);
    TestHair hair;
    FillGroundable(hair, PlaneStrands);
    const auto before = ReadAll(hair, CoordinateSpace_Object);

    InternalHairGrounder::Parameters params;
    params.moveRootsToSurface = true;
    InternalHairGrounder::UpdateSurfaceDependencies(hair, &mesh, params);

    const auto after = ReadAll(hair, CoordinateSpace_Object);
    const std::vector<MeshSurfacePosition> positions = Positions(hair);
    for (std::size_t s = 0; s < after.size(); ++s)
    {
        SCOPED_TRACE(s);
        HairTestSupport::ExpectNear(after[s][0], SurfacePoint(mesh, positions[s]), 1e-5f);
        EXPECT_NEAR(after[s][0][1], 0.0f, 1e-5f);
        for (std::size_t p = 1; p < after[s].size(); ++p)
        {
            HairTestSupport::ExpectNear(after[s][p], before[s][p], 1e-5f);
        }
    }
}

TEST(InternalHairGrounder, RangeAndBitsChooseTheStrands)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 4, 4);
    TestHair hair;
    FillGroundable(hair, PlaneStrands);
    const MeshSurfacePosition old = {3, Vector3(0.2f, 0.3f, 0.5f)};
    const std::vector<MeshSurfacePosition> preset(4, old);
    ASSERT_TRUE(hair.SetSurfaceDependencies(0, 4, preset.data()));

    InternalHairGrounder::Parameters params;
    params.firstStrandIndex = 1;
    params.moveRootsToSurface = true;
    params.applyToRoot = {true, false, true, false}; // strands 1 and 3; strand 2 keeps its position
    InternalHairGrounder::UpdateSurfaceDependencies(hair, &mesh, params);

    const std::vector<MeshSurfacePosition> positions = Positions(hair);
    EXPECT_EQ(positions[0].faceIndex, old.faceIndex); // before the range
    EXPECT_EQ(positions[2].faceIndex, old.faceIndex);
    EXPECT_EQ(positions[2].barycentricCoordinate, old.barycentricCoordinate);
    HairTestSupport::ExpectNear(SurfacePoint(mesh, positions[1]), Vector3(0.4f, 0, -0.6f), 2e-3f);
    HairTestSupport::ExpectNear(SurfacePoint(mesh, positions[3]), Vector3(0.7f, 0, 0.7f), 2e-3f);
    // Only the grounded strand's root was pulled down; strand 2's root is where it was.
    EXPECT_NEAR(ReadStrand(hair, 1, CoordinateSpace_Object)[0][1], 0.0f, 1e-5f);
    HairTestSupport::ExpectNear(ReadStrand(hair, 2, CoordinateSpace_Object)[1], PlaneStrands[2][1], 1e-5f);
}

TEST(InternalHairGrounder, RefusedCallsLeaveTheHairUnchanged)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 2, 2);
    TestHair hair;
    FillGroundable(hair, PlaneStrands);
    const auto before = ReadAll(hair, CoordinateSpace_Object);
    const std::vector<MeshSurfacePosition> positionsBefore = Positions(hair);
    ReportCapture capture;

    const auto expectError =
        [&](const IPolygonMeshSA* withMesh, const InternalHairGrounder::Parameters& params, const std::string& text)
    {
        try
        {
            InternalHairGrounder::UpdateSurfaceDependencies(hair, withMesh, params);
            ADD_FAILURE() << "no error for " << text;
        }
        catch (const std::logic_error& error)
        {
            EXPECT_EQ(std::string(error.what()), text);
        }
    };
    InternalHairGrounder::Parameters badBits;
    badBits.applyToRoot = {true, true};
    expectError(&mesh, badBits, "params.applyToRoot.empty() || int( params.applyToRoot.size() ) == strandCount");
    const InMemoryPolygonMeshSA empty;
    expectError(&empty, InternalHairGrounder::Parameters{}, "faceCount > 0u");

    // Past the last strand nothing happens, not even the check of the bits.
    badBits.firstStrandIndex = 4;
    InternalHairGrounder::UpdateSurfaceDependencies(hair, &mesh, badBits);
    InternalHairGrounder::UpdateSurfaceDependencies(hair, nullptr, InternalHairGrounder::Parameters{});

    ExpectSame(ReadAll(hair, CoordinateSpace_Object), before, 0.0f);
    const std::vector<MeshSurfacePosition> positionsAfter = Positions(hair);
    for (std::size_t s = 0; s < positionsAfter.size(); ++s)
    {
        EXPECT_EQ(positionsAfter[s].faceIndex, positionsBefore[s].faceIndex);
    }
}

TEST(InternalHairGrounder, RootsWithoutATriangleKeepTheirPositionAndStayFinite)
{
    // Every triangle of this mesh is a line: no closest triangle can be found.
    InMemoryPolygonMeshSA line;
    ASSERT_TRUE(line.Set({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {3}, {0, 1, 2}));
    const InMemoryPolygonMeshSA plane = HairTestSupport::MakePlaneMesh(2.0f, 2.0f, 2, 2);
    std::vector<std::vector<Vector3>> strands = PlaneStrands;
    strands[3][0] = Vector3(std::nanf(""), 0.0f, 0.0f); // a root that is not a number

    for (const IPolygonMeshSA* mesh :
         {static_cast<const IPolygonMeshSA*>(&line), static_cast<const IPolygonMeshSA*>(&plane)})
    {
        TestHair hair;
        FillGroundable(hair, strands);
        const MeshSurfacePosition old = {2, Vector3(0.25f, 0.25f, 0.5f)};
        const std::vector<MeshSurfacePosition> preset(4, old);
        ASSERT_TRUE(hair.SetSurfaceDependencies(0, 4, preset.data()));

        InternalHairGrounder::Parameters params;
        params.moveRootsToSurface = true;
        InternalHairGrounder::UpdateSurfaceDependencies(hair, mesh, params);

        const std::vector<MeshSurfacePosition> positions = Positions(hair);
        const int ungrounded = mesh == &line ? 4 : 1;
        for (int s = 4 - ungrounded; s < 4; ++s)
        {
            EXPECT_EQ(positions[std::size_t(s)].faceIndex, old.faceIndex);
            EXPECT_EQ(positions[std::size_t(s)].barycentricCoordinate, old.barycentricCoordinate);
        }
        for (const MeshSurfacePosition& position : positions)
        {
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_TRUE(std::isfinite(position.barycentricCoordinate[k]));
            }
        }
        // Only the NaN root's own strand may hold a NaN; every other vertex stays finite.
        const auto after = ReadAll(hair, CoordinateSpace_Object);
        for (std::size_t s = 0; s < 3; ++s)
        {
            for (const Vector3& p : after[s])
            {
                EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
            }
        }
        if (mesh == &line)
        {
            ExpectSame({after[0], after[1], after[2]}, {strands[0], strands[1], strands[2]}, 1e-5f);
        }
    }
}

TEST(InternalHairGrounder, SerialAndParallelRunsAgree)
{
    const InMemoryPolygonMeshSA sphere = HairTestSupport::MakeSphereMesh(1.0f, 12, 24);
    std::mt19937 engine(6);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 300; ++s)
    {
        Vector3 direction(normal(engine), normal(engine), normal(engine));
        direction.Normalize();
        strands.push_back({direction * 1.05f, direction * 1.5f, direction * 2.0f});
    }

    const auto run = [&](bool parallel)
    {
        ParallelLoopsEnabled = parallel;
        TestHair hair;
        FillGroundable(hair, strands);
        InternalHairGrounder::Parameters params;
        params.firstStrandIndex = 20;
        params.moveRootsToSurface = true;
        InternalHairGrounder::UpdateSurfaceDependencies(hair, &sphere, params);
        ParallelLoopsEnabled = true;
        return std::make_pair(Positions(hair), ReadAll(hair, CoordinateSpace_Strand));
    };
    const auto serial = run(false);
    const auto parallel = run(true);
    ASSERT_EQ(serial.first.size(), parallel.first.size());
    for (std::size_t s = 0; s < serial.first.size(); ++s)
    {
        EXPECT_EQ(serial.first[s].faceIndex, parallel.first[s].faceIndex);
        EXPECT_EQ(serial.first[s].barycentricCoordinate, parallel.first[s].barycentricCoordinate);
    }
    ExpectSame(serial.second, parallel.second, 0.0f);
}

TEST(InternalHairGrounder, StrandSpacePointsChangedInPlaceMatchAnObjectSpaceRoundTrip)
{
    // A hair stored in strand space is regrounded where its points lie; the points must be exactly those of
    // reading every vertex in object space before and writing it back in object space after.
    const InMemoryPolygonMeshSA sphere = HairTestSupport::MakeSphereMesh(1.0f, 12, 24);
    std::mt19937 engine(9);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 200; ++s)
    {
        Vector3 direction(normal(engine), normal(engine), normal(engine));
        direction.Normalize();
        const Vector3 side(normal(engine) * 0.05f, normal(engine) * 0.05f, normal(engine) * 0.05f);
        // Point counts from 2 to 18, so that strands are converted both in groups of points and point by point.
        const int count = 2 + s % 17;
        std::vector<Vector3> strand{direction * 1.02f + side};
        for (int p = 1; p < count; ++p)
        {
            const float along = float(p) / float(count - 1);
            strand.push_back(direction * (1.02f + 0.9f * along) + side * (along * along));
        }
        strands.push_back(strand);
    }
    for (int firstStrand : {0, 30})
    {
        SCOPED_TRACE(firstStrand);
        const auto make = [&](TestHair& hair)
        {
            FillGroundable(hair, strands);
            // Transforms from positions that are not the strands' own, so that regrounding changes them.
            std::vector<MeshSurfacePosition> preset(strands.size(), MeshSurfacePosition{5, Vector3(0.2f, 0.3f, 0.5f)});
            ASSERT_TRUE(hair.SetSurfaceDependencies(0, int(preset.size()), preset.data()));
            hair.UpdateStrandTransformationsFromDistributionMesh(&sphere, 0, -1, true, false);
            hair.SetCoordinateSpace(CoordinateSpace_Strand);
        };
        InternalHairGrounder::Parameters params;
        params.firstStrandIndex = firstStrand;

        TestHair inPlace;
        make(inPlace);
        InternalHairGrounder::UpdateSurfaceDependencies(inPlace, &sphere, params);

        TestHair roundTrip;
        make(roundTrip);
        // The vertices of the regrounded strands.
        int firstVertex = 0;
        ASSERT_TRUE(roundTrip.GetStrandFirstVertexIndices(firstStrand, 1, &firstVertex));
        const int vertexCount = roundTrip.GetVertexCount() - firstVertex;
        std::vector<Vector3> saved(static_cast<std::size_t>(vertexCount));
        ASSERT_TRUE(roundTrip.GetVertices(firstVertex, vertexCount, saved.data(), CoordinateSpace_Object));
        InternalHairGrounder::UpdateSurfaceDependencies(roundTrip, &sphere, params);
        ASSERT_TRUE(roundTrip.SetVertices(firstVertex, vertexCount, saved.data(), CoordinateSpace_Object));

        ASSERT_EQ(inPlace.GetCoordinateSpace(), CoordinateSpace_Strand);
        ExpectSame(ReadAll(inPlace, CoordinateSpace_Strand), ReadAll(roundTrip, CoordinateSpace_Strand), 0.0f);
        const std::vector<MeshSurfacePosition> a = Positions(inPlace);
        const std::vector<MeshSurfacePosition> b = Positions(roundTrip);
        for (std::size_t s = 0; s < a.size(); ++s)
        {
            EXPECT_EQ(a[s].faceIndex, b[s].faceIndex);
            EXPECT_EQ(a[s].barycentricCoordinate, b[s].barycentricCoordinate);
        }
    }
}

TEST(InternalHairGrounder, RootsFoundBeforehandGroundAsTheSearchWould)
{
    // Some roots are looked up by the caller (one of them on a mesh that has no triangle for it), the rest by the
    // grounding itself: positions, points and moved roots must match a grounding that searches every root.
    const InMemoryPolygonMeshSA sphere = HairTestSupport::MakeSphereMesh(1.0f, 12, 24);
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 60; ++s)
    {
        const float angle = 0.1f * float(s);
        const Vector3 direction(std::cos(angle), 0.3f, std::sin(angle));
        strands.push_back({direction * 1.1f, direction * 1.6f});
    }
    strands[7][0] = Vector3(std::nanf(""), 0.0f, 0.0f);
    const auto make = [&](TestHair& hair)
    {
        FillGroundable(hair, strands);
        hair.SetCoordinateSpace(CoordinateSpace_Strand);
    };
    TestHair searched;
    make(searched);
    InternalHairGrounder::Parameters params;
    params.moveRootsToSurface = true;
    params.firstStrandIndex = 5; // the given arrays still hold one entry per strand of the hair
    InternalHairGrounder::UpdateSurfaceDependencies(searched, &sphere, params);

    TestHair given;
    make(given);
    const PointDistanceMesh distanceMesh(sphere, Zantiv::Geometry::Transform::Identity());
    std::vector<MeshSurfacePosition> positions(strands.size());
    std::vector<std::uint8_t> states(strands.size(), InternalHairGrounder::RootState_NotFound);
    for (std::size_t s = 0; s < strands.size(); s += 2)
    {
        Vector3 root;
        ASSERT_TRUE(given.GetStrandPoints(int(s), 0, 1, &root, CoordinateSpace_Object));
        states[s] = InternalHairGrounder::FindRootPosition(distanceMesh, root, positions[s]);
    }
    EXPECT_EQ(states[6], InternalHairGrounder::RootState_Grounded);
    params.distanceMesh = &distanceMesh;
    params.rootPositions = Zantiv::MakeSpan(positions);
    params.rootStates = Zantiv::MakeSpan(states);
    InternalHairGrounder::UpdateSurfaceDependencies(given, &sphere, params);

    // Bit for bit, the NaN strand's points included.
    std::vector<Vector3> givenPoints(static_cast<std::size_t>(given.GetVertexCount()));
    std::vector<Vector3> searchedPoints(givenPoints.size());
    ASSERT_TRUE(given.GetVertices(0, int(givenPoints.size()), givenPoints.data(), CoordinateSpace_Strand));
    ASSERT_TRUE(searched.GetVertices(0, int(searchedPoints.size()), searchedPoints.data(), CoordinateSpace_Strand));
    EXPECT_EQ(std::memcmp(givenPoints.data(), searchedPoints.data(), givenPoints.size() * sizeof(Vector3)), 0);
    const std::vector<MeshSurfacePosition> a = Positions(given);
    const std::vector<MeshSurfacePosition> b = Positions(searched);
    for (std::size_t s = 0; s < a.size(); ++s)
    {
        EXPECT_EQ(a[s].faceIndex, b[s].faceIndex) << s;
        EXPECT_EQ(a[s].barycentricCoordinate, b[s].barycentricCoordinate) << s;
    }
}

// The area coordinates of each root's closest point, bit for bit those of the sub-triangle areas taken one at a time
// (|(p1 - c) x (p2 - c)| / 2 and its turns, over their sum), or the nearest corner's whole weight when the areas do
// not sum to a usable total: acute, obtuse, sliver and tiny triangles, large and signed-zero coordinates, roots on
// and off each triangle, on its corners and edges.
TEST(InternalHairGrounder, RootPositionsKeepTheAreaCoordinatesBits)
{
    const std::vector<std::array<Vector3, 3>> triangles = {
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(3, 1, 0)},
        {Vector3(-0.0f, 0, -0.0f), Vector3(2, -0.0f, 0), Vector3(-0.0f, 0.5f, -0.0f)},
        {Vector3(0.3f, -1.2f, 0.7f), Vector3(-0.9f, 0.4f, 1.1f), Vector3(0.2f, 0.8f, -1.3f)},
        {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0.5f, 1e-6f, 0)},
        {Vector3(1e5f, 2e5f, -3e5f), Vector3(1e5f + 7, 2e5f, -3e5f), Vector3(1e5f, 2e5f + 3, -3e5f + 1)},
        // Normals just long enough to answer, sub-triangle areas too small to measure.
        {Vector3(0, 0, 0), Vector3(1e-11f, 0, 0), Vector3(0, 4e-12f, 0)},
        {Vector3(0, 0, 0), Vector3(0, 2e-11f, 0), Vector3(0, 0, 3e-12f)},
        // Areas beyond the float range: points beside it answer, points over it do not.
        {Vector3(0, 0, 0), Vector3(3e19f, 0, 0), Vector3(0, 3e19f, 0)},
    };
    const auto plain = [](const Vector3& c, const Vector3(&p)[3], Vector3& out)
    {
        const float a0 = (p[1] - c).cross(p[2] - c).length() / 2.0f;
        const float a1 = (p[2] - c).cross(p[0] - c).length() / 2.0f;
        const float a2 = (p[0] - c).cross(p[1] - c).length() / 2.0f;
        const float s = a1 + a0 + a2;
        if (!(s > 0.0f) || !std::isfinite(s))
        {
            int nearest = 0;
            for (int corner = 1; corner < 3; ++corner)
            {
                if ((p[corner] - c).lengthSquared() < (p[nearest] - c).lengthSquared())
                {
                    nearest = corner;
                }
            }
            out = Vector3(0.0f, 0.0f, 0.0f);
            out[nearest] = 1.0f;
            return false;
        }
        out = Vector3(a0 / s, a1 / s, a2 / s);
        return true;
    };
    std::mt19937 random(41);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int measured = 0;
    int cornerWeights = 0;
    int unanswered = 0;
    for (std::size_t t = 0; t < triangles.size(); ++t)
    {
        const auto& [a, b, c] = triangles[t];
        const PointDistanceMesh distanceMesh({a, b, c}, {{0, 1, 2}}, Zantiv::Geometry::Transform::Identity());
        std::vector<Vector3> roots = {a, b, c, (a + b) * 0.5f, (b + c) * 0.5f, Vector3(-0.0f, 0.0f, -0.0f)};
        for (int k = 0; k < 200; ++k)
        {
            const float x = unit(random);
            const float y = unit(random);
            const float z = unit(random);
            roots.push_back(a + (b - a) * (0.5f + x) + (c - a) * (0.5f + y) +
                            Vector3(0.0f, 0.0f, k % 2 == 0 ? 0.0f : z));
        }
        for (std::size_t k = 0; k < roots.size(); ++k)
        {
            Vector3 closest;
            int face = -1;
            Vector3 corners[3];
            MeshSurfacePosition position;
            const InternalHairGrounder::RootState state =
                InternalHairGrounder::FindRootPosition(distanceMesh, roots[k], position);
            if (!(distanceMesh.GetClosestTriangle(roots[k], closest, face, corners) < 1e30f))
            {
                ASSERT_EQ(state, InternalHairGrounder::RootState_NoTriangle) << t << " " << k;
                ++unanswered;
                continue;
            }
            Vector3 expected;
            (plain(closest, corners, expected) ? measured : cornerWeights) += 1;
            ASSERT_EQ(state, InternalHairGrounder::RootState_Grounded) << t << " " << k;
            EXPECT_EQ(position.faceIndex, 0);
            ASSERT_EQ(std::memcmp(&position.barycentricCoordinate, &expected, sizeof expected), 0) << t << " " << k;
        }
    }
    EXPECT_GT(measured, 1000);
    EXPECT_GT(cornerWeights, 100);
    EXPECT_GT(unanswered, 0);
    EXPECT_LT(unanswered, 200);
}

} // namespace

} // namespace InternalHairGrounderTests
