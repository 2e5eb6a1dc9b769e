#include "Private/Hair/StrandPoints.h"
#include "Private/ParallelFor.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Zantiv::Hirsuvel;
using HairTestSupport::TestHair;

namespace StrandPointsTests
{

// Three strands of 2, 5 and 3 points with strand transforms (a turn, a scale and a shift each), stored in the
// given space.
void MakeHair(TestHair& hair, int storedSpace)
{
    std::vector<std::vector<Vector3>> strands;
    for (int count : {2, 5, 3})
    {
        std::vector<Vector3> points;
        for (int p = 0; p < count; ++p)
        {
            points.push_back(Vector3(0.1f * float(p * count), 0.37f * float(p), std::sin(float(p + count))));
        }
        strands.push_back(points);
    }
    HairTestSupport::FillHair(hair, strands, storedSpace);
    hair.SetHasStrandToObjectTransforms(true);
    std::vector<StrandTransform> transforms(3, StrandTransform::Identity());
    for (int s = 0; s < 3; ++s)
    {
        StrandTransform& t = transforms[std::size_t(s)];
        const float angle = 0.3f + float(s);
        t(0, 0) = std::cos(angle) * 1.7f;
        t(0, 1) = -std::sin(angle);
        t(1, 0) = std::sin(angle);
        t(1, 1) = std::cos(angle) * 0.9f;
        t(0, 3) = 0.25f * float(s + 1);
        t(2, 3) = -1.5f;
    }
    hair.SetStrandToObjectTransforms(0, 3, transforms.data());
}

bool SameBits(const Vector3& a, const Vector3& b)
{
    return std::memcmp(&a, &b, sizeof(Vector3)) == 0;
}

bool SameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0);
}

std::vector<Vector3> AllVertices(const IHair& hair)
{
    std::vector<Vector3> vertices(std::size_t(hair.GetVertexCount()));
    hair.GetVertices(0, hair.GetVertexCount(), vertices.data(), hair.GetCoordinateSpace());
    return vertices;
}

struct SpaceCase
{
    int storedSpace;
    int space;
    bool transforms;
};

const SpaceCase spaceCases[] = {
    {CoordinateSpace_Strand, CoordinateSpace_Strand, true},  {CoordinateSpace_Strand, CoordinateSpace_Object, true},
    {CoordinateSpace_Object, CoordinateSpace_Strand, true},  {CoordinateSpace_Object, CoordinateSpace_Object, true},
    {CoordinateSpace_Object, CoordinateSpace_Strand, false},
};

// In every pair of spaces, each strand's slice holds exactly what GetStrandPoints gives.
TEST(StrandPoints, SlicesMatchTheStrandReadsInEverySpace)
{
    for (const SpaceCase& c : spaceCases)
    {
        SCOPED_TRACE(testing::Message() << "stored " << c.storedSpace << " asked " << c.space);
        TestHair hair;
        MakeHair(hair, c.storedSpace);
        hair.SetHasStrandToObjectTransforms(c.transforms);
        const StrandPoints points(hair, c.space);
        ASSERT_EQ(points.GetStrandCount(), 3);
        for (int s = 0; s < 3; ++s)
        {
            const StrandSlice<const Vector3> slice = points[s];
            const std::vector<Vector3> expected = HairTestSupport::ReadStrand(hair, s, c.space);
            EXPECT_TRUE(SameBits(std::vector<Vector3>(slice.begin(), slice.end()), expected)) << "strand " << s;
        }
    }
}

