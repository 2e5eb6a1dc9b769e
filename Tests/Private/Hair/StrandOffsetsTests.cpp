#include "Private/Hair/StrandOffsets.h"
#include "Private/Hair/StrandPoints.h"
#include "Private/ParallelFor.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Zantiv::Hirsuvel;
using HairTestSupport::TestHair;

namespace StrandOffsetsTests
{

// Enough strands for several read blocks, so that a change in a late block is one the first blocks do not see.
constexpr int StrandCount = 20000;

// A hair of strands with 1 to 3 points (by index) placed one after another, with a gap of one vertex at the end.
void MakeLayout(TestHair& hair, std::vector<StrandTopology>& topologies)
{
    topologies.clear();
    int vertex = 0;
    for (int s = 0; s < StrandCount; ++s)
    {
        const int count = 1 + s % 3;
        topologies.push_back(StrandTopology{vertex, count});
        vertex += count;
    }
    hair.SetUsesStrandTopology(true);
    hair.SetStrandCount(StrandCount);
    hair.SetVertexCount(vertex + 1);
    ASSERT_TRUE(hair.SetStrandTopologies(0, StrandCount, topologies.data()));
}

// A hair given the layout of another from the start (topologies or a global point count, counts).
void CopyLayout(const TestHair& source, TestHair& fresh)
{
    fresh.SetUsesStrandTopology(source.UsesStrandTopology());
    if (!source.UsesStrandTopology())
    {
        fresh.SetGlobalStrandPointCount(source.GetGlobalStrandPointCount());
        fresh.SetVertexCount(source.GetVertexCount());
        return;
    }
    const int strandCount = source.GetStrandCount();
    std::vector<StrandTopology> topologies(static_cast<std::size_t>(strandCount));
    ASSERT_TRUE(source.GetStrandTopologies(0, strandCount, topologies.data()));
    fresh.SetStrandCount(strandCount);
    fresh.SetVertexCount(source.GetVertexCount());
    ASSERT_TRUE(fresh.SetStrandTopologies(0, strandCount, topologies.data()));
}

void ExpectSameOffsets(const StrandOffsets& actual, const StrandOffsets& expected)
{
    ASSERT_EQ(actual.GetStrandCount(), expected.GetStrandCount());
    for (int s = 0; s < expected.GetStrandCount(); ++s)
    {
        ASSERT_EQ(actual.IsReadable(s), expected.IsReadable(s)) << "strand " << s;
        ASSERT_EQ(actual.GetFirstVertex(s), expected.GetFirstVertex(s)) << "strand " << s;
        ASSERT_EQ(actual.GetPointCount(s), expected.GetPointCount(s)) << "strand " << s;
    }
}

struct LayoutChange
{
    std::string name;
    std::function<void(TestHair&, std::vector<StrandTopology>&)> apply;
};

// Every way the layout of a hair can change after its offsets were read once (most keeping the strand and vertex
// counts, so that only the values differ): the offsets asked for afterwards are those of a hair given the new
// layout from the start, in and out of parallel loops.
TEST(StrandOffsets, FollowEveryLayoutChange)
{
    const std::vector<LayoutChange> changes = {
        {"two strands trade points, same total, late block",
         [](TestHair& hair, std::vector<StrandTopology>& t)
         {
             // Strands 17000 (3 points) and 17001 (1 point) become 1 and 3 points.
             t[17000].pointCount = 1;
             t[17001] = StrandTopology{t[17000].firstVertexIndex + 1, 3};
             ASSERT_TRUE(hair.SetStrandTopologies(17000, 2, &t[17000]));
         }},
        {"last strand moved into the gap",
         [](TestHair& hair, std::vector<StrandTopology>& t)
         {
             t.back().firstVertexIndex += 1;
             ASSERT_TRUE(hair.SetStrandTopologies(StrandCount - 1, 1, &t.back()));
         }},
        {"last strand moved beyond the vertices",
         [](TestHair& hair, std::vector<StrandTopology>& t)
         {
             t.back().firstVertexIndex += 2;
             ASSERT_TRUE(hair.SetStrandTopologies(StrandCount - 1, 1, &t.back()));
         }},
        {"vertices shrink under the last strands",
         [](TestHair& hair, std::vector<StrandTopology>&) { hair.SetVertexCount(hair.GetVertexCount() - 4); }},
        {"strands added", [](TestHair& hair, std::vector<StrandTopology>&) { hair.SetStrandCount(StrandCount + 5); }},
        {"strands deleted",
         [](TestHair& hair, std::vector<StrandTopology>&)
         {
             const unsigned removed[] = {3, 12345};
             ASSERT_TRUE(hair.DeleteStrands(removed, 2));
         }},
        {"global point count, same vertices",
         [](TestHair& hair, std::vector<StrandTopology>&)
         {
             hair.SetUsesStrandTopology(false);
             hair.SetGlobalStrandPointCount(2);
         }},
        {"copied from a hair of the same counts",
         [](TestHair& hair, std::vector<StrandTopology>& t)
         {
             TestHair other;
             other.CopyFrom(hair, true, true, false, false, false);
             std::swap(t[5], t[6]);
             ASSERT_TRUE(other.SetStrandTopologies(5, 2, &t[5]));
             hair.CopyFrom(other, true, true, false, false, false);
         }},
    };
    for (const bool parallel : {true, false})
    {
        ParallelLoopsEnabled = parallel;
        for (const LayoutChange& change : changes)
        {
            SCOPED_TRACE(change.name + (parallel ? ", parallel" : ", serial"));
            TestHair hair;
            std::vector<StrandTopology> topologies;
            MakeLayout(hair, topologies);
            const StrandOffsets before(hair);
            TestHair freshBefore;
            CopyLayout(hair, freshBefore);
            change.apply(hair, topologies);
            const StrandOffsets after(hair);
            TestHair fresh;
            CopyLayout(hair, fresh);
            ExpectSameOffsets(after, StrandOffsets(fresh));
            EXPECT_FALSE(after.SharesTableWith(before));
            // The offsets read before keep the old layout.
            ExpectSameOffsets(before, StrandOffsets(freshBefore));
        }
    }
    ParallelLoopsEnabled = true;
}

// While the layout stays, every reader shares one table, whatever else of the hair changes (points, transforms,
// the same counts set again); a reader that marks a strand unreadable changes only its own offsets.
TEST(StrandOffsets, UnchangedLayoutSharesOneTable)
{
    TestHair hair;
    std::vector<StrandTopology> topologies;
    MakeLayout(hair, topologies);
    const StrandOffsets first(hair);
    std::vector<Vector3> points(std::size_t(hair.GetVertexCount()), Vector3(0.5f, -1.0f, 2.0f));
    ASSERT_TRUE(hair.SetVertices(0, hair.GetVertexCount(), points.data(), hair.GetCoordinateSpace()));
    hair.SetStrandCount(StrandCount);
    hair.SetHasStrandToObjectTransforms(true);
    const StrandOffsets second(hair);
    EXPECT_TRUE(second.SharesTableWith(first));
    const StrandPoints strands(hair, hair.GetCoordinateSpace());
    EXPECT_TRUE(strands.GetOffsets().SharesTableWith(first));

    StrandOffsets marked(hair);
    marked.MarkUnreadable(7);
    EXPECT_FALSE(marked.IsReadable(7));
    EXPECT_FALSE(marked.SharesTableWith(first));
    EXPECT_TRUE(first.IsReadable(7));
    const StrandOffsets later(hair);
    EXPECT_TRUE(later.IsReadable(7));
    EXPECT_TRUE(later.SharesTableWith(first));
    TestHair fresh;
    CopyLayout(hair, fresh);
    ExpectSameOffsets(later, StrandOffsets(fresh));
}

} // namespace StrandOffsetsTests
