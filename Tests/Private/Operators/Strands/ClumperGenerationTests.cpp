/*
 * Builds small hairs with known roots, runs the clumper's creation, deletion and release methods
 * on them, and compares the results with positions and indices worked out by hand or by a plain
 * scan. A creation method turns strands into clump positions, a list of root positions, and one
 * clump index per root, where -1 means no clump. Deleting or unclumping must keep these lists, the
 * guide ids, and the per-clump overrides in step. Guide dependencies, texture coordinates and
 * region inputs have to be set before the call that reads them. Failed creations are checked
 * through the captured log.
 */
#include "Tests/Private/Operators/ClumpTestSupport.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace ClumperGenerationTests
{

namespace
{

using namespace ClumpTestSupport;
using HairTestSupport::ExpectNear;
using HairTestSupport::ReportCapture;
using Zantiv::Span;

// Converts the whole list of clump positions and then picks one, so a position on a mesh face and
// a position stored as a plain point can be compared in the same way. The index is not checked, so
// callers first make sure that the clump exists.
Vector3 ClumpPoint(const Clumper& clumper, const IPolygonMeshSA* mesh, int clump)
{
    std::vector<Vector3> points;
    Clumper::SurfacePositionsToPoints(clumper.GetClumpSurfacePositions(), mesh, points);
    return points[std::size_t(clump)];
}

// Twenty-five strands rooted on a plane at y = 0. The grid is centred with spacing 2, so strand s
// stands at x = -4 + 2 * (s / 5), z = -4 + 2 * (s % 5); strand 17, for example, is at (2, 0, 0).
// The expected positions in the tests below depend on this numbering.
struct GroundedFixture
{
    GroundedFixture()
        : mesh(HairTestSupport::MakePlaneMesh(20.0f, 20.0f, 10, 10))
    {
        // Filling happens in the constructor body because it needs both members: the mesh is built
        // in the initialiser list and the hair is default constructed after it.
        FillGroundedHair(hair, mesh, GridRoots(5, 2.0f), 5);
    }
    InMemoryPolygonMeshSA mesh;
    TestHair hair;
};

} // namespace

TEST(ClumperGeneration, RandomClumpsAreCappedByTheSelection)
{
    GroundedFixture f;
    Clumper clumper;
    const std::vector<int> selection{0, 6, 18};
    // Five clumps are asked for but only three strands may carry one, so the count drops to 3.
    clumper.GenerateRandomClumps(f.hair, 5, 1, &selection, &f.mesh);
    EXPECT_EQ(clumper.GetClumpCount(), 3);
    // The unselected strands enter the root sample without a clump; each selected root finds its own clump.
    ASSERT_EQ(clumper.GetRootSurfacePositions().size(), 25u);
    const std::vector<int>& roots = clumper.GetRootClosestClumpIndices();
    // 25 strands less 3 selected leaves 22 roots at -1. The loop then reads entries 22 to 24,
    // which relies on the selected strands' roots being appended after the unselected ones, not
    // stored at their strand numbers.
    EXPECT_EQ(std::count(roots.begin(), roots.end(), -1), 22);
    for (int r = 22; r < 25; ++r)
    {
        const int clump = roots[std::size_t(r)];
        ASSERT_GE(clump, 0);
        std::vector<Vector3> rootPoint;
        Clumper::SurfacePositionsToPoints(clumper.GetRootSurfacePositions(), &f.mesh, rootPoint);
        // A clump made here sits exactly on the root of a selected strand, so the root and its
        // nearest clump must coincide.
        ExpectNear(rootPoint[std::size_t(r)], ClumpPoint(clumper, &f.mesh, clump), 1e-4f);
    }

    // Again with count 2: the selection's roots and their clumps are released first.
    clumper.GenerateRandomClumps(f.hair, 2, 5, &selection, &f.mesh);
    EXPECT_EQ(clumper.GetClumpCount(), 2);
    // Still 25 and not 28 or 50: the second creation replaces the root entries of the selected
    // strands instead of adding to them.
    EXPECT_EQ(clumper.GetRootSurfacePositions().size(), 25u);

    // Count 1: the selected strand nearest the selection's centroid, whatever the seed.
    const std::vector<int> around{0, 12, 24};
    // Strands 0, 12 and 24 stand at (-4, 0, -4), (0, 0, 0) and (4, 0, 4). Their centroid is the
    // origin, which is strand 12's own root, so changing the seed must not move the clump.
    for (int seed : {1, 2, 3})
    {
        Clumper single;
        single.GenerateRandomClumps(f.hair, 1, seed, &around, &f.mesh);
        ASSERT_EQ(single.GetClumpCount(), 1);
        ExpectNear(ClumpPoint(single, &f.mesh, 0), Vector3(0, 0, 0), 1e-4f);
    }

    // Nothing without a mesh or strands.
    ReportCapture capture;
    Clumper none;
    none.GenerateRandomClumps(f.hair, 3, 1, nullptr, nullptr);
    EXPECT_EQ(capture.log.Count(L"Clumping requires a distribution mesh"), 1);
    TestHair empty;
    none.GenerateRandomClumps(empty, 3, 1, nullptr, &f.mesh);
    EXPECT_EQ(capture.log.Count(L"Cannot generate clumps because there are no strands"), 1);
    EXPECT_EQ(none.GetClumpCount(), 0);
}

// Stores the same strands forwards and then backwards. Random choice has to depend on the strand
// ids and not on the storage index, otherwise reordering a hair would move its clumps.
TEST(ClumperGeneration, RandomClumpsFollowStrandIds)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(20.0f, 20.0f, 10, 10);
    std::vector<Vector3> roots = GridRoots(6, 1.5f);
    std::vector<std::vector<Vector3>> chosen;
    for (bool reversed : {false, true})
    {
        std::vector<Vector3> ordered = roots;
        std::vector<unsigned> ids;
        for (std::size_t i = 0; i < roots.size(); ++i)
        {
            // The ids run 500, 503, up to 605 for 36 strands. They never equal a storage index, so
            // using the index in place of the id would not go unnoticed.
            ids.push_back(unsigned(500 + 3 * i));
        }
        if (reversed)
        {
            std::reverse(ordered.begin(), ordered.end());
            // Roots and ids are reversed together so that a root keeps its id: the root with id
            // 500 is at index 0 in the first pass and at index 35 in the second.
            std::reverse(ids.begin(), ids.end());
        }
        TestHair hair;
        FillGroundedHair(hair, mesh, ordered, 3);
        OperatorTestSupport::SetIds(hair, ids);
        Clumper clumper;
        clumper.GenerateRandomClumps(hair, 7, 11, nullptr, &mesh);
        ASSERT_EQ(clumper.GetClumpCount(), 7);
        std::vector<Vector3> points;
        Clumper::SurfacePositionsToPoints(clumper.GetClumpSurfacePositions(), &mesh, points);
        chosen.push_back(points);
    }
    for (std::size_t k = 0; k < 7; ++k)
    {
        // Compares clump k with clump k, so the order of the clumps must match as well as the set
        // of chosen roots.
        ExpectNear(chosen[0][k], chosen[1][k], 1e-4f);
    }
}