// Changing strands in place and storing them leaves the hair exactly as SetStrandPoints would, in every pair of
// spaces, and a copy sharing the source's arrays does not change the source.
TEST(StrandPoints, StoredChangesEqualSetStrandPoints)
{
    const auto change = [](StrandSlice<Vector3> strand)
    {
        for (Vector3& point : strand)
        {
            point = point * 1.25f + Vector3(0.01f, -0.5f, 0.125f);
        }
    };
    for (const SpaceCase& c : spaceCases)
    {
        SCOPED_TRACE(testing::Message() << "stored " << c.storedSpace << " asked " << c.space);
        TestHair source;
        MakeHair(source, c.storedSpace);
        source.SetHasStrandToObjectTransforms(c.transforms);
        const std::vector<Vector3> original = AllVertices(source);

        TestHair expected;
        expected.CopyFrom(source, true, true, true, true, true);
        for (int s : {0, 2})
        {
            std::vector<Vector3> strand = HairTestSupport::ReadStrand(expected, s, c.space);
            change(StrandSlice<Vector3>(strand.data(), int(strand.size())));
            ASSERT_TRUE(expected.SetStrandPoints(s, 0, int(strand.size()), strand.data(), c.space));
        }

        TestHair changed;
        changed.CopyFrom(source, true, true, true, true, true);
        {
            StrandPoints points(changed, c.space, StrandPoints::Writable);
            for (int s : {0, 2})
            {
                change(points.GetWritable(s));
                EXPECT_TRUE(points.Store(s));
            }
        }
        EXPECT_TRUE(SameBits(AllVertices(changed), AllVertices(expected)));
        EXPECT_TRUE(SameBits(AllVertices(source), original));
    }
}

// Strands whose range does not lie within the vertices give empty slices and cannot be stored; the other strands
// are unaffected. Without topology, the global point count cuts the vertices into strands.
TEST(StrandPoints, StrandRanges)
{
    TestHair hair;
    MakeHair(hair, CoordinateSpace_Strand);
    const StrandTopology outside{8, 4};
    hair.SetStrandTopologies(2, 1, &outside);
    {
        StrandPoints points(hair, CoordinateSpace_Object, StrandPoints::Writable);
        EXPECT_EQ(points[0].size(), 2);
        EXPECT_EQ(points[1].size(), 5);
        EXPECT_TRUE(points[2].empty());
        EXPECT_TRUE(points.GetWritable(2).empty());
        EXPECT_FALSE(points.Store(2));
        EXPECT_TRUE(points.Store(1));
    }

    TestHair grid;
    HairTestSupport::FillGridHair(grid, 4, 3);
    const StrandPoints points(grid, CoordinateSpace_Strand);
    ASSERT_EQ(points.GetStrandCount(), 4);
    EXPECT_EQ(points.GetOffsets().GetFirstVertex(3), 9);
    EXPECT_TRUE(SameBits(points[3].back(), Vector3(3.0f, 2.0f, 0.0f)));
    StrandPoints readOnly(grid, CoordinateSpace_Strand);
    EXPECT_TRUE(readOnly.GetWritable(0).empty());
    EXPECT_FALSE(readOnly.Store(0));
}

// Over many strands (read in several blocks), strands whose range leaves the vertices are unreadable wherever they
// lie, at block edges too, and every other strand keeps its own range, on one thread or many.
TEST(StrandPoints, RangesOfManyStrandsAcrossBlocks)
{
    const int strandCount = 20000;
    const std::vector<int> outside = {0, 8191, 8192, 16384, strandCount - 1};
    for (const bool parallel : {false, true})
    {
        SCOPED_TRACE(testing::Message() << "parallel " << parallel);
        ParallelLoopsEnabled = parallel;
        TestHair hair;
        hair.SetUsesStrandTopology(true);
        hair.SetStrandCount(strandCount);
        hair.SetVertexCount(3 * strandCount);
        std::vector<StrandTopology> topologies;
        for (int s = 0; s < strandCount; ++s)
        {
            topologies.push_back(StrandTopology{3 * s, 1 + s % 3});
        }
        for (const int s : outside)
        {
            topologies[std::size_t(s)] = StrandTopology{3 * strandCount - 1, 2};
        }
        ASSERT_TRUE(hair.SetStrandTopologies(0, strandCount, topologies.data()));
        const StrandOffsets offsets(hair);
        ParallelLoopsEnabled = true;
        ASSERT_EQ(offsets.GetStrandCount(), strandCount);
        for (int s = 0; s < strandCount; ++s)
        {
            const bool out = std::find(outside.begin(), outside.end(), s) != outside.end();
            ASSERT_EQ(offsets.IsReadable(s), !out) << "strand " << s;
            ASSERT_EQ(offsets.GetFirstVertex(s), topologies[std::size_t(s)].firstVertexIndex) << "strand " << s;
            ASSERT_EQ(offsets.GetPointCount(s), topologies[std::size_t(s)].pointCount) << "strand " << s;
        }
    }
}

} // namespace StrandPointsTests
