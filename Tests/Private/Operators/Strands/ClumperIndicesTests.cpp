#include "Tests/Private/Operators/ClumpTestSupport.h"

#include "NativeTools/ParallelFor.h"
#include "Private/Mesh/PointSearchTree.h"
#include "Private/Operators/Strands/ClumpPointTree.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace ClumperIndicesTests
{

namespace
{

using namespace ClumpTestSupport;

// How the clumps of a case are made.
enum class Making
{
    Random,
    FromGuides,
};

struct AttachmentCase
{
    const char* name;
    std::vector<Vector3> roots;
    Making making;
};

// Many strands at random on the plane, more than one search task's share.
std::vector<Vector3> ScatteredRoots(int count)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-9.0f, 9.0f);
    std::vector<Vector3> roots;
    for (int r = 0; r < count; ++r)
    {
        const float x = coordinate(random);
        roots.push_back(Vector3(x, 0.0f, coordinate(random)));
    }
    return roots;
}

// Grid roots, each three times: equal roots and roots at equal distances from the clumps between them.
std::vector<Vector3> StackedGridRoots()
{
    std::vector<Vector3> roots;
    const std::vector<Vector3> grid = GridRoots(48, 0.375f);
    for (int copy = 0; copy < 3; ++copy)
    {
        roots.insert(roots.end(), grid.begin(), grid.end());
    }
    return roots;
}

// Everything the first evaluation decides, and the clumped points, as bits.
struct Attachment
{
    std::vector<std::pair<int, int>> strandClumps;
    std::vector<int> stemStrands;
    std::vector<int> rootClumps;
    std::vector<std::uint32_t> extents;
    std::vector<std::uint32_t> points;

    bool operator==(const Attachment& other) const
    {
        return strandClumps == other.strandClumps && stemStrands == other.stemStrands &&
               rootClumps == other.rootClumps && extents == other.extents && points == other.points;
    }
};

std::uint32_t Bits(float value)
{
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

std::vector<std::uint32_t> PointBits(const IHair& hair)
{
    std::vector<std::uint32_t> bits;
    for (const std::vector<Vector3>& strand : OperatorTestSupport::ReadAll(hair, CoordinateSpace_Object))
    {
        for (const Vector3& point : strand)
        {
            bits.insert(bits.end(), {Bits(point[0]), Bits(point[1]), Bits(point[2])});
        }
    }
    return bits;
}

// Straight guides in a row behind the plane; strand s follows guide (7 s) mod 40.
TestHair& RowOfGuides()
{
    static TestHair guides;
    if (guides.GetStrandCount() == 0)
    {
        std::vector<std::vector<Vector3>> strands;
        for (int g = 0; g < 40; ++g)
        {
            strands.push_back(
                OperatorTestSupport::StraightStrand(Vector3(0.4f * float(g) - 8.0f, 0, 12), Vector3(0, 1, 0), 3));
        }
        HairTestSupport::FillHair(guides, strands, CoordinateSpace_Object);
    }
    return guides;
}

// The first evaluation of a new clump operator on the case's hair: clumps made, then applied.
Attachment Evaluate(const AttachmentCase& test, const IPolygonMeshSA& mesh)
{
    TestHair hair;
    FillGroundedHair(hair, mesh, test.roots, 4, 0.5f);
    Clumper clumper;
    clumper.SetFloat(Clumper::Parameter_Amount, 0.5f);
    clumper.SetFloat(Clumper::Parameter_FlyawayFraction, 0.0f);
    if (test.making == Making::Random)
    {
        clumper.GenerateRandomClumps(hair, 300, 7, nullptr, &mesh);
    }
    else
    {
        hair.SetHasGuideDependency(true);
        for (int s = 0; s < hair.GetStrandCount(); ++s)
        {
            const GuideDependency dependency{{(7 * s) % 40, -1, -1}, {1.0f, 0.0f, 0.0f}};
            hair.SetGuideDependencies(s, 1, &dependency);
        }
        clumper.SetInt(Clumper::Parameter_ClumpCreateMethod, int(Clumper::CreateClumpMethod::Guides));
        clumper.SetBool(Clumper::Parameter_RespectHairParts, true);
        clumper.GenerateClumpsFromGuides(hair, &RowOfGuides(), nullptr, &mesh);
    }
    Clumper::TargetHairContext context;
    clumper.Apply(hair, nullptr, nullptr, context, &mesh);
    Attachment out;
    out.strandClumps = context.targetHairClumpIndices_;
    out.stemStrands = context.clumpStemStrandIndices_;
    out.rootClumps = clumper.GetRootClosestClumpIndices();
    for (const Zantiv::Geometry::Box<2, float>& extent : clumper.GetClumpRootExtents())
    {
        out.extents.insert(out.extents.end(), {Bits(extent.min()[0]), Bits(extent.min()[1]), Bits(extent.max()[0]),
                                               Bits(extent.max()[1])});
    }
    out.points = PointBits(hair);
    return out;
}

// Each strand's clump by a full scan: the clump of the stored root nearest the strand's root, the lowest index of
// the nearest; -1 for none.
std::vector<int> NearestRootClumps(const Clumper& clumper, const IHair& hair, const IPolygonMeshSA& mesh)
{
    std::vector<Vector3> stored;
    EXPECT_TRUE(Clumper::SurfacePositionsToPoints(clumper.GetRootSurfacePositions(), &mesh, stored));
    UnsetVector<Vector3> roots;
    EXPECT_TRUE(ReadRootPoints(hair, roots));
    std::vector<int> clumps;
    for (const Vector3& root : roots)
    {
        int nearest = -1;
        float nearestDistance = 0.0f;
        for (std::size_t r = 0; r < stored.size(); ++r)
        {
            const float distance = SearchSquaredDistance(root, stored[r]);
            if (nearest < 0 || distance < nearestDistance)
            {
                nearest = int(r);
                nearestDistance = distance;
            }
        }
        clumps.push_back(nearest < 0 ? -1 : clumper.GetRootClosestClumpIndices()[std::size_t(nearest)]);
    }
    return clumps;
}

} // namespace