TEST(ClumperGeneration, ClumpsPerStrandGroup)
{
    GroundedFixture f;
    std::vector<int> groups(25);
    for (int s = 0; s < 25; ++s)
    {
        groups[std::size_t(s)] = s < 10 ? 5 : 2; // the first two grid columns are group 5
    }
    OperatorTestSupport::SetGroups(f.hair, groups);
    Clumper clumper;
    clumper.GenerateClumpsFromStrandGroups(f.hair, nullptr, &f.mesh);
    ASSERT_EQ(clumper.GetClumpCount(), 2);
    // Group 2 (x = 0 .. 4) first: its centroid (2, 0, 0) is strand 17's root.
    ExpectNear(ClumpPoint(clumper, &f.mesh, 0), Vector3(2, 0, 0), 1e-4f);
    // Group 5 has its roots at x = -4 and x = -2, so its centroid (-3, 0, 0) lies exactly 1 away
    // from both strand 2 and strand 7. The tolerance of 1.01 accepts either one; the next nearest
    // roots are about 2.24 away and would fail.
    ExpectNear(ClumpPoint(clumper, &f.mesh, 1), Vector3(-3, 0, 0) + Vector3(0, 0, 0), 1.01f);
    const std::vector<int>& roots = clumper.GetRootClosestClumpIndices();
    ASSERT_EQ(roots.size(), 25u);
    for (int s = 0; s < 25; ++s)
    {
        // Clumps are numbered by increasing group id, not by first appearance: strand 0 is in
        // group 5, yet that group becomes clump 1 because group 2 comes first.
        EXPECT_EQ(roots[std::size_t(s)], s < 10 ? 1 : 0) << s;
    }
}

TEST(ClumperGeneration, ClumpsFromGuidesAndExternalStrands)
{
    GroundedFixture f;
    ReportCapture capture;
    Clumper clumper;
    clumper.GenerateClumpsFromGuides(f.hair, nullptr, nullptr, &f.mesh);
    EXPECT_EQ(capture.log.Count(L"Hair does not keep guide dependencies, cannot clump it to guides"), 1);
    EXPECT_EQ(clumper.GetClumpCount(), 0);

    // Strands of the left half follow guide 4, the others guide 1; the guides have no ids.
    f.hair.SetHasGuideDependency(true);
    for (int s = 0; s < 25; ++s)
    {
        const GuideDependency dependency{{s < 10 ? 4 : 1, -1, -1}, {1.0f, 0.0f, 0.0f}};
        f.hair.SetGuideDependencies(s, 1, &dependency);
    }
    TestHair guides;
    std::vector<std::vector<Vector3>> guideStrands;
    for (int g = 0; g < 6; ++g)
    {
        // The guides stand at z = 7, beyond the hair's last row at z = 4, so a clump placed on a
        // guide cannot be mistaken for one placed on a hair strand.
        guideStrands.push_back(OperatorTestSupport::StraightStrand(Vector3(float(g), 0, 7), Vector3(0, 1, 0), 3));
    }
    HairTestSupport::FillHair(guides, guideStrands, CoordinateSpace_Object);
    clumper.GenerateClumpsFromGuides(f.hair, &guides, nullptr, &f.mesh);
    ASSERT_EQ(clumper.GetClumpCount(), 2);
    // The parameter holds guide indices here because the guides carry no ids. Only guides 1 and 4
    // of the six are referenced, so the other four make no clump.
    EXPECT_EQ(IntArray(clumper, Clumper::Parameter_ClumpCenterGuideIds), (std::vector<int>{1, 4}));
    // Clump 1 belongs to guide 4. Face index -2 marks a position that is not on a mesh face; its
    // barycentric field then holds the point itself, here the root of that guide.
    EXPECT_EQ(clumper.GetClumpSurfacePositions()[1].faceIndex, -2);
    ExpectNear(clumper.GetClumpSurfacePositions()[1].barycentricCoordinate, Vector3(4, 0, 7));

    // External strands: one clump per external strand, at the hair strand nearest to it.
    TestHair external;
    HairTestSupport::FillHair(external,
                              {OperatorTestSupport::StraightStrand(Vector3(-3.5f, 0, 0), Vector3(0, 1, 0), 2),
                               OperatorTestSupport::StraightStrand(Vector3(3.5f, 0, 0.5f), Vector3(0, 1, 0), 2)},
                              CoordinateSpace_Object);
    Clumper fromExternal;
    fromExternal.GenerateClumpsFromExternalStrands(f.hair, external, nullptr, &f.mesh);
    ASSERT_EQ(fromExternal.GetClumpCount(), 2);
    EXPECT_EQ(IntArray(fromExternal, Clumper::Parameter_ClumpCenterGuideIds), (std::vector<int>{0, 1}));
    // The clump takes the root of the hair strand, not that of the external one: (-3.5, 0, 0) is
    // 0.5 from the root at x = -4 and 1.5 from the one at x = -2. Likewise (3.5, 0, 0.5) goes to
    // (4, 0, 0).
    ExpectNear(ClumpPoint(fromExternal, &f.mesh, 0), Vector3(-4, 0, 0), 1e-4f);
    ExpectNear(ClumpPoint(fromExternal, &f.mesh, 1), Vector3(4, 0, 0), 1e-4f);
}