// A strand takes the clump of the stored root nearest its own root, whether the strands are the ones the clumps were
// made from (their roots are then found without a search, equal roots taking the first one's clump) or strands whose
// roots moved since.
TEST(ClumperIndices, StrandsTakeTheClumpOfTheNearestStoredRoot)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(20.0f, 20.0f, 10, 10);
    std::vector<Vector3> stacked;
    const std::vector<Vector3> grid = GridRoots(16, 0.375f);
    for (int copy = 0; copy < 3; ++copy)
    {
        stacked.insert(stacked.end(), grid.begin(), grid.end());
    }
    const std::vector<Vector3> scattered = ScatteredRoots(1500);
    std::vector<Vector3> moved;
    for (const Vector3& root : scattered)
    {
        moved.push_back(root + Vector3(0.21f, 0.0f, -0.13f));
    }
    struct Case
    {
        const char* name;
        const std::vector<Vector3>& made;
        const std::vector<Vector3>& applied;
    };
    const Case cases[] = {
        {"the strands the clumps were made from", scattered, scattered},
        {"equal roots", stacked, stacked},
        {"moved roots", scattered, moved},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        TestHair made;
        FillGroundedHair(made, mesh, test.made, 3, 0.5f);
        Clumper clumper;
        clumper.GenerateRandomClumps(made, 40, 3, nullptr, &mesh);
        TestHair applied;
        FillGroundedHair(applied, mesh, test.applied, 3, 0.5f);
        Clumper::TargetHairContext context;
        clumper.Apply(applied, nullptr, nullptr, context, &mesh);
        const std::vector<int> expected = NearestRootClumps(clumper, applied, mesh);
        ASSERT_EQ(context.targetHairClumpIndices_.size(), expected.size());
        int mismatches = 0;
        for (std::size_t s = 0; s < expected.size(); ++s)
        {
            mismatches += context.targetHairClumpIndices_[s].first != expected[s] ? 1 : 0;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// The clumps made, each strand's clump, the stems, the clumps' root extents and the clumped points are the same bits
// whether the searches and the trees run on one thread (or with parallel loops off), two or eight.
TEST(ClumperIndices, FirstEvaluationIsTheSameOnAnyThreadCount)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(20.0f, 20.0f, 10, 10);
    const std::vector<AttachmentCase> cases{
        {"scattered roots, random clumps", ScatteredRoots(12000), Making::Random},
        {"stacked grid roots, random clumps", StackedGridRoots(), Making::Random},
        {"scattered roots, clumps from guides, hair parts", ScatteredRoots(9000), Making::FromGuides},
    };
    for (const AttachmentCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        Zantiv::ParallelLoopsEnabled = false;
        const Attachment serial = Evaluate(test, mesh);
        Zantiv::ParallelLoopsEnabled = true;
        ASSERT_EQ(serial.strandClumps.size(), test.roots.size());
        ASSERT_FALSE(serial.rootClumps.empty());
        for (int threads : {1, 2, 8})
        {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
            EXPECT_TRUE(Evaluate(test, mesh) == serial);
        }
    }
}

} // namespace ClumperIndicesTests