// Strands are grouped by their first guide, groups in increasing order of its reference, whether the references are
// a few small numbers or spread over the whole range of ids: the same groups either way.
TEST(ClumperGeneration, ClumpsFromGuidesGroupByFirstGuideOfAnySpan)
{
    // Both lists have five distinct keys in the same pattern and the same order: 0, 1, 2, 3 become
    // 5, 700000, 1999999999, 2000000000, and -1 stays. An edit to one list needs the matching edit
    // in the other, or the groups no longer correspond.
    const std::vector<int> smallKeys{3, -1, 0, 3, 1, 0, 2, 2, 3, 1};
    const std::vector<int> wideKeys{2000000000, -1,         5,          2000000000, 700000,
                                    5,          1999999999, 1999999999, 2000000000, 700000};
    std::vector<std::vector<MeshSurfacePosition>> clumps;
    for (const std::vector<int>* keys : {&smallKeys, &wideKeys})
    {
        GroundedFixture f;
        f.hair.SetHasGuideDependency(true);
        for (int s = 0; s < 25; ++s)
        {
            // The ten keys repeat over 25 strands, so strands 0, 10 and 20 share a key. A first
            // guide of -1 is a key like the others and yields the first clump.
            const GuideDependency dependency{{(*keys)[std::size_t(s) % keys->size()], -1, -1}, {1.0f, 0.0f, 0.0f}};
            f.hair.SetGuideDependencies(s, 1, &dependency);
        }
        Clumper clumper;
        clumper.GenerateClumpsFromGuides(f.hair, nullptr, nullptr, &f.mesh);
        std::vector<int> sorted(keys->begin(), keys->end());
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        EXPECT_EQ(IntArray(clumper, Clumper::Parameter_ClumpCenterGuideIds), sorted);
        clumps.push_back(clumper.GetClumpSurfacePositions());
    }
    ASSERT_EQ(clumps[0].size(), 5u);
    ASSERT_EQ(clumps[1].size(), clumps[0].size());
    for (std::size_t c = 0; c < clumps[0].size(); ++c)
    {
        // Exact equality is intended: equal groups of the same strands must give identical
        // positions, whatever the size of the keys.
        EXPECT_EQ(clumps[1][c].faceIndex, clumps[0][c].faceIndex) << c;
        EXPECT_EQ(clumps[1][c].barycentricCoordinate, clumps[0][c].barycentricCoordinate) << c;
    }
}

// Many strands whose first guides are many wide-spread entries, each shared by a few strands or by one: every entry
// makes one clump, in increasing order of entry, on any number of threads (strands beyond a few thousand gather
// their entries block by block).
TEST(ClumperGeneration, ClumpsFromGuidesOfManyWideSpreadEntries)
{
    const InMemoryPolygonMeshSA mesh = HairTestSupport::MakePlaneMesh(20.0f, 20.0f, 10, 10);
    struct Case
    {
        const char* name;
        int distinctEntries;
        int strands;
        int rootsPerSide;
        float spacing;
    };
    for (const Case& c :
         {Case{"each entry a few strands", 700, 3000, 55, 0.3f}, Case{"each entry one strand", 3000, 3000, 55, 0.3f},
          Case{"entries over several blocks of strands", 20000, 20000, 142, 0.13f}})
    {
        SCOPED_TRACE(c.name);
        TestHair hair;
        FillGroundedHair(hair, mesh, GridRoots(c.rootsPerSide, c.spacing), 2);
        // The grid gives at least the wanted number of strands, 55 * 55 = 3025 or 142 * 142 =
        // 20164, and the loops below run over all of them. The few beyond the number of distinct
        // entries wrap round and share the first entries. The spacings keep the grid within the 20
        // by 20 plane.
        ASSERT_GE(hair.GetStrandCount(), c.strands);
        hair.SetHasGuideDependency(true);
        std::vector<int> entries;
        for (int s = 0; s < hair.GetStrandCount(); ++s)
        {
            // Entries spread over most of the int range, negatives included, in no order.
            const int entry = int(std::uint32_t((s % c.distinctEntries) * 2654435761u) >> 1) -
                              (s % c.distinctEntries % 2 == 0 ? 1 << 30 : 0);
            // The product wraps at 32 bits, the shift makes it fit a non-negative int, and even
            // indices are moved down by 2^30. Index 0 gives -1073741824, index 1 gives 1327217880
            // and index 2 gives -566789711.
            entries.push_back(entry);
            const GuideDependency dependency{{entry, -1, -1}, {1.0f, 0.0f, 0.0f}};
            hair.SetGuideDependencies(s, 1, &dependency);
        }
        std::sort(entries.begin(), entries.end());
        // The expected clumps are the distinct entries actually produced, so the test does not
        // rely on the scattering giving a different value for each index.
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
        for (int threads : {1, 2, 8})
        {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            // The limit applies only while this object lives, so it must be a named local that
            // outlasts the creation below; it ends with the iteration, before the next limit is
            // set.
            const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
            Clumper clumper;
            clumper.GenerateClumpsFromGuides(hair, nullptr, nullptr, &mesh);
            EXPECT_EQ(IntArray(clumper, Clumper::Parameter_ClumpCenterGuideIds), entries);
            EXPECT_EQ(clumper.GetClumpCount(), int(entries.size()));
        }
    }
}

TEST(ClumperGeneration, DeletingClumpsRenumbersWhatFollows)
{
    Clumper clumper;
    LoadObjectSpaceClumps(clumper, {Vector3(0, 0, 0), Vector3(5, 0, 0), Vector3(10, 0, 0)},
                          {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(11, 0, 0)}, {0, 2, 2});
    // The span points into a temporary vector that lives until the end of this statement, which
    // covers the call but nothing after it.
    clumper.SetIntArray(Clumper::Parameter_ClumpCenterGuideIds,
                        Span<const int>(std::vector<int>{10, 11, 12}.data(), 3));
    clumper.GetPerClumpData(1, true)->amount = 0.1f;
    clumper.GetPerClumpData(2, true)->amount = 0.2f;

    // No root refers to clump 1. Clump 2 moves down to index 1, so root indices 0, 2, 2 become 0,
    // 1, 1, and its guide id 12 and override 0.2 have to move with it.
    clumper.DeleteClumps({1});
    ASSERT_EQ(clumper.GetClumpCount(), 2);
    ExpectNear(clumper.GetClumpSurfacePositions()[1].barycentricCoordinate, Vector3(10, 0, 0));
    EXPECT_EQ(clumper.GetRootClosestClumpIndices(), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(IntArray(clumper, Clumper::Parameter_ClumpCenterGuideIds), (std::vector<int>{10, 12}));
    // The override of the removed clump is gone, the one of the moved clump follows it.
    ASSERT_EQ(clumper.GetPerClumpDataMap().size(), 1u);
    ASSERT_NE(clumper.FindPerClumpData(1), nullptr);
    EXPECT_EQ(clumper.FindPerClumpData(1)->amount, 0.2f);

    // A referenced clump stays: deleting clump 0 releases its root first.
    clumper.DeleteClumps({0});
    EXPECT_EQ(clumper.GetClumpCount(), 1);
    EXPECT_EQ(clumper.GetRootClosestClumpIndices(), (std::vector<int>{-1, 0, 0}));
    EXPECT_EQ(clumper.FindPerClumpData(0)->amount, 0.2f);

    // Deleting everything drops the overrides too.
    clumper.DeleteClumps({});
    // An empty argument means all clumps and not none, which matters to a caller that builds its
    // list and may end up with nothing in it.
    EXPECT_EQ(clumper.GetClumpCount(), 0);
    EXPECT_TRUE(clumper.GetRootSurfacePositions().empty());
    EXPECT_TRUE(clumper.GetPerClumpDataMap().empty());
}

TEST(ClumperGeneration, UnclumpingReleasesNearestRoots)
{
    TestHair hair;
    HairTestSupport::FillHair(hair,
                              {OperatorTestSupport::StraightStrand(Vector3(0.1f, 0, 0), Vector3(0, 1, 0), 2),
                               OperatorTestSupport::StraightStrand(Vector3(9.9f, 0, 0), Vector3(0, 1, 0), 2)},
                              CoordinateSpace_Object);
    Clumper clumper;
    LoadObjectSpaceClumps(clumper, {Vector3(0, 0, 0), Vector3(10, 0, 0)}, {Vector3(0, 0, 0), Vector3(10, 0, 0)},
                          {0, 1});
    const std::vector<int> second{1};
    // With the last argument true the released root stays in the list without a clump, now at the
    // strand's own root, x = 9.9, instead of the stored x = 10. Clump 1 loses its only root and
    // goes away.
    clumper.UnclumpStrands(hair, &second, nullptr, true);
    EXPECT_EQ(clumper.GetClumpCount(), 1);
    ASSERT_EQ(clumper.GetRootSurfacePositions().size(), 2u);
    EXPECT_EQ(clumper.GetRootClosestClumpIndices(), (std::vector<int>{0, -1}));
    ExpectNear(clumper.GetRootSurfacePositions()[1].barycentricCoordinate, Vector3(9.9f, 0, 0));
    clumper.UnclumpStrands(hair, nullptr, nullptr, false);
    EXPECT_EQ(clumper.GetClumpCount(), 0);
}

TEST(ClumperGeneration, RegionIds)
{
    TestHair hair;
    hair.SetHasSurfaceDependency(true);
    HairTestSupport::FillHair(hair,
                              {OperatorTestSupport::StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 2),
                               OperatorTestSupport::StraightStrand(Vector3(5, 0, 0), Vector3(0, 1, 0), 2),
                               OperatorTestSupport::StraightStrand(Vector3(0.2f, 0, 0), Vector3(0, 1, 0), 2)},
                              CoordinateSpace_Object);
    const MeshSurfacePosition positions[3] = {
        {5, Vector3(0.5f, 3.7f, -1.0f)}, {1, Vector3(0.2f, 0.3f, 0.5f)}, {5, Vector3(0.5f, 3.2f, -1.0f)}};
    ASSERT_TRUE(hair.SetSurfaceDependencies(0, 3, positions));

    Clumper clumper;
    EXPECT_EQ(clumper.AddClump(hair, 1), 0);
    EXPECT_TRUE(clumper.GetClumpRegionIds().empty());
    EXPECT_EQ(clumper.AddClump(hair, 0), 1);
    // The list stays empty until a clump has a region; clump 0 is then filled in as NoRegion so
    // that the indices line up. The id 3000005 fits 3 * 1000000 + 5, from the whole part of 3.7
    // and face index 5, and strand 2 with 3.2 falls in the same region.
    EXPECT_EQ(clumper.GetClumpRegionIds(), (std::vector<unsigned>{Clumper::NoRegion, 3000005u}));
    EXPECT_EQ(clumper.GetClumpSurfacePositions()[1].faceIndex, -2);
    ExpectNear(clumper.GetClumpSurfacePositions()[1].barycentricCoordinate, Vector3(0, 0, 0));

    // Roots join only clumps of their nearest strand's region; with one candidate examined, a root near the
    // off-surface strands finds none and keeps -1.
    ReportCapture capture;
    LoadObjectSpaceClumps(clumper, {Vector3(0.5f, 0, 0), Vector3(2, 0, 0)},
                          {Vector3(0, 0, 0), Vector3(5, 0, 0), Vector3(0.1f, 0, 0)}, {-1, -1, -1});
    EXPECT_TRUE(clumper.GetClumpRegionIds().empty()); // no region ids were stored with these clumps
    clumper.SetIntArray(Clumper::Parameter_ClumpRegionIds, Span<const int>(std::vector<int>{-1, 3000005}.data(), 2));
    clumper.StoreClumpsToParameters();
    // Set again after the store so that the load below finds these two values whatever the store
    // wrote to the parameter.
    clumper.SetIntArray(Clumper::Parameter_ClumpRegionIds, Span<const int>(std::vector<int>{-1, 3000005}.data(), 2));
    clumper.LoadClumpsFromParameters();
    ASSERT_EQ(clumper.GetClumpRegionIds().size(), 2u);
    clumper.UpdateGuideClumpClosestClumpIndices(hair, 0, nullptr, nullptr);
    // Region wins over distance. The root at x = 0 is nearer to clump 0 at 0.5, but its strand's
    // region is that of clump 1. The root at x = 5 is nearer to clump 1, but its strand has no
    // region, like clump 0.
    EXPECT_EQ(clumper.GetRootClosestClumpIndices(), (std::vector<int>{1, 0, 1}));
    clumper.SetInt(Clumper::Parameter_MaximumClosestRegionClumpCandidates, 1);
    clumper.UpdateGuideClumpClosestClumpIndices(hair, 0, nullptr, nullptr);
    // With one candidate each root looks only at its nearest clump, and in all three cases that is
    // the one of the wrong region.
    EXPECT_EQ(clumper.GetRootClosestClumpIndices(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(capture.log.Count(L"Could not find result[0] matching sub-clump for 3 clumps"), 1);
}

// Four strands in two pairs far apart; within each pair the strands lie in different regions (map colour and
// channel value 0, 1 | 1, 0), so a root joins the other pair's clump when regions are in use.
TEST(ClumperGeneration, RegionMapAndChannelKeepRootsInTheirRegion)
{
    TestHair hair;
    HairTestSupport::FillHair(hair,
                              {OperatorTestSupport::StraightStrand(Vector3(0, 0, 0), Vector3(0, 1, 0), 2),
                               OperatorTestSupport::StraightStrand(Vector3(1, 0, 0), Vector3(0, 1, 0), 2),
                               OperatorTestSupport::StraightStrand(Vector3(10, 0, 0), Vector3(0, 1, 0), 2),
                               OperatorTestSupport::StraightStrand(Vector3(11, 0, 0), Vector3(0, 1, 0), 2)},
                              CoordinateSpace_Object);
    hair.SetTextureCoordinateChannelCount(1);
    const Vector3 uvs[4] = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 0)};
    ASSERT_TRUE(hair.SetTextureCoordinates(0, 0, 4, uvs, IHair::StrandDataType::PerStrand));
    // Channel 0 repeats the pattern of the map, while channel 1 has one value throughout and so
    // must not split the strands.
    hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 2);
    const float regions[4] = {0, 1, 1, 0};
    const float uniform[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    ASSERT_TRUE(hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 4, regions));
    ASSERT_TRUE(hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, 1, 0, 4, uniform));
    HairTestSupport::RampMap map(1.0f, 0.0f);
    const StrandChannelSelector none{StrandChannelSelector::Type_None, 0};

    struct Case
    {
        const char* name;
        bool withMap;
        StrandChannelSelector channel;
        int candidates;
        std::vector<int> expected;
        // Used only as zero or not zero; the number 2 is also written into the message checked
        // below, so a case with another count would need that text changed too.
        int unmatched;
    };
    // With regions, the root at x = 1 has value 1 and passes over clump 0 for clump 1 at x = 10,
    // and the root at x = 11 goes the other way. With one candidate these two find nothing, while
    // the roots at x = 0 and x = 10 match their nearest clump: 0, -1, 1, -1.
    const Case cases[] = {
        {"no region input", false, none, 10, {0, 0, 1, 1}, 0},
        {"map", true, none, 10, {0, 1, 1, 0}, 0},
        {"channel", false, {StrandChannelSelector::Type_PerStrand, 0}, 10, {0, 1, 1, 0}, 0},
        {"map and a uniform channel", true, {StrandChannelSelector::Type_PerStrand, 1}, 10, {0, 1, 1, 0}, 0},
        {"uniform channel alone", false, {StrandChannelSelector::Type_PerStrand, 1}, 10, {0, 0, 1, 1}, 0},
        {"map, one candidate examined", true, none, 1, {0, -1, 1, -1}, 2},
        {"a channel the hair lacks is ignored", false, {StrandChannelSelector::Type_PerStrand, 5}, 10, {0, 0, 1, 1}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ReportCapture capture;
        // A new clumper for each case, so that no map, channel or candidate limit carries over
        // from the one before.
        Clumper clumper;
        LoadObjectSpaceClumps(clumper, {Vector3(0, 0, 0), Vector3(10, 0, 0)},
                              {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(10, 0, 0), Vector3(11, 0, 0)},
                              {-1, -1, -1, -1});
        clumper.SetRegionMap(c.withMap ? StrandMapSampler(&map, false) : StrandMapSampler());
        clumper.SetRegionChannel(c.channel);
        clumper.SetInt(Clumper::Parameter_MaximumClosestRegionClumpCandidates, c.candidates);
        clumper.UpdateGuideClumpClosestClumpIndices(hair, 0, nullptr, nullptr);
        EXPECT_EQ(clumper.GetRootClosestClumpIndices(), c.expected);
        EXPECT_EQ(capture.log.Count(L"Could not find result[0] matching sub-clump for 2 clumps"), c.unmatched ? 1 : 0);
        // Regions taken from a map or channel only steer the search; they are not kept as clump
        // region ids.
        EXPECT_TRUE(clumper.GetClumpRegionIds().empty());
    }
}

// The region inputs are chosen at creation: clumps made at random from a coloured map gather only roots of their
// own colour, and the map is released when the creation returns.
TEST(ClumperGeneration, RandomClumpsFollowTheRegionMap)
{
    GroundedFixture fixture;
    const int strandCount = fixture.hair.GetStrandCount();
    fixture.hair.SetTextureCoordinateChannelCount(1);
    std::vector<Vector3> uvs;
    for (int s = 0; s < strandCount; ++s)
    {
        // Colour follows the parity of the strand number. Because a grid column has five strands,
        // an odd number, neighbours differ both along and across the columns.
        uvs.push_back(Vector3(float(s % 2), 0, 0));
    }
    ASSERT_TRUE(fixture.hair.SetTextureCoordinates(0, 0, strandCount, uvs.data(), IHair::StrandDataType::PerStrand));
    HairTestSupport::RampMap map(1.0f, 0.0f);
    Clumper clumper;
    // The sampler is given the address of the map, which is declared before the clumper and
    // therefore outlives it.
    clumper.SetRegionMap(StrandMapSampler(&map, false));
    clumper.GenerateRandomClumps(fixture.hair, 6, 7, nullptr, &fixture.mesh);
    ASSERT_EQ(clumper.GetClumpCount(), 6);
    ASSERT_EQ(int(clumper.GetRootClosestClumpIndices().size()), strandCount);
    EXPECT_FALSE(clumper.GetRegionMap().IsContextPrepared());

    // Each clump's colour is the one of the strand nearest to it (the roots form a checkerboard of the two
    // colours); every root that found a clump shares its colour, and only roots of a colour without clumps stay
    // out.
    const std::vector<Vector3> roots = GridRoots(5, 2.0f);
    std::vector<Vector3> clumpPoints;
    Clumper::SurfacePositionsToPoints(clumper.GetClumpSurfacePositions(), &fixture.mesh, clumpPoints);
    std::set<int> clumpColors;
    std::vector<int> colorOfClump;
    for (const Vector3& point : clumpPoints)
    {
        const auto nearest = std::min_element(roots.begin(), roots.end(),
                                              [&](const Vector3& a, const Vector3& b)
                                              { return (a - point).length() < (b - point).length(); });
        colorOfClump.push_back(int(nearest - roots.begin()) % 2);
        clumpColors.insert(colorOfClump.back());
    }
    for (int s = 0; s < strandCount; ++s)
    {
        const int clump = clumper.GetRootClosestClumpIndices()[std::size_t(s)];
        // Six random clumps may all fall on one colour. Roots of the other colour then have no
        // clump to join and must stay at -1 instead of crossing over.
        if (clumpColors.count(s % 2) == 0)
        {
            EXPECT_EQ(clump, -1) << "strand " << s;
        }
        else
        {
            ASSERT_GE(clump, 0) << "strand " << s;
            EXPECT_EQ(colorOfClump[std::size_t(clump)], s % 2) << "strand " << s;
        }
    }
}

} // namespace ClumperGenerationTests
