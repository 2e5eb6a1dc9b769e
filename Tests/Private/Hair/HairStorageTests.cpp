/*
 * Drives the storage of a hair object through its setters and getters and checks what every array
 * holds after writes, resizes, sharing and refused calls. A strand is a range of vertices, given
 * either by one global point count or by a topology array, and a vertex-to-strand table is derived
 * from those ranges. Feature flags decide which further arrays exist, so most tests turn flags on
 * first, then set the counts, then write and read ranges. Large tests repeat the same work with
 * parallel loops on and off, or under several thread limits, and expect equal results. Buffers are
 * often filled with values that differ from the expected ones, so that a read which writes nothing
 * shows up as a failure.
 */
#include "Private/ParallelFor.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace HairStorageTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using StrandDataType = IHair::StrandDataType;

// A hair with no data has to answer all queries without an array behind them: the counts are 0,
// the flags are off and the topology hash is 0. The flags are joined with || into one check, so a
// failure says that one of them is on, not which.
TEST(HairStorage, NewHair)
{
    TestHair hair;
    EXPECT_EQ(hair.GetStrandCount(), 0);
    EXPECT_EQ(hair.GetVertexCount(), 0);
    EXPECT_EQ(hair.GetCoordinateSpace(), CoordinateSpace_Strand);
    EXPECT_EQ(hair.GetGlobalStrandPointCount(), 0);
    EXPECT_FALSE(hair.UsesStrandTopology() || hair.HasStrandIds() || hair.HasStrandGroups() || hair.HasWidths() ||
                 hair.IsUsingPerStrandRotationAngles() || hair.HasSurfaceDependency() || hair.HasGuideDependency() ||
                 hair.HasStrandToObjectTransforms());
    EXPECT_FALSE(hair.GetReservedFlag());
    EXPECT_EQ(hair.ComputeTopologyHash(), 0u);
}

TEST(HairStorage, GlobalPointCountDefinesTheStrands)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 4);
    // The strand count is not stored here but follows from the vertices: 3 strands of 4 points
    // give 12 vertices, and 12 / 4 gives the 3 strands back.
    EXPECT_EQ(hair.GetVertexCount(), 12);
    EXPECT_EQ(hair.GetStrandCount(), 3);
    int firsts[2] = {0, 0};
    // With a global count a strand's first vertex is its index times that count, so strands 1 and
    // 2 begin at 1 * 4 = 4 and 2 * 4 = 8.
    ASSERT_TRUE(hair.GetStrandFirstVertexIndices(1, 2, firsts));
    EXPECT_EQ(firsts[0], 4);
    EXPECT_EQ(firsts[1], 8);
    StrandTopology topologies[3];
    ASSERT_TRUE(hair.GetStrandTopologies(0, 3, topologies));
    EXPECT_EQ(topologies[0].firstVertexIndex, 0);
    EXPECT_EQ(topologies[1].firstVertexIndex, 4);
    EXPECT_EQ(topologies[2].firstVertexIndex, 8);
    EXPECT_EQ(topologies[2].pointCount, 4);
    int strands[3] = {0, 0, 0};
    // The range is one of vertices, not of strands. Vertices 3, 4 and 5 lie on both sides of a
    // strand border: 3 / 4 = 0, 4 / 4 = 1 and 5 / 4 = 1.
    ASSERT_TRUE(hair.GetVertexStrandIndices(3, 3, strands));
    EXPECT_EQ(strands[0], 0);
    EXPECT_EQ(strands[1], 1);
    EXPECT_EQ(strands[2], 1);
    int counts[5];
    EXPECT_TRUE(hair.GetStrandPointCounts(1, 5, counts)); // beyond the strands: the global count
    EXPECT_EQ(counts[4], 4);

    // The 12 vertices are still there, but with 0 points per strand there is nothing to divide by,
    // so the hair must report no strands.
    hair.SetGlobalStrandPointCount(0);
    EXPECT_EQ(hair.GetStrandCount(), 0);
}

TEST(HairStorage, VertexStrandTableFollowsTheTopology)
{
    TestHair hair;
    HairTestSupport::FillHair(
        hair, {{Vector3(0, 0, 0), Vector3(0, 1, 0)}, {Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(1, 2, 0)}});
    EXPECT_TRUE(hair.ValidateVertexStrandIndices());
    int strands[5];
    ASSERT_TRUE(hair.GetVertexStrandIndices(0, 5, strands));
    EXPECT_EQ(std::vector<int>(strands, strands + 5), (std::vector<int>{0, 0, 1, 1, 1}));
    // Rewriting a topology makes the table stale; the next read rebuilds it.
    const StrandTopology shorter{2, 1};
    // Strand 1 shrinks from vertices 2 to 4 to vertex 2 alone. Vertices 3 and 4 then belong to no
    // strand and must read -1; a table kept from before would still give them strand 1.
    hair.SetStrandTopologies(1, 1, &shorter);
    ASSERT_TRUE(hair.GetVertexStrandIndices(0, 5, strands));
    EXPECT_EQ(std::vector<int>(strands, strands + 5), (std::vector<int>{0, 0, 1, -1, -1}));
}

// A pass that writes the vertex-to-strand table together with its strands: what it wrote is kept when the strands'
// ranges follow one another from the first vertex to the last, else the next reader builds the table anew. A valid
// table and a hair without strand topology give none to write.
TEST(HairStorage, VertexStrandTableWrittenByAPassIsKeptOnlyWhenItCoversEveryVertex)
{
    struct Case
    {
        const char* name;
        std::vector<StrandTopology> topologies;
        bool kept;
    };
    // With 6 vertices, the kept case runs 0+2=2, 2+3=5, 5+1=6, each range starting where the last
    // one ended and the final one ending at the vertex count. The others break one condition each:
    // strand 0 ends at 2 but strand 1 starts at 3, the ranges end at 5, the first range starts at
    // 1, or strand 0 ends at 3 while strand 1 starts at 2.
    const Case cases[] = {
        {"one after another", {{0, 2}, {2, 3}, {5, 1}}, true},
        {"a gap", {{0, 2}, {3, 2}, {5, 1}}, false},
        {"short of the last vertex", {{0, 2}, {2, 3}, {5, 0}}, false},
        {"late first vertex", {{1, 1}, {2, 3}, {5, 1}}, false},
        {"overlapping", {{0, 3}, {2, 3}, {5, 1}}, false},
    };
    const int vertexCount = 6;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestHair hair;
        hair.SetUsesStrandTopology(true);
        hair.SetStrandCount(3);
        hair.SetVertexCount(vertexCount);
        ASSERT_TRUE(hair.SetStrandTopologies(0, 3, c.topologies.data()));
        // The topologies set just above leave the table out of date, which is the state in which a
        // writer is given the array. The pointer covers one entry per vertex and the write is
        // closed by EndVertexStrandIndexWrite, whose result says whether the table was accepted.
        int* written = hair.BeginVertexStrandIndexWrite();
        ASSERT_NE(written, nullptr);
        // Not the strands' indices, so that a kept table tells itself from one built anew.
        std::fill_n(written, vertexCount, 9);
        EXPECT_EQ(hair.EndVertexStrandIndexWrite(), c.kept);
        std::vector<int> expected(std::size_t(vertexCount), c.kept ? 9 : -1);
        // For a refused table, the expected one is built in strand order over -1, so a later
        // strand takes a shared vertex. The overlapping case gives 0, 0, 1, 1, 1, 2: vertex 2 is
        // in the ranges of strands 0 and 1 and ends up with 1. The case starting late leaves
        // vertex 0 at -1.
        for (int s = 0; s < 3 && !c.kept; ++s)
        {
            const StrandTopology& topology = c.topologies[std::size_t(s)];
            std::fill_n(expected.begin() + topology.firstVertexIndex, topology.pointCount, s);
        }
        std::vector<int> table(std::size_t(vertexCount), -2);
        ASSERT_TRUE(hair.GetVertexStrandIndices(0, vertexCount, table.data()));
        EXPECT_EQ(table, expected);
        // The read above has left a valid table, kept or rebuilt, so there is nothing for a writer
        // to fill and no array is handed out.
        EXPECT_EQ(hair.BeginVertexStrandIndexWrite(), nullptr);
    }
    TestHair grid;
    HairTestSupport::FillGridHair(grid, 2, 3);
    EXPECT_EQ(grid.BeginVertexStrandIndexWrite(), nullptr);
}

// A vertex count grown for overwriting keeps the old positions, also when the array moves, and sets the other
// per-vertex arrays as SetVertexCount does; shrinking keeps the first positions.
TEST(HairStorage, VertexCountGrownForOverwritingKeepsTheOldPositions)
{
    TestHair hair;
    hair.SetUsesStrandTopology(true);
    hair.SetHasWidths(true);
    // Widths and a per-vertex channel are both in use so that the growth has other per-vertex
    // arrays to carry along. The call for overwriting leaves only the new positions unspecified,
    // and this test therefore checks no position beyond the first three.
    hair.SetStrandChannelCount(StrandDataType::PerVertex, 1);
    hair.SetVertexCount(3);
    const Vector3 positions[3] = {Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9)};
    const float widths[3] = {0.5f, 0.25f, 0.125f};
    ASSERT_TRUE(hair.SetVertices(0, 3, positions, CoordinateSpace_Strand));
    ASSERT_TRUE(hair.SetWidths(0, 3, widths));
    ASSERT_TRUE(hair.SetStrandChannelData(StrandDataType::PerVertex, 0, 0, 3, widths));
    // Enough vertices for the moved positions to be copied in several blocks.
    const int count = 200000;
    hair.SetVertexCountForOverwrite(count);
    ASSERT_EQ(hair.GetVertexCount(), count);
    Vector3 kept[3];
    ASSERT_TRUE(hair.GetVertices(0, 3, kept, CoordinateSpace_Strand));
    EXPECT_EQ(std::vector<Vector3>(kept, kept + 3), std::vector<Vector3>(positions, positions + 3));
    // Filled with -1, so that the zeros counted below can only have been written by the read.
    std::vector<float> newWidths(std::size_t(count), -1.0f);
    std::vector<float> newValues(std::size_t(count), -1.0f);
    ASSERT_TRUE(hair.GetWidths(0, count, newWidths.data()));
    ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerVertex, 0, 0, count, newValues.data()));
    EXPECT_EQ(std::vector<float>(newWidths.begin(), newWidths.begin() + 3), std::vector<float>(widths, widths + 3));
    EXPECT_EQ(newValues[2], widths[2]);
    // The three old widths are nonzero and are left out of the count, so each of the 199997 new
    // vertices has to read exactly 0, in the widths and in the channel alike.
    EXPECT_EQ(std::count(newWidths.begin() + 3, newWidths.end(), 0.0f), count - 3);
    EXPECT_EQ(std::count(newValues.begin() + 3, newValues.end(), 0.0f), count - 3);

    hair.SetVertexCountForOverwrite(2);
    ASSERT_EQ(hair.GetVertexCount(), 2);
    ASSERT_TRUE(hair.GetVertices(0, 2, kept, CoordinateSpace_Strand));
    EXPECT_EQ(kept[1], positions[1]);
}

// A hair shares another's ids and guide entries only where setting them would give the same (every id set, as many
// strands, an entry table for every strand): then it reads and finds them as set, keeps sharing them while its strand
// count stays, and a later write to either hair leaves the other as it was. Where it does not share, nothing changes.
TEST(HairStorage, IdsAndGuideEntriesAreSharedOnlyWhereSettingThemGivesTheSame)
{
    const auto idsOf = [](const TestHair& hair)
    {
        std::vector<unsigned> ids(std::size_t(hair.GetStrandCount()));
        EXPECT_TRUE(hair.GetStrandIds(0, hair.GetStrandCount(), ids.data()));
        return ids;
    };
    // Gives the total number of guide entries over all strands, or -1 when the hair refuses the
    // read, so that a refusal cannot pass for an empty table, which gives 0.
    const auto entryCountOf = [](const TestHair& hair)
    {
        int count = -1;
        return hair.GetGuideDependencyEntryCount(0, hair.GetStrandCount(), &count) ? count : -1;
    };
    const GuideDependency2 pairs[4] = {{3, 0.5f}, {4, 0.5f}, {5, 1.0f}, {6, 1.0f}};
    const unsigned firstEntries[3] = {0, 2, 3};
    struct Case
    {
        const char* name;
        int idsSet; // the source's strands given ids before it grows to three
        bool sourceEntries;
        int targetCount;
        bool idsShared;
        bool entriesShared;
    };
    // The second case stops sharing of the ids because an unset id is not the same as a set one:
    // writing InvalidStrandId means "keep", and a strand without an id then receives one. Setting
    // the source's ids on the target would thus give another result than sharing them. In the last
    // case 4 strands cannot be covered by arrays made for 3, so neither array is shared.
    const Case cases[] = {
        {"every id set, entries for every strand", 3, true, 3, true, true},
        {"an id unset", 2, true, 3, false, true},
        {"no entry table", 3, false, 3, true, false},
        {"more strands", 3, true, 4, false, false},
    };
    const unsigned givenIds[3] = {7, 9, 8};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestHair source;
        source.SetUsesStrandTopology(true);
        source.SetUsesStrandIds(true);
        source.SetHasGuideDependency(c.sourceEntries);
        // The ids are written while the source has only idsSet strands and the count is raised to
        // 3 afterwards. With idsSet = 2 the third strand comes from the growth and has no id,
        // which could not be reached by writing all three.
        source.SetStrandCount(c.idsSet);
        ASSERT_TRUE(source.SetStrandIds(0, c.idsSet, givenIds));
        source.SetStrandCount(3);
        if (c.sourceEntries)
        {
            // The offsets 0, 2, 3 over 4 pairs give strand 0 the first two pairs and strands 1 and
            // 2 one pair each; the last strand's entries end at the pair count.
            ASSERT_TRUE(source.SetGuideDependencyEntries(0, 3, firstEntries, 4, pairs));
        }
        const std::vector<unsigned> sourceIds = idsOf(source);
        TestHair target;
        target.SetUsesStrandTopology(true);
        target.SetUsesStrandIds(true);
        target.SetHasGuideDependency(true);
        target.SetStrandCount(c.targetCount);
        // Taken before the sharing calls, as a refused call must leave the target's ids exactly
        // like this.
        const std::vector<unsigned> targetIds = idsOf(target);

        EXPECT_EQ(target.ShareStrandIdsOf(source), c.idsShared);
        EXPECT_EQ(target.ShareGuideEntriesOf(source), c.entriesShared);
        EXPECT_EQ(idsOf(target), c.idsShared ? sourceIds : targetIds);
        EXPECT_EQ(entryCountOf(target), c.entriesShared ? 4 : 0);
        // Setting the same strand count again keeps what is shared.
        target.SetStrandCount(c.targetCount);
        const unsigned* sourceFirstEntries = nullptr;
        const GuideDependency2* sourcePairs = nullptr;
        const unsigned* targetFirstEntries = nullptr;
        const GuideDependency2* targetPairs = nullptr;
        std::size_t pairCount = 0;
        // Equal pointers prove that one array serves both hairs, where equal values could also
        // come from a copy. The range 0 to 2 exists in each case, also where the target has 4
        // strands.
        EXPECT_EQ(target.GetStrandIdsInPlace(0, 3) == source.GetStrandIdsInPlace(0, 3), c.idsShared);
        EXPECT_EQ(target.GetGuideEntriesInPlace(targetFirstEntries, targetPairs, pairCount) &&
                      source.GetGuideEntriesInPlace(sourceFirstEntries, sourcePairs, pairCount) &&
                      targetFirstEntries == sourceFirstEntries && targetPairs == sourcePairs,
                  c.entriesShared);
        if (c.idsShared)
        {
            int found[3] = {-1, -1, -1};
            // The look-up has to work on ids that arrived by sharing and not through SetStrandIds.
            // The ids 7, 9, 8 are not in rising order, so the answers 0, 1, 2 are strand indices
            // and not ranks.
            ASSERT_TRUE(target.GetStrandIndices(givenIds, 3, found));
            EXPECT_EQ(std::vector<int>(found, found + 3), (std::vector<int>{0, 1, 2}));
            const unsigned renumbered[3] = {1, 2, 3};
            // The first write to a shared array must give the target an array of its own. If it
            // wrote in place, the source would read 1, 2, 3 as well.
            ASSERT_TRUE(target.SetStrandIds(0, 3, renumbered));
            EXPECT_EQ(idsOf(source), sourceIds);
            EXPECT_EQ(idsOf(target), (std::vector<unsigned>{1, 2, 3}));
        }
        if (c.entriesShared)
        {
            const unsigned oneEach[3] = {0, 1, 2};
            // Writes one pair per strand into the target only: its total drops from 4 to 3 while
            // the source still counts 4, so both the offsets and the pairs were separated before
            // the write.
            ASSERT_TRUE(target.SetGuideDependencyEntries(0, 3, oneEach, 3, pairs));
            EXPECT_EQ(entryCountOf(target), 3);
            EXPECT_EQ(entryCountOf(source), 4);
        }
    }
}

TEST(HairStorage, LargeVertexTablesAndIdLookUpsAgreeOnAnyThreadCount)
{
    // Enough strands for the table and the look-ups to be split into blocks: strands of 0 to 3 points with gaps,
    // then the same with one range overlapping the one before (the later strand keeps the shared vertex).
    const int count = 40000;
    for (const bool overlap : {false, true})
    {
        std::vector<StrandTopology> topologies;
        int first = 0;
        for (int s = 0; s < count; ++s)
        {
            // Strand s has s % 4 points and every seventh strand is followed by two unused
            // vertices. Strand 0 is empty and leaves vertices 0 and 1 free, so strand 1 starts at
            // 2, strand 2 at 3 and strand 3 at 5. Strand 7 starts at 11 with 3 points, so vertices
            // 14 and 15 are a gap.
            topologies.push_back(StrandTopology{first, s % 4});
            first += s % 4 + (s % 7 == 0 ? 2 : 0);
        }
        if (overlap)
        {
            // Strand 30001 has 30001 % 4 = 1 point, strand 30000 has none and no gap lies between
            // them. One vertex back is therefore the last vertex of strand 29999, and the single
            // point of strand 30001 now competes for it.
            topologies[30001].firstVertexIndex -= 1;
        }
        std::vector<unsigned> ids(static_cast<std::size_t>(count));
        for (int s = 0; s < count; ++s)
        {
            // Ids 1, 4, 7 and so on: distinct, different from the strand indices, and leaving 2
            // unused for the failing look-up.
            ids[std::size_t(s)] = unsigned(3 * s + 1);
        }
        // Entry s of the reversed list holds the id of strand count - 1 - s, so the expected
        // answer differs from the position in the list. Only entry 17 has no strand and must give
        // -1 without spoiling the entries after it.
        std::vector<unsigned> lookup(ids.rbegin(), ids.rend());
        lookup[17] = 2; // no strand has it
        std::vector<std::vector<int>> tables;
        for (const bool parallel : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "overlap " << overlap << ", parallel " << parallel);
            ParallelLoopsEnabled = parallel;
            TestHair hair;
            hair.SetUsesStrandTopology(true);
            hair.SetStrandCount(count);
            hair.SetVertexCount(first);
            ASSERT_TRUE(hair.SetStrandTopologies(0, count, topologies.data()));
            hair.SetUsesStrandIds(true);
            ASSERT_TRUE(hair.SetStrandIds(0, count, ids.data()));
            std::vector<int> table(static_cast<std::size_t>(first), 7);
            const bool read = hair.GetVertexStrandIndices(0, first, table.data());
            std::vector<int> reversed(static_cast<std::size_t>(count), 7);
            std::vector<int> indices(static_cast<std::size_t>(count), 7);
            const bool oneMissing = hair.GetStrandIndices(lookup.data(), count, reversed.data());
            const bool allFound = hair.GetStrandIndices(ids.data(), count, indices.data());
            // ParallelLoopsEnabled is shared by the whole program. The results are held in locals
            // and the switch is turned back on before they are checked, because a failing ASSERT
            // leaves the function and would skip a later reset.
            ParallelLoopsEnabled = true;
            ASSERT_TRUE(read);
            EXPECT_FALSE(oneMissing);
            EXPECT_TRUE(allFound);
            for (int s = 0; s < count; ++s)
            {
                ASSERT_EQ(indices[std::size_t(s)], s);
                ASSERT_EQ(reversed[std::size_t(s)], s == 17 ? -1 : count - 1 - s);
            }
            const int shared = topologies[30001].firstVertexIndex;
            // The vertex goes to strand 30001 in both rounds. Without the overlap it is that
            // strand's own vertex; with it, strand 29999 claims it too, and the later strand has
            // to win even if the two are handled in different blocks.
            EXPECT_EQ(table[std::size_t(shared)], topologies[30001].pointCount > 0 ? 30001 : -1);
            EXPECT_EQ(table[std::size_t(topologies[7].firstVertexIndex + 3)], -1); // a gap
            tables.push_back(table);

            // New ranges over the same vertices, gaps elsewhere and unused vertices at the end: the table built
            // again over the old one holds nothing of it.
            std::vector<StrandTopology> moved;
            std::vector<int> expected(static_cast<std::size_t>(first), -1);
            int next = 1;
            // The second layout starts at vertex 1 and gives strand s s % 3 points, with one free
            // vertex after every fifth strand: strand 1 takes vertex 2, strand 2 takes 3 and 4,
            // strand 4 takes 5. Vertices that had a strand in the first layout fall into gaps here
            // and must go back to -1.
            for (int s = 0; s < count; ++s)
            {
                moved.push_back(StrandTopology{next, s % 3});
                for (int k = 0; k < s % 3; ++k)
                {
                    expected[std::size_t(next + k)] = s;
                }
                next += s % 3 + (s % 5 == 0 ? 1 : 0);
            }
            // The new ranges must fit the existing vertices and also leave some unused at the end.
            // They stop at 48000 of 71430 vertices, so more than 23000 entries at the end of the
            // old table have to be cleared.
            ASSERT_LT(next, first);
            ASSERT_TRUE(hair.SetStrandTopologies(0, count, moved.data()));
            ParallelLoopsEnabled = parallel;
            const bool readAgain = hair.GetVertexStrandIndices(0, first, table.data());
            ParallelLoopsEnabled = true;
            ASSERT_TRUE(readAgain);
            EXPECT_EQ(table, expected);
        }
        // Only the tables of the first layout were stored, one per mode. Comparing them shows that
        // the order in which blocks finish does not decide who owns a vertex.
        EXPECT_EQ(tables[0], tables[1]);
    }
}

TEST(HairStorage, EntriesAndIdsSetAgainOverWholeTablesMatchAFreshHair)
{
    // Whole tables written again over many strands, unchanged or changed in one place: at a block's edge, in the
    // last block, a weight of -0 for 0 (equal as numbers, not as bits), a pair moved to another strand (the same
    // total in another layout). The hair ends as one given the new values from the start.
    const int count = 70000;
    std::vector<unsigned> offsets;
    std::vector<GuideDependency2> pairs;
    // Strand s gets 1 + s % 3 pairs, so the offsets begin 0, 1, 3, 6. A third pair, where there is
    // one, has weight 0, which the negative zero case needs.
    for (int s = 0; s < count; ++s)
    {
        offsets.push_back(unsigned(pairs.size()));
        for (int k = 0; k < 1 + s % 3; ++k)
        {
            pairs.push_back(GuideDependency2{s + k, k == 2 ? 0.0f : 0.5f});
        }
    }
    std::vector<unsigned> ids(static_cast<std::size_t>(count));
    for (int s = 0; s < count; ++s)
    {
        ids[std::size_t(s)] = unsigned(5 * s + 3);
    }
    struct Change
    {
        const char* name;
        void (*apply)(std::vector<unsigned>& offsets, std::vector<GuideDependency2>& pairs, std::vector<unsigned>& ids);
    };
    // Each change is small on purpose: a setter that compares new values with stored ones and
    // skips equal blocks must still notice one differing element. The new ids 1, 2 and 4 are not
    // of the form 5 * s + 3, so they collide with no other strand.
    const Change changes[] = {
        {"nothing", [](std::vector<unsigned>&, std::vector<GuideDependency2>&, std::vector<unsigned>&) {}},
        {"first strand",
         [](std::vector<unsigned>&, std::vector<GuideDependency2>& p, std::vector<unsigned>& i)
         {
             p[0].guideIndex = 9;
             i[0] = 1;
         }},
        {"block edge",
         [](std::vector<unsigned>& o, std::vector<GuideDependency2>& p, std::vector<unsigned>& i)
         {
             p[o[16384]].weight = 0.25f;
             i[16384] = 2;
         }},
        {"last strand",
         [](std::vector<unsigned>&, std::vector<GuideDependency2>& p, std::vector<unsigned>& i)
         {
             p.back().guideIndex = -1;
             i.back() = 4;
         }},
        {"negative zero",
         [](std::vector<unsigned>& o, std::vector<GuideDependency2>& p, std::vector<unsigned>& i)
         {
             // Strand 40001 has 40001 % 3 = 2 and therefore 3 pairs; index 2 is the one with
             // weight 0. Comparing with == would find 0 and -0 equal and leave the old bits in
             // place.
             p[o[40001] + 2].weight = -0.0f;
             i[40001] = InvalidStrandId; // keeps its id
         }},
        {"pair moved",
         [](std::vector<unsigned>& o, std::vector<GuideDependency2>&, std::vector<unsigned>& i)
         {
             // Strand 50000 goes from 3 pairs to 4 and strand 50001 from 1 pair to none. The pairs
             // and their total stay the same, so only a comparison of the offsets can see this
             // change.
             o[50001] += 1; // strand 50000 takes the first pair of strand 50001
             // The same set of ids in another order: no id is new and none disappears, yet two
             // look-up results have to change places.
             std::swap(i[1024], i[1025]);
         }},
    };
    // Reads a hair back into the three vectors. The total is asked for first because the pair
    // buffer has to be large enough for the entries, and its size is passed along as the capacity.
    const auto read = [&](const TestHair& hair, std::vector<int>& readOffsets, std::vector<GuideDependency2>& readPairs,
                          std::vector<unsigned>& readIds)
    {
        int total = 0;
        readOffsets.assign(std::size_t(count), -1);
        readIds.assign(std::size_t(count), 0u);
        ASSERT_TRUE(hair.GetGuideDependencyEntryCount(0, count, &total));
        readPairs.assign(std::size_t(total), GuideDependency2{0, 0.0f});
        ASSERT_TRUE(hair.GetGuideDependencyEntries(0, count, readOffsets.data(), unsigned(total), readPairs.data()));
        ASSERT_TRUE(hair.GetStrandIds(0, count, readIds.data()));
    };
    const auto make = [&](TestHair& hair)
    {
        hair.SetUsesStrandTopology(true);
        hair.SetHasGuideDependency(true);
        hair.SetUsesStrandIds(true);
        hair.SetStrandCount(count);
    };
    for (const bool parallel : {false, true})
    {
        for (const Change& change : changes)
        {
            SCOPED_TRACE(testing::Message() << change.name << ", parallel " << parallel);
            ParallelLoopsEnabled = parallel;
            TestHair hair;
            make(hair);
            ASSERT_TRUE(hair.SetGuideDependencyEntries(0, count, offsets.data(), int(pairs.size()), pairs.data()));
            ASSERT_TRUE(hair.SetStrandIds(0, count, ids.data()));
            std::vector<unsigned> newOffsets = offsets;
            std::vector<GuideDependency2> newPairs = pairs;
            std::vector<unsigned> newIds = ids;
            change.apply(newOffsets, newPairs, newIds);
            const bool entriesSet =
                hair.SetGuideDependencyEntries(0, count, newOffsets.data(), int(newPairs.size()), newPairs.data());
            const bool idsSet = hair.SetStrandIds(0, count, newIds.data());
            TestHair fresh;
            make(fresh);
            // The changed hair keeps strand 40001's earlier id, but a fresh hair has none to keep
            // and would be given some other one. The id that must have been kept, 5 * 40001 + 3 =
            // 200008, is put in its place before the fresh hair is set. In the other cases nothing
            // matches and the list stays as it is.
            std::replace(newIds.begin(), newIds.end(), InvalidStrandId, ids[40001]);
            ASSERT_TRUE(
                fresh.SetGuideDependencyEntries(0, count, newOffsets.data(), int(newPairs.size()), newPairs.data()));
            ASSERT_TRUE(fresh.SetStrandIds(0, count, newIds.data()));
            ParallelLoopsEnabled = true;
            EXPECT_TRUE(entriesSet);
            EXPECT_TRUE(idsSet);
            std::vector<int> o[2];
            std::vector<GuideDependency2> p[2];
            std::vector<unsigned> i[2];
            read(hair, o[0], p[0], i[0]);
            read(fresh, o[1], p[1], i[1]);
            EXPECT_EQ(o[0], o[1]);
            ASSERT_EQ(p[0].size(), p[1].size());
            // The bytes are compared because operator== on floats takes 0 and -0 as equal, so a
            // weight that was not rewritten would go unseen.
            EXPECT_EQ(std::memcmp(p[0].data(), p[1].data(), p[0].size() * sizeof(GuideDependency2)), 0);
            EXPECT_EQ(i[0], i[1]);
            std::vector<int> indices(static_cast<std::size_t>(count), -2);
            EXPECT_TRUE(hair.GetStrandIndices(newIds.data(), count, indices.data()));
            // The id map has to agree with the id array after the second write. In the pair moved
            // case a map left from the first write would still return 1024 and 1025 the old way
            // round.
            for (int s = 0; s < count; ++s)
            {
                ASSERT_EQ(indices[std::size_t(s)], s);
            }
        }
    }
}

TEST(HairStorage, LargeRecordArraysKeepEveryBlockOnAnyThreadCount)
{
    // Enough strands for every whole-array copy and check to go in several blocks: guide entries of 0 to 3 pairs
    // per strand, surface positions, topologies, transforms and ids written, read back, rewritten in part and
    // refused where a bad offset sits at a block's edge.
    const int count = 140000;
    // Strand and slot can be read back from the pair: with at most 3 pairs per strand, strand * 4
    // + k is different for each of them, so a pair copied to a wrong place cannot match by chance.
    const auto pairOf = [](int strand, int k) { return GuideDependency2{strand * 4 + k, 0.25f * float(k + 1)}; };
    // Builds the pairs and offsets for n strands from first on. The offsets count from the start
    // of the range and not from strand 0, which is what the setter expects for a range in the
    // middle.
    const auto entries = [&](int first, int n, int (*perStrand)(int), std::vector<unsigned>& offsets)
    {
        std::vector<GuideDependency2> pairs;
        offsets.clear();
        for (int s = first; s < first + n; ++s)
        {
            offsets.push_back(unsigned(pairs.size()));
            for (int k = 0; k < perStrand(s); ++k)
            {
                pairs.push_back(pairOf(s, k));
            }
        }
        return pairs;
    };
    const auto fourCycle = [](int s) { return s % 4; };
    const auto threeCycle = [](int s) { return (s + 1) % 3; };
    for (const bool parallel : {false, true})
    {
        SCOPED_TRACE(testing::Message() << "parallel " << parallel);
        ParallelLoopsEnabled = parallel;
        TestHair hair;
        hair.SetUsesStrandTopology(true);
        hair.SetHasGuideDependency(true);
        hair.SetHasSurfaceDependency(true);
        hair.SetHasStrandToObjectTransforms(true);
        hair.SetStrandCount(count);
        hair.SetVertexCount(2 * count);

        // Entries of every strand, then of a middle range with other counts: later strands keep theirs.
        std::vector<unsigned> offsets;
        std::vector<GuideDependency2> pairs = entries(0, count, fourCycle, offsets);
        ASSERT_TRUE(hair.SetGuideDependencyEntries(0, count, offsets.data(), int(pairs.size()), pairs.data()));
        std::vector<unsigned> middleOffsets;
        // The range covers strands 50000 to 89999 and replaces 60000 pairs by 39999. The pairs of
        // all strands from 90000 on must therefore move down, and their offsets with them.
        const std::vector<GuideDependency2> middle = entries(50000, 40000, threeCycle, middleOffsets);
        ASSERT_TRUE(
            hair.SetGuideDependencyEntries(50000, 40000, middleOffsets.data(), int(middle.size()), middle.data()));
        // The starts are the whole hair, the strand just before the rewritten range, the last
        // strand inside it and one well past it. Whatever the start, the offsets read back begin
        // at 0, so the stored ones have to be shifted by the first strand's offset.
        for (const int start : {0, 49999, 89999, 100003})
        {
            const int n = count - start;
            int total = 0;
            ASSERT_TRUE(hair.GetGuideDependencyEntryCount(start, n, &total));
            std::vector<int> readOffsets(static_cast<std::size_t>(n), -1);
            std::vector<GuideDependency2> readPairs(static_cast<std::size_t>(total));
            ASSERT_TRUE(
                hair.GetGuideDependencyEntries(start, n, readOffsets.data(), unsigned(total), readPairs.data()));
            int expectedOffset = 0;
            for (int s = start; s < count; ++s)
            {
                ASSERT_EQ(readOffsets[std::size_t(s - start)], expectedOffset) << "strand " << s;
                const int entryCount = s >= 50000 && s < 90000 ? threeCycle(s) : fourCycle(s);
                for (int k = 0; k < entryCount; ++k)
                {
                    const GuideDependency2& pair = readPairs[std::size_t(expectedOffset + k)];
                    ASSERT_EQ(pair.guideIndex, pairOf(s, k).guideIndex) << "strand " << s;
                    ASSERT_EQ(pair.weight, pairOf(s, k).weight) << "strand " << s;
                }
                expectedOffset += entryCount;
            }
            EXPECT_EQ(expectedOffset, total);
        }
        // The faults sit at the first place an offset can decrease, on both sides of a block edge
        // and at the very end. A check that compares neighbours only inside a block would miss the
        // pair 16383 and 16384. At index 1 the value 0 - 1 wraps to the largest unsigned number,
        // which is beyond the pairs as well.
        for (const int bad : {1, 16384, 16385, count - 1})
        {
            std::vector<unsigned> decreasing = offsets;
            decreasing[std::size_t(bad)] = decreasing[std::size_t(bad) - 1] - 1;
            EXPECT_FALSE(hair.SetGuideDependencyEntries(0, count, decreasing.data(), int(pairs.size()), pairs.data()))
                << "offset " << bad;
        }
        int totalAfter = 0;
        ASSERT_TRUE(hair.GetGuideDependencyEntryCount(0, count, &totalAfter));
        // Four strands in a row hold 0 + 1 + 2 + 3 = 6 pairs, so the first write stored 210000 and
        // the middle range held 40000 / 4 * 6 = 60000 of them. With 39999 new ones the total is
        // 189999. It also shows that the refused writes above stored nothing.
        EXPECT_EQ(totalAfter, int(pairs.size()) - 40000 / 4 * 6 + int(middle.size()));

        // Whole arrays of positions, topologies and transforms come back as written.
        std::vector<MeshSurfacePosition> positions;
        std::vector<StrandTopology> topologies;
        std::vector<StrandTransform> transforms;
        for (int s = 0; s < count; ++s)
        {
            // The strand index goes into each record, so a block copied to the wrong place gives a
            // wrong value and not just a repeated one.
            positions.push_back(MeshSurfacePosition{s, Vector3(float(s), 0.5f, 0.25f)});
            topologies.push_back(StrandTopology{2 * s, 2});
            StrandTransform transform = StrandTransform::Identity();
            transform.setColumn(3, Vector3(float(s), -1.0f, 2.0f));
            transforms.push_back(transform);
        }
        ASSERT_TRUE(hair.SetSurfaceDependencies(0, count, positions.data()));
        ASSERT_TRUE(hair.SetStrandTopologies(0, count, topologies.data()));
        ASSERT_TRUE(hair.SetStrandToObjectTransforms(0, count, transforms.data()));
        std::vector<MeshSurfacePosition> readPositions(static_cast<std::size_t>(count));
        std::vector<StrandTopology> readTopologies(static_cast<std::size_t>(count));
        std::vector<StrandTransform> readTransforms(static_cast<std::size_t>(count));
        ASSERT_TRUE(hair.GetSurfaceDependencies(0, count, readPositions.data()));
        ASSERT_TRUE(hair.GetStrandTopologies(0, count, readTopologies.data()));
        ASSERT_TRUE(hair.GetStrandToObjectTransforms(0, count, readTransforms.data()));
        for (int s = 0; s < count; ++s)
        {
            ASSERT_EQ(readPositions[std::size_t(s)].faceIndex, s);
            ASSERT_EQ(readPositions[std::size_t(s)].barycentricCoordinate,
                      positions[std::size_t(s)].barycentricCoordinate);
            ASSERT_EQ(readTopologies[std::size_t(s)].firstVertexIndex, 2 * s);
            ASSERT_EQ(readTransforms[std::size_t(s)], transforms[std::size_t(s)]) << "strand " << s;
        }

        // Ids: a strand without one given "keep" receives one even when every other id stays; the same ids again
        // change nothing; one new id in the last block is taken.
        TestHair identified;
        // One strand fewer than needed is given ids, then the count is raised, which leaves
        // exactly the last strand without one. Writing the whole array with InvalidStrandId in
        // that place tests a write where every other id is equal to the stored one: it must not be
        // skipped, since the last strand still has to get its id.
        identified.SetUsesStrandTopology(true);
        identified.SetUsesStrandIds(true);
        identified.SetStrandCount(count - 1);
        std::vector<unsigned> ids(static_cast<std::size_t>(count));
        for (int s = 0; s < count; ++s)
        {
            ids[std::size_t(s)] = unsigned(3 * s + 1);
        }
        ASSERT_TRUE(identified.SetStrandIds(0, count - 1, ids.data()));
        identified.SetStrandCount(count);
        ids.back() = InvalidStrandId;
        ASSERT_TRUE(identified.SetStrandIds(0, count, ids.data()));
        std::vector<unsigned> stored(static_cast<std::size_t>(count));
        ASSERT_TRUE(identified.GetStrandIds(0, count, stored.data()));
        // The ids in use are 3 * s + 1 and so begin at 1. Id 0 is free and is the one handed out.
        EXPECT_EQ(stored.back(), 0u);
        ids.back() = 0u;
        EXPECT_EQ(stored, ids);
        const std::vector<unsigned> keep(static_cast<std::size_t>(count), InvalidStrandId);
        std::vector<unsigned> changed = ids;
        changed[std::size_t(count - 2)] = 2u;
        // Three whole writes in a row: all "keep", then the ids already stored, then the same with
        // strand count - 2 given id 2. The first two must change nothing and the last must take
        // the one difference.
        for (const std::vector<unsigned>* written :
             std::initializer_list<const std::vector<unsigned>*>{&keep, &ids, &changed})
        {
            ASSERT_TRUE(identified.SetStrandIds(0, count, written->data()));
        }
        ASSERT_TRUE(identified.GetStrandIds(0, count, stored.data()));
        EXPECT_EQ(stored, changed);
        std::vector<int> indices(static_cast<std::size_t>(count), -1);
        const bool found = identified.GetStrandIndices(changed.data(), count, indices.data());
        int oldIdIndex = 0;
        // The replaced id of strand count - 2 must have left the map. If it stayed, the look-up
        // would still find a strand for an id that none carries.
        const bool oldIdFound = identified.GetStrandIndices(&ids[std::size_t(count - 2)], 1, &oldIdIndex);
        ParallelLoopsEnabled = true;
        EXPECT_TRUE(found);
        EXPECT_FALSE(oldIdFound);
        for (int s = 0; s < count; ++s)
        {
            ASSERT_EQ(indices[std::size_t(s)], s);
        }
    }
}

// Widths have two defaults. Without the flag every vertex reads 1, and turning the flag on stores
// that 1 for the vertices that exist; vertices added later start at 0.
TEST(HairStorage, Widths)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 3);
    float widths[6];
    ASSERT_TRUE(hair.GetWidths(0, 6, widths));
    EXPECT_EQ(std::vector<float>(widths, widths + 6), std::vector<float>(6, 1.0f));
    EXPECT_FALSE(hair.SetWidths(0, 1, widths)); // no widths to store into
    hair.SetHasWidths(true);
    ASSERT_TRUE(hair.GetWidths(0, 6, widths));
    EXPECT_EQ(std::vector<float>(widths, widths + 6), std::vector<float>(6, 1.0f));
    hair.SetVertexCount(8);
    // Vertices 5 to 7 cross the growth from 6 to 8: vertex 5 was there when the flag was set and
    // has 1, while 6 and 7 are new and have 0. The next range, 7 + 2 = 9, goes beyond the 8
    // vertices and is refused.
    ASSERT_TRUE(hair.GetWidths(5, 3, widths));
    EXPECT_EQ(widths[0], 1.0f);
    EXPECT_EQ(widths[1], 0.0f);
    EXPECT_EQ(widths[2], 0.0f);
    EXPECT_FALSE(hair.GetWidths(7, 2, widths));
    EXPECT_FALSE(hair.GetWidths(-1, 1, widths));
    // Turning the flag off empties the stored array as well, so the values do not come back if the
    // flag is set again.
    hair.SetHasWidths(false);
    EXPECT_TRUE(hair.WidthHolder().Read().empty());
}

TEST(HairStorage, StrandIds)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 2);
    hair.SetUsesStrandIds(true);
    unsigned ids[3];
    ASSERT_TRUE(hair.GetStrandIds(0, 3, ids));
    EXPECT_EQ(ids[0], InvalidStrandId);

    const unsigned assigned[3] = {10, 11, 12};
    ASSERT_TRUE(hair.SetStrandIds(0, 3, assigned));
    const unsigned keep[2] = {InvalidStrandId, 20};
    // InvalidStrandId in a write means "leave this strand's id alone": strand 1 keeps 11 while
    // strand 2 changes from 12 to 20.
    ASSERT_TRUE(hair.SetStrandIds(1, 2, keep));
    ASSERT_TRUE(hair.GetStrandIds(0, 3, ids));
    EXPECT_EQ(std::vector<unsigned>(ids, ids + 3), (std::vector<unsigned>{10, 11, 20}));

    const unsigned lookup[3] = {20, 99, 10};
    int indices[3] = {7, 7, 7};
    // One unknown id makes the whole call answer false, yet every result is written: 20 is at
    // strand 2, 99 gives -1 and 10 is at strand 0. Callers can use the entries that were found
    // even after a false.
    EXPECT_FALSE(hair.GetStrandIndices(lookup, 3, indices));
    EXPECT_EQ(std::vector<int>(indices, indices + 3), (std::vector<int>{2, -1, 0}));
    EXPECT_TRUE(hair.IsStrandIdMappingValid());

    // Bad input is answered in two ways. A range beyond the strands, 2 + 2 over 3, returns false,
    // while a null pointer with a nonzero count or a negative count throws std::out_of_range and
    // reports the failed condition.
    EXPECT_FALSE(hair.SetStrandIds(2, 2, assigned));
    EXPECT_THROW(hair.SetStrandIds(0, 1, nullptr), std::out_of_range);
    EXPECT_THROW(hair.SetStrandIds(0, -1, assigned), std::out_of_range);
    EXPECT_EQ(capture.LastCondition(), "data == nullptr ? size() == 0 : size() >= 0");

    // An unassigned strand given "keep" receives id 0 when it is free.
    hair.SetUsesStrandTopology(true);
    hair.SetStrandCount(4);
    ASSERT_TRUE(hair.SetStrandIds(3, 1, keep));
    ASSERT_TRUE(hair.GetStrandIds(3, 1, ids));
    EXPECT_EQ(ids[0], 0u);

    // Shrinking to nothing empties the map; growing again gives unassigned ids.
    hair.SetStrandCount(0);
    EXPECT_FALSE(hair.GetStrandIndices(assigned, 1, indices));
    hair.SetStrandCount(2);
    ASSERT_TRUE(hair.GetStrandIds(0, 2, ids));
    EXPECT_EQ(ids[1], InvalidStrandId);

    // Without ids the indices stand in for them.
    hair.SetUsesStrandIds(false);
    // This overload takes the hair as an argument and answers with the indices themselves when
    // there are no ids. The range 5 to 6 is accepted although the hair has only 2 strands, so it
    // is not checked against the strand count.
    ASSERT_TRUE(IHair::GetStrandIds(hair, 5, 2, ids));
    EXPECT_EQ(ids[0], 5u);
    EXPECT_EQ(ids[1], 6u);
}

TEST(HairStorage, TransformsWithoutTheFlagAreIdentities)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 2);
    StrandTransform transforms[2];
    // Set to zero so that the identity checked below must come from the call and not from the
    // array's initial contents.
    transforms[1] = StrandTransform::Zero();
    ASSERT_TRUE(hair.GetStrandToObjectTransforms(0, 2, transforms));
    EXPECT_EQ(transforms[1], StrandTransform::Identity());
    // Reading and writing differ when the flag is off: a read yields identities, but a write has
    // no array to go to and throws.
    EXPECT_THROW(hair.SetStrandToObjectTransforms(0, 1, transforms), std::out_of_range);

    hair.SetUsesStrandTopology(true);
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetStrandCount(2);
    // With the flag on, a range past the strands throws (1 + 2 is more than 2), while a null
    // pointer returns false and reports its condition. Callers have to be ready for both.
    EXPECT_THROW(hair.GetStrandToObjectTransforms(1, 2, transforms), std::out_of_range);
    EXPECT_FALSE(hair.GetStrandToObjectTransforms(0, 1, nullptr));
    EXPECT_EQ(capture.LastCondition(), "result != nullptr");
    EXPECT_FALSE(hair.SetStrandToObjectTransforms(0, 1, nullptr));
    EXPECT_EQ(capture.LastCondition(), "values != nullptr");
    EXPECT_THROW(hair.ValidateStrandToObjectTransforms__deprecated(), std::logic_error);
}

// Transforms and surface positions read where they lie are the ones a copy gives; a range they do not cover, or a
// hair without transforms, gives none (the reader then copies, and gets identities or the copy's errors).
TEST(HairStorage, ArraysReadInPlaceAreTheStoredOnes)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 5, 2);
    EXPECT_EQ(hair.GetStrandToObjectTransformsInPlace(0, 5), nullptr);
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetHasSurfaceDependency(true);
    hair.SetStrandCount(5);
    std::vector<StrandTransform> transforms;
    std::vector<MeshSurfacePosition> positions;
    for (int s = 0; s < 5; ++s)
    {
        StrandTransform transform = StrandTransform::Identity();
        transform.setColumn(3, Vector3(float(s), -2.0f, 0.5f));
        transforms.push_back(transform);
        positions.push_back(MeshSurfacePosition{3 * s, Vector3(0.5f, 0.25f, float(s))});
    }
    ASSERT_TRUE(hair.SetStrandToObjectTransforms(0, 5, transforms.data()));
    ASSERT_TRUE(hair.SetSurfaceDependencies(0, 5, positions.data()));
    struct Range
    {
        int first;
        int count;
        bool inPlace;
    };
    // Only a non-empty range inside the 5 strands gives a pointer. An empty range gives none even
    // though it fits, so a null result is not a sign of bad input. 3 + 3 = 6 and 5 + 1 = 6 both
    // run past the end.
    for (const Range& range : {Range{0, 5, true}, Range{2, 3, true}, Range{4, 1, true}, Range{0, 0, false},
                               Range{-1, 2, false}, Range{3, 3, false}, Range{5, 1, false}})
    {
        SCOPED_TRACE(testing::Message() << "strands " << range.first << " + " << range.count);
        const StrandTransform* const transformsInPlace =
            hair.GetStrandToObjectTransformsInPlace(range.first, range.count);
        const MeshSurfacePosition* const positionsInPlace =
            hair.GetSurfaceDependenciesInPlace(range.first, range.count);
        ASSERT_EQ(transformsInPlace != nullptr, range.inPlace);
        ASSERT_EQ(positionsInPlace != nullptr, range.inPlace);
        // The loop condition tests inPlace first because the pointers are null for the refused
        // ranges. The pointer addresses the first strand of the range, so element k belongs to
        // strand first + k.
        for (int k = 0; range.inPlace && k < range.count; ++k)
        {
            const std::size_t s = std::size_t(range.first + k);
            EXPECT_EQ(transformsInPlace[k], transforms[s]);
            EXPECT_EQ(positionsInPlace[k].faceIndex, positions[s].faceIndex);
            EXPECT_EQ(positionsInPlace[k].barycentricCoordinate, positions[s].barycentricCoordinate);
        }
    }
}

TEST(HairStorage, StrandTopologiesBeyondTheArrayAreALogicError)
{
    ReportCapture capture;
    TestHair hair;
    hair.SetUsesStrandTopology(true);
    hair.SetStrandCount(2);
    const StrandTopology topologies[2] = {{0, 1}, {1, 1}};
    // Strands 1 and 2 are asked for where only 0 and 1 exist. The setter throws here, while the
    // getter below returns false for the same range.
    EXPECT_THROW(hair.SetStrandTopologies(1, 2, topologies), std::logic_error);
    EXPECT_TRUE(hair.SetStrandTopologies(0, 2, topologies));
    // The cast removes const only to fit the output parameter. The array itself is const, so the
    // call has to be refused before it writes a single element.
    EXPECT_FALSE(hair.GetStrandTopologies(1, 2, const_cast<StrandTopology*>(topologies)));
}

// What SetStrandCount and SetVertexCount do to each array in use.
TEST(HairStorage, ResizingFollowsTheFlags)
{
    TestHair hair;
    hair.SetUsesStrandTopology(true);
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetHasSurfaceDependency(true);
    hair.SetHasGuideDependency(true);
    hair.SetUsesStrandIds(true);
    hair.SetHasStrandGroups(true);
    hair.SetUsingPerStrandRotationAngles(true);
    hair.SetHasWidths(true);
    hair.SetStrandChannelCount(StrandDataType::PerStrand, 1);
    hair.SetStrandChannelCount(StrandDataType::PerVertex, 1);
    hair.SetTextureCoordinateChannelCount(2);
    const Vector3 uv(0.5f, 0.5f, 0.0f);
    hair.SetStrandCount(1);
    hair.SetVertexCount(1);
    // The data type passed in decides the layout of the channel: channel 0 becomes one value per
    // strand and channel 1 one per vertex. They must then follow different counts when the hair is
    // resized.
    ASSERT_TRUE(hair.SetTextureCoordinates(0, 0, 1, &uv, StrandDataType::PerStrand));
    ASSERT_TRUE(hair.SetTextureCoordinates(1, 0, 1, &uv, StrandDataType::PerVertex));

    // Strands grow from 1 to 3 and vertices from 1 to 4, so the strands and vertices read below, 2
    // and 3, did not exist before. Each local starts with a value other than the expected default,
    // for example group 5 for 0, so a read that leaves it alone fails.
    hair.SetStrandCount(3);
    hair.SetVertexCount(4);
    EXPECT_EQ(hair.GetStrandCount(), 3);
    StrandTopology topology;
    ASSERT_TRUE(hair.GetStrandTopologies(2, 1, &topology));
    EXPECT_EQ(topology.firstVertexIndex, 0);
    EXPECT_EQ(topology.pointCount, 0);
    MeshSurfacePosition position;
    ASSERT_TRUE(hair.GetSurfaceDependencies(2, 1, &position));
    EXPECT_EQ(position.faceIndex, -1);
    StrandTransform transform = StrandTransform::Zero();
    ASSERT_TRUE(hair.GetStrandToObjectTransforms(2, 1, &transform));
    EXPECT_EQ(transform, StrandTransform::Identity());
    unsigned id = 0;
    ASSERT_TRUE(hair.GetStrandIds(2, 1, &id));
    EXPECT_EQ(id, InvalidStrandId);
    int group = 5;
    ASSERT_TRUE(hair.GetStrandGroups(2, 1, &group));
    EXPECT_EQ(group, 0);
    float angle = 5.0f;
    ASSERT_TRUE(hair.GetPerStrandRotationAngles(2, 1, &angle));
    EXPECT_EQ(angle, 0.0f);
    float value = 5.0f;
    ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerStrand, 0, 2, 1, &value));
    EXPECT_EQ(value, 0.0f);
    ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerVertex, 0, 3, 1, &value));
    EXPECT_EQ(value, 0.0f);
    float width = 5.0f;
    ASSERT_TRUE(hair.GetWidths(3, 1, &width));
    EXPECT_EQ(width, 0.0f);
    Vector3 coordinates[4];
    // Channel 0 now has 3 values, one per strand, and channel 1 has 4, one per vertex. The value
    // at index 0 is the one written before the growth and the rest are zero.
    ASSERT_TRUE(hair.GetTextureCoordinates(0, 0, 3, coordinates, StrandDataType::PerStrand));
    EXPECT_EQ(coordinates[0], uv);
    EXPECT_EQ(coordinates[2], Vector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(hair.GetTextureCoordinates(1, 0, 4, coordinates, StrandDataType::PerVertex));
    EXPECT_EQ(coordinates[3], Vector3(0.0f, 0.0f, 0.0f));
    GuideDependency dependency;
    // A strand with no guide entries reads as a record whose unused places hold guide index -1 and
    // weight 0. Index 0 would be wrong here, since it names a real guide.
    ASSERT_TRUE(hair.GetGuideDependencies(2, 1, &dependency));
    EXPECT_EQ(dependency.guideIndices[0], -1);
    EXPECT_EQ(dependency.weights[2], 0.0f);
}

TEST(HairStorage, GrowingToManyStrandsKeepsTheOldAndFillsEveryNewOneOnAnyThreadCount)
{
    // Enough new strands and vertices for every array's fill to go in several blocks; the first strands hold values
    // that the growth must keep.
    const int count = 140000;
    const int vertexCount = 2 * count + 1;
    const StrandTopology topology{0, 2};
    const MeshSurfacePosition position{4, Vector3(0.25f, 0.5f, 0.25f)};
    StrandTransform transform = StrandTransform::Identity();
    transform(0, 3) = 2.0f;
    const GuideDependency2 entries[2] = {{3, 0.75f}, {8, 0.25f}};
    const unsigned entryOffsets[2] = {0, 1};
    for (const int threads : {1, 2, 8})
    {
        SCOPED_TRACE(testing::Message() << "threads " << threads);
        // The limit holds for as long as this object lives, which is one round of the loop. With 1
        // the same loops run without helper threads, which gives the result the other two limits
        // are held to.
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
        TestHair hair;
        hair.SetUsesStrandTopology(true);
        hair.SetHasStrandToObjectTransforms(true);
        hair.SetHasSurfaceDependency(true);
        hair.SetHasGuideDependency(true);
        hair.SetHasStrandGroups(true);
        hair.SetUsingPerStrandRotationAngles(true);
        hair.SetHasWidths(true);
        hair.SetUsesStrandIds(true);
        hair.SetStrandCount(2);
        hair.SetVertexCount(2);
        const float angle = 0.5f;
        const int group = 7;
        const float width = 3.0f;
        // Values go to strand 1 and vertex 1, the last ones before the growth, so a fill that
        // starts one place too early would overwrite them.
        ASSERT_TRUE(hair.SetStrandTopologies(1, 1, &topology));
        ASSERT_TRUE(hair.SetStrandToObjectTransforms(1, 1, &transform));
        ASSERT_TRUE(hair.SetSurfaceDependencies(1, 1, &position));
        ASSERT_TRUE(hair.SetGuideDependencyEntries(0, 2, entryOffsets, 2, entries));
        ASSERT_TRUE(hair.SetPerStrandRotationAngles(1, 1, &angle));
        ASSERT_TRUE(hair.SetStrandGroups(1, 1, &group));
        ASSERT_TRUE(hair.SetWidths(1, 1, &width));
        // Ids looked up before the growth: the id map is in use when the new strands come.
        const unsigned twoIds[2] = {5, 9};
        ASSERT_TRUE(hair.SetStrandIds(0, 2, twoIds));
        int found = -1;
        ASSERT_TRUE(hair.GetStrandIndices(&twoIds[1], 1, &found));
        ASSERT_EQ(found, 1);
        hair.SetTextureCoordinateChannelCount(2);
        const Vector3 uv(0.25f, 0.75f, 1.0f);
        ASSERT_TRUE(hair.SetTextureCoordinates(0, 1, 1, &uv, StrandDataType::PerStrand));
        ASSERT_TRUE(hair.SetTextureCoordinates(1, 1, 1, &uv, StrandDataType::PerVertex));

        hair.SetStrandCount(count);
        hair.SetVertexCount(vertexCount);
        ASSERT_EQ(hair.GetStrandCount(), count);
        std::vector<StrandTopology> topologies(static_cast<std::size_t>(count));
        std::vector<StrandTransform> transforms(static_cast<std::size_t>(count), StrandTransform::Zero());
        std::vector<MeshSurfacePosition> positions(static_cast<std::size_t>(count));
        std::vector<GuideDependency> dependencies(static_cast<std::size_t>(count));
        std::vector<float> angles(static_cast<std::size_t>(count), -1.0f);
        std::vector<int> groups(static_cast<std::size_t>(count), -1);
        std::vector<float> widths(static_cast<std::size_t>(vertexCount), -1.0f);
        ASSERT_TRUE(hair.GetStrandTopologies(0, count, topologies.data()));
        ASSERT_TRUE(hair.GetStrandToObjectTransforms(0, count, transforms.data()));
        ASSERT_TRUE(hair.GetSurfaceDependencies(0, count, positions.data()));
        ASSERT_TRUE(hair.GetGuideDependencies(0, count, dependencies.data()));
        ASSERT_TRUE(hair.GetPerStrandRotationAngles(0, count, angles.data()));
        ASSERT_TRUE(hair.GetStrandGroups(0, count, groups.data()));
        ASSERT_TRUE(hair.GetWidths(0, vertexCount, widths.data()));
        // Filled with the uv that was written, not with zero, so that every zero counted later
        // must have come from the hair.
        std::vector<Vector3> strandUvs(static_cast<std::size_t>(count), uv);
        std::vector<Vector3> vertexUvs(static_cast<std::size_t>(vertexCount), uv);
        ASSERT_TRUE(hair.GetTextureCoordinates(0, 0, count, strandUvs.data(), StrandDataType::PerStrand));
        ASSERT_TRUE(hair.GetTextureCoordinates(1, 0, vertexCount, vertexUvs.data(), StrandDataType::PerVertex));

        EXPECT_EQ(topologies[1].pointCount, 2);
        EXPECT_EQ(transforms[1], transform);
        EXPECT_EQ(positions[1].faceIndex, 4);
        EXPECT_EQ(dependencies[0].guideIndices[0], 3);
        EXPECT_EQ(dependencies[1].guideIndices[0], 8);
        EXPECT_EQ(dependencies[1].weights[0], 0.25f);
        EXPECT_EQ(angles[1], angle);
        EXPECT_EQ(groups[1], group);
        EXPECT_EQ(widths[1], width);
        // Looks for the first strand with a wrong default and stops there. A failure then prints
        // that one strand index, where a check per strand could print up to 139998 messages; -1
        // means that none was wrong.
        int firstWrong = -1;
        for (int s = 2; s < count && firstWrong < 0; ++s)
        {
            const std::size_t i = std::size_t(s);
            const bool filled = topologies[i].firstVertexIndex == 0 && topologies[i].pointCount == 0 &&
                                transforms[i] == StrandTransform::Identity() && positions[i].faceIndex == -1 &&
                                positions[i].barycentricCoordinate == Vector3(0.0f, 0.0f, 0.0f) &&
                                dependencies[i].guideIndices[0] == -1 && angles[i] == 0.0f && groups[i] == 0;
            firstWrong = filled ? -1 : s;
        }
        EXPECT_EQ(firstWrong, -1);
        // The widths of vertices 0 and 1 are left out, which leaves 279999 new vertices that all
        // have to be 0.
        EXPECT_EQ(std::count(widths.begin() + 2, widths.end(), 0.0f), vertexCount - 2);
        const Vector3 zero(0.0f, 0.0f, 0.0f);
        EXPECT_EQ(strandUvs[1], uv);
        EXPECT_EQ(vertexUvs[1], uv);
        EXPECT_EQ(std::count(strandUvs.begin() + 2, strandUvs.end(), zero), count - 2);
        EXPECT_EQ(std::count(vertexUvs.begin() + 2, vertexUvs.end(), zero), vertexCount - 2);
        // The new strands have no id; the old ones keep theirs and are still found by them.
        std::vector<unsigned> ids(static_cast<std::size_t>(count), 0u);
        ASSERT_TRUE(hair.GetStrandIds(0, count, ids.data()));
        EXPECT_EQ(ids[1], 9u);
        EXPECT_EQ(std::count(ids.begin() + 2, ids.end(), InvalidStrandId), count - 2);
        found = -1;
        // The map was already in use at the old size. It has to survive the growth and still lead
        // from id 9 to strand 1, not to one of the new strands without an id.
        EXPECT_TRUE(hair.GetStrandIndices(&twoIds[1], 1, &found));
        EXPECT_EQ(found, 1);
    }
}

TEST(HairStorage, LargeValueRangesReadBackAsWrittenOnAnyThreadCount)
{
    // Ranges long enough to be copied in several blocks, starting off the first element so that block edges fall
    // inside the arrays: each kind of value written then read back whole and from its second element on.
    const int strandCount = 150000;
    const int vertexCount = 2 * strandCount;
    for (const int threads : {1, 2, 8})
    {
        SCOPED_TRACE(testing::Message() << "threads " << threads);
        const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
        TestHair hair;
        hair.SetGlobalStrandPointCount(2);
        hair.SetHasStrandGroups(true);
        hair.SetUsingPerStrandRotationAngles(true);
        hair.SetHasWidths(true);
        hair.SetStrandChannelCount(StrandDataType::PerStrand, 2);
        hair.SetStrandChannelCount(StrandDataType::PerVertex, 1);
        hair.SetVertexCount(vertexCount);
        hair.SetStrandCount(strandCount);
        ASSERT_EQ(hair.GetStrandCount(), strandCount);

        // One element fewer than the hair has vertices, as the writes begin at vertex 1. Vertex 0
        // is not written and must still read as zero afterwards.
        std::vector<Vector3> points(static_cast<std::size_t>(vertexCount) - 1);
        std::vector<float> vertexValues(points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            // Every index stays far below 2^24, so each has a float of its own, and a block copied
            // to a wrong offset cannot compare equal by accident.
            points[i] = Vector3(float(i), 0.5f * float(i), -float(i));
            vertexValues[i] = 0.25f * float(i);
        }
        std::vector<float> strandValues(static_cast<std::size_t>(strandCount) - 1);
        std::vector<int> groups(strandValues.size());
        for (std::size_t i = 0; i < strandValues.size(); ++i)
        {
            strandValues[i] = 2.0f * float(i);
            groups[i] = int(i) * 3;
        }
        const int vertexRange = int(points.size());
        const int strandRange = int(strandValues.size());
        ASSERT_TRUE(hair.SetVertices(1, vertexRange, points.data(), CoordinateSpace_Strand));
        ASSERT_TRUE(hair.SetWidths(1, vertexRange, vertexValues.data()));
        ASSERT_TRUE(hair.SetStrandChannelData(StrandDataType::PerVertex, 0, 1, vertexRange, vertexValues.data()));
        ASSERT_TRUE(hair.SetPerStrandRotationAngles(1, strandRange, strandValues.data()));
        ASSERT_TRUE(hair.SetStrandGroups(1, strandRange, groups.data()));
        // The second of two channels is written from strand 1 on. The channel's start and the
        // range's start both have to be added to find the place, and the first channel must stay
        // as it was.
        ASSERT_TRUE(hair.SetStrandChannelData(StrandDataType::PerStrand, 1, 1, strandRange, strandValues.data()));

        std::vector<Vector3> readPoints(static_cast<std::size_t>(vertexCount));
        ASSERT_TRUE(hair.GetVertices(0, vertexCount, readPoints.data(), CoordinateSpace_Strand));
        EXPECT_EQ(readPoints[0], Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(std::equal(points.begin(), points.end(), readPoints.begin() + 1));
        // The same points read with a range that starts at vertex 1: they now land at the front of
        // the buffer, one place earlier than in the full read before.
        ASSERT_TRUE(hair.GetVertices(1, vertexRange, readPoints.data(), CoordinateSpace_Strand));
        EXPECT_TRUE(std::equal(points.begin(), points.end(), readPoints.begin()));

        std::vector<float> readFloats(static_cast<std::size_t>(vertexRange));
        ASSERT_TRUE(hair.GetWidths(1, vertexRange, readFloats.data()));
        EXPECT_EQ(readFloats, vertexValues);
        ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerVertex, 0, 1, vertexRange, readFloats.data()));
        EXPECT_EQ(readFloats, vertexValues);
        readFloats.resize(std::size_t(strandRange));
        ASSERT_TRUE(hair.GetPerStrandRotationAngles(1, strandRange, readFloats.data()));
        EXPECT_EQ(readFloats, strandValues);
        ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerStrand, 1, 1, strandRange, readFloats.data()));
        EXPECT_EQ(readFloats, strandValues);
        // The other channel is untouched.
        ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerStrand, 0, 1, strandRange, readFloats.data()));
        EXPECT_EQ(std::count(readFloats.begin(), readFloats.end(), 0.0f), strandRange);
        std::vector<int> readGroups(groups.size());
        ASSERT_TRUE(hair.GetStrandGroups(1, strandRange, readGroups.data()));
        EXPECT_EQ(readGroups, groups);
    }
}

TEST(HairStorage, PerStrandChannelsAreChannelMajor)
{
    TestHair hair;
    hair.SetUsesStrandTopology(true);
    hair.SetStrandCount(3);
    hair.SetStrandChannelCount(StrandDataType::PerStrand, 2);
    const float values[3] = {1.0f, 2.0f, 3.0f};
    ASSERT_TRUE(hair.SetStrandChannelData(StrandDataType::PerStrand, 1, 0, 3, values));
    // All values of one channel lie together, so with 3 strands channel 1 begins at element 3 and
    // with 4 strands at element 4. Growing must move its values, not just add zeros at the end: 1,
    // 2, 3 has to stay in channel 1 and be followed by one 0.
    hair.SetStrandCount(4);
    float all[8];
    ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerStrand, 0, 0, 4, all));
    ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerStrand, 1, 0, 4, all + 4));
    EXPECT_EQ(std::vector<float>(all, all + 8), (std::vector<float>{0, 0, 0, 0, 1, 2, 3, 0}));
    // The hair has channels 0 and 1. A missing channel is refused, and so is a range of 3 + 2 = 5
    // strands, which in this layout would otherwise run on into channel 1. An empty range succeeds
    // before the channel index matters, even with channel 9.
    EXPECT_FALSE(hair.GetStrandChannelData(StrandDataType::PerStrand, 2, 0, 1, all));
    EXPECT_FALSE(hair.GetStrandChannelData(StrandDataType::PerStrand, 0, 3, 2, all)); // past the strands
    EXPECT_TRUE(hair.GetStrandChannelData(StrandDataType::PerStrand, 9, 0, 0, all));
}

TEST(HairStorage, ChannelNamesAndDeletion)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 2);
    hair.SetStrandChannelCount(StrandDataType::PerStrand, 3);
    StrandChannelName names[3];
    ASSERT_TRUE(hair.GetStrandChannelNames(StrandDataType::PerStrand, 0, 3, names));
    EXPECT_EQ(names[2].ToText(), u"Unnamed");

    const StrandChannelName written[3] = {StrandChannelName::FromText(u"Groups"),
                                          StrandChannelName::FromText(u"ABCDEFGHIJKLMNOPQRST"),
                                          StrandChannelName::FromText(u"Third")};
    ASSERT_TRUE(hair.SetStrandChannelNames(StrandDataType::PerStrand, 0, 3, written));
    ASSERT_TRUE(hair.GetStrandChannelNames(StrandDataType::PerStrand, 1, 1, names));
    // A name holds 16 characters of which the last must be 0, so the 20 letters are cut after the
    // fifteenth, O.
    EXPECT_EQ(names[0].ToText(), u"ABCDEFGHIJKLMNO");
    EXPECT_EQ(names[0].characters[15], 0);
    EXPECT_FALSE(hair.GetStrandChannelNames(StrandDataType::PerStrand, 2, 2, names));
    EXPECT_FALSE(hair.GetStrandChannelNames(StrandDataType::PerStrand, -1, 1, names));

    // Names match only as a whole and with the same case, and only among channels of the data type
    // asked for: "Group" is not taken as the start of "Groups", and the per-vertex channels do not
    // see the per-strand names. Wide strings are accepted too.
    EXPECT_EQ(GetChannelIndex(hair, StrandDataType::PerStrand, std::u16string_view(u"Groups")), 0);
    EXPECT_EQ(GetChannelIndex(hair, StrandDataType::PerStrand, std::wstring_view(L"Third")), 2);
    EXPECT_EQ(GetChannelIndex(hair, StrandDataType::PerStrand, std::u16string_view(u"groups")), -1);
    EXPECT_EQ(GetChannelIndex(hair, StrandDataType::PerStrand, std::u16string_view(u"Group")), -1);
    EXPECT_EQ(GetChannelIndex(hair, StrandDataType::PerVertex, std::u16string_view(u"Groups")), -1);

    for (int channel = 0; channel < 3; ++channel)
    {
        const float values[2] = {float(channel), float(channel) + 0.5f};
        ASSERT_TRUE(hair.SetStrandChannelData(StrandDataType::PerStrand, channel, 0, 2, values));
    }
    // The list is neither sorted nor free of repeats. Removing 2, 0, 2 one after another would
    // shift the indices in between and hit wrong channels; all indices refer to the channels
    // before the call. Channel 1 alone remains, becomes channel 0 and brings its name and its
    // values 1.0 and 1.5 along.
    const int removed[3] = {2, 0, 2};
    ASSERT_TRUE(hair.DeleteStrandChannels(StrandDataType::PerStrand, removed, 3));
    EXPECT_EQ(hair.GetStrandChannelCount(StrandDataType::PerStrand), 1);
    float values[2];
    ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerStrand, 0, 0, 2, values));
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(values[1], 1.5f);
    ASSERT_TRUE(hair.GetStrandChannelNames(StrandDataType::PerStrand, 0, 1, names));
    EXPECT_EQ(names[0].ToText(), u"ABCDEFGHIJKLMNO");

    // A value that is no known data type has no descriptions and no data, so the call returns
    // false and reports that condition.
    EXPECT_FALSE(hair.DeleteStrandChannels(StrandDataType(5), removed, 1));
    EXPECT_EQ(capture.LastCondition(), "descriptions != nullptr && data != nullptr");
}

TEST(HairStorage, GuideDependencies)
{
    TestHair hair;
    hair.SetUsesStrandTopology(true);
    hair.SetHasGuideDependency(true);
    hair.SetStrandCount(3);

    GuideDependency read[3];
    ASSERT_TRUE(hair.GetGuideDependencies(0, 3, read));
    EXPECT_EQ(read[1].guideIndices[0], -1);

    // The record has three places, and an index of -1 marks one as unused. Only two pairs are
    // stored, which the entry count over all three strands confirms with 2.
    const GuideDependency record{{5, 7, -1}, {0.5f, 0.5f, 0.0f}};
    ASSERT_TRUE(hair.SetGuideDependencies(1, 1, &record));
    ASSERT_TRUE(hair.GetGuideDependencies(1, 1, read));
    EXPECT_EQ(read[0].guideIndices[0], 5);
    EXPECT_EQ(read[0].guideIndices[1], 7);
    EXPECT_EQ(read[0].guideIndices[2], -1);
    EXPECT_EQ(read[0].weights[1], 0.5f);
    EXPECT_EQ(read[0].weights[2], 0.0f);

    int entryCount = 0;
    ASSERT_TRUE(hair.GetStrandData(IHair::StrandDataKind_GuideEntryCount, 0, 3, &entryCount));
    EXPECT_EQ(entryCount, 2);

    // Four entries for strand 0 through kind 3; GetGuideDependencies reads its first three.
    const unsigned offsets[2] = {0, 4};
    const GuideDependency2 pairs[5] = {{1, 0.1f}, {2, 0.2f}, {3, 0.3f}, {4, 0.4f}, {9, 1.0f}};
    // Offsets 0 and 4 over 5 pairs give strand 0 the pairs 0 to 3 and strand 1 the last one,
    // replacing the two entries it had. The record read back has room for three, so the fourth
    // entry of strand 0, guide 4, appears only in the full read below.
    const GuideDependencyEntriesInput input{offsets, 5, pairs};
    ASSERT_TRUE(hair.SetStrandData(IHair::StrandDataKind_SetGuideEntries, 0, 2, &input));
    ASSERT_TRUE(hair.GetGuideDependencies(0, 3, read));
    EXPECT_EQ(read[0].guideIndices[2], 3);
    EXPECT_EQ(read[1].guideIndices[0], 9);
    EXPECT_EQ(read[1].guideIndices[1], -1);
    EXPECT_EQ(read[2].guideIndices[0], -1);

    int readOffsets[3] = {-1, -1, -1};
    GuideDependency2 readPairs[5];
    GuideDependencyEntriesOutput output{readOffsets, 5, readPairs};
    ASSERT_TRUE(hair.GetStrandData(IHair::StrandDataKind_GuideEntries, 0, 3, &output));
    // Strand 2 has no entries and gets the offset 5, equal to the total, so the end of strand 1
    // can be told from it.
    EXPECT_EQ(std::vector<int>(readOffsets, readOffsets + 3), (std::vector<int>{0, 4, 5}));
    EXPECT_EQ(readPairs[3].guideIndex, 4);
    // Five pairs do not fit a capacity of 4. The call refuses and does not hand out a shortened
    // list.
    output.capacity = 4;
    EXPECT_FALSE(hair.GetStrandData(IHair::StrandDataKind_GuideEntries, 0, 3, &output));

    // Offsets that do not start at 0, decrease or overrun the pairs are refused.
    const unsigned badStart[2] = {1, 2};
    const unsigned decreasing[2] = {0, 0};
    const unsigned overrun[2] = {0, 6};
    EXPECT_FALSE(hair.SetGuideDependencyEntries(0, 2, badStart, 5, pairs));
    // Equal offsets are valid and mean a strand without entries: strand 0 gets none and strand 1
    // the single pair. Only an offset smaller than the one before it is refused.
    EXPECT_TRUE(hair.SetGuideDependencyEntries(0, 2, decreasing, 1, pairs));
    // As an unsigned number -1 is the largest value there is, so this second offset lies far past
    // the 5 pairs.
    const unsigned reversed[2] = {0, unsigned(-1)};
    EXPECT_FALSE(hair.SetGuideDependencyEntries(0, 2, reversed, 5, pairs));
    EXPECT_FALSE(hair.SetGuideDependencyEntries(0, 2, overrun, 5, pairs));

    // Growing gives new strands no entries; generic kinds in the wrong direction answer false.
    hair.SetStrandCount(5);
    ASSERT_TRUE(hair.GetGuideDependencies(4, 1, read));
    EXPECT_EQ(read[0].guideIndices[0], -1);
    EXPECT_FALSE(hair.GetStrandData(IHair::StrandDataKind_SetGuideEntries, 0, 1, readOffsets));
    EXPECT_FALSE(hair.SetStrandData(IHair::StrandDataKind_GuideEntryCount, 0, 1, &entryCount));
    EXPECT_FALSE(hair.GetGuideDependencies(4, 2, read));
    EXPECT_FALSE(hair.GetGuideDependencies(-1, 1, read));
}

TEST(HairStorage, TextureCoordinateConversions)
{
    TestHair hair;
    HairTestSupport::FillHair(
        hair, {std::vector<Vector3>(5, Vector3(0, 0, 0)), std::vector<Vector3>(2), std::vector<Vector3>(1)});
    hair.SetTextureCoordinateChannelCount(2);
    EXPECT_EQ(hair.GetTextureCoordinateChannelDataType(1), StrandDataType::PerStrand);
    const Vector3 perStrand[3] = {Vector3(0.1f, 0.2f, 0.9f), Vector3(0.3f, 0.4f, 0.9f), Vector3(0.5f, 0.6f, 0.9f)};
    ASSERT_TRUE(hair.SetTextureCoordinates(0, 0, 3, perStrand, StrandDataType::PerStrand));
    Vector3 perVertex[8];
    // A per-strand channel read per vertex repeats the strand's x and y and replaces z by the
    // position along the strand, point index / (points - 1). Five points give 0, 0.25, 0.5, 0.75
    // and 1, and the stored z of 0.9 does not appear.
    ASSERT_TRUE(hair.GetTextureCoordinates(0, 0, 8, perVertex, StrandDataType::PerVertex));
    const float along[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(perVertex[i], Vector3(0.1f, 0.2f, along[i]));
    }
    EXPECT_EQ(perVertex[6], Vector3(0.3f, 0.4f, 1.0f));
    // Here points - 1 is 0, so the division cannot be used and the position has to be set to 0.
    EXPECT_EQ(perVertex[7], Vector3(0.5f, 0.6f, 0.0f)); // a one-point strand sits at its root

    std::vector<Vector3> vertexValues(8);
    for (int v = 0; v < 8; ++v)
    {
        vertexValues[std::size_t(v)] = Vector3(float(v), 0.0f, 0.0f);
    }
    // Data type 3 is accepted and taken as per vertex: 8 values are stored and the channel, per
    // strand until now, changes its type.
    ASSERT_TRUE(hair.SetTextureCoordinates(1, 0, 8, vertexValues.data(), StrandDataType(3)));
    EXPECT_EQ(hair.GetTextureCoordinateChannelDataType(1), StrandDataType::PerVertex);
    Vector3 roots[3];
    // The other way round, each strand takes the value of its first vertex. With 5, 2 and 1 points
    // the strands start at vertices 0, 5 and 7, and those numbers were stored in x.
    ASSERT_TRUE(hair.GetTextureCoordinates(1, 0, 3, roots, StrandDataType::PerStrand));
    EXPECT_EQ(roots[1], Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(roots[2], Vector3(7.0f, 0.0f, 0.0f));

    // Refused in turn: a channel that does not exist, an unknown data type, strands 2 to 3 where 3
    // is one too many, and vertices 7 to 8 of only 8.
    EXPECT_FALSE(hair.GetTextureCoordinates(2, 0, 1, roots, StrandDataType::PerStrand));
    EXPECT_FALSE(hair.GetTextureCoordinates(1, 0, 1, roots, StrandDataType(4)));
    EXPECT_FALSE(hair.GetTextureCoordinates(0, 2, 2, roots, StrandDataType::PerStrand));
    EXPECT_FALSE(hair.SetTextureCoordinates(0, 7, 2, perStrand, StrandDataType::PerVertex));
}

TEST(HairStorage, SelectionListsAndGroups)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 2);
    unsigned ids[3];
    // An empty range is valid even on an empty list, while one element is already too many.
    EXPECT_TRUE(hair.GetSelectedStrandIds(0, 0, ids));
    EXPECT_FALSE(hair.GetSelectedStrandIds(0, 1, ids));
    const unsigned selected[3] = {4, 1, 9};
    // The list is stored in the order given, so element 1 reads back as id 1. Its ids are not held
    // against the strands either: 4 and 9 are accepted on a hair with 3 strands.
    ASSERT_TRUE(hair.SetSelectedStrandIds(selected, 3));
    ASSERT_TRUE(hair.SetHiddenStrandIds(selected + 1, 1));
    ASSERT_TRUE(hair.SetFrozenStrandIds(selected, 2));
    EXPECT_EQ(hair.GetSelectedStrandCount(), 3);
    EXPECT_EQ(hair.GetHiddenStrandCount(), 1);
    EXPECT_EQ(hair.GetFrozenStrandCount(), 2);
    ASSERT_TRUE(hair.GetSelectedStrandIds(1, 2, ids));
    EXPECT_EQ(ids[0], 1u);
    EXPECT_FALSE(hair.GetSelectedStrandIds(2, 2, ids));
    // A null pointer is allowed together with a count of 0 and is the way to clear the selection.
    ASSERT_TRUE(hair.SetSelectedStrandIds(nullptr, 0));
    EXPECT_EQ(hair.GetSelectedStrandCount(), 0);

    int groups[3] = {7, 7, 7};
    // Without the flag every strand reads as group 0, but a write is refused and reported, as
    // there is no array to hold it. Negative groups such as the -1 below are stored as they are.
    ASSERT_TRUE(hair.GetStrandGroups(0, 3, groups));
    EXPECT_EQ(groups[2], 0);
    EXPECT_FALSE(hair.GetStrandGroups(-1, 1, groups));
    EXPECT_FALSE(hair.SetStrandGroups(0, 1, groups));
    EXPECT_EQ(capture.LastCondition(), "HasStrandGroups()");
    hair.SetHasStrandGroups(true);
    const int written[3] = {1, -1, 4};
    ASSERT_TRUE(hair.SetStrandGroups(0, 3, written));
    ASSERT_TRUE(hair.GetStrandGroups(1, 2, groups));
    EXPECT_EQ(groups[0], -1);
    EXPECT_FALSE(hair.GetStrandGroups(2, 2, groups));
}

TEST(HairStorage, CopySharesAndAChangedCopyLeavesTheSource)
{
    TestHair source;
    HairTestSupport::FillHair(source, {{Vector3(0, 0, 0), Vector3(0, 1, 0)}, {Vector3(1, 0, 0), Vector3(1, 1, 0)}});
    source.SetHasWidths(true);
    source.SetUsesStrandIds(true);
    const unsigned ids[2] = {3, 8};
    source.SetStrandIds(0, 2, ids);
    source.SetStrandChannelCount(StrandDataType::PerStrand, 1);
    const unsigned selected[1] = {8};
    source.SetSelectedStrandIds(selected, 1);

    TestHair copy;
    copy.CopyFrom(source, true, true, true, true, true);
    // The copy holds the same vertex array as the source and not a second one. Sharing is tracked
    // per array, so a write separates only the array it touches.
    EXPECT_TRUE(copy.VertexHolder().SharesWith(source.VertexHolder()));
    EXPECT_EQ(copy.GetStrandCount(), 2);
    EXPECT_EQ(copy.GetSelectedStrandCount(), 1);
    EXPECT_EQ(copy.GetStrandChannelCount(StrandDataType::PerStrand), 1);

    const Vector3 moved(5, 5, 5);
    // The write to the copy must first give it its own positions; the source still has (0, 0, 0)
    // at the root of strand 0 afterwards.
    ASSERT_TRUE(copy.SetVertices(0, 1, &moved, CoordinateSpace_Strand));
    const unsigned newIds[1] = {40};
    ASSERT_TRUE(copy.SetStrandIds(0, 1, newIds));
    EXPECT_FALSE(copy.VertexHolder().SharesWith(source.VertexHolder()));
    EXPECT_EQ(HairTestSupport::ReadStrand(source, 0, CoordinateSpace_Strand)[0], Vector3(0, 0, 0));
    unsigned readIds[2];
    source.GetStrandIds(0, 2, readIds);
    EXPECT_EQ(readIds[0], 3u);
    int index = -1;
    // The id map needs the same separation as the ids: after the copy's strand 0 became 40, the
    // source must still find id 3 at strand 0.
    EXPECT_TRUE(source.GetStrandIndices(ids, 1, &index));
    EXPECT_EQ(index, 0);
    // Nobody wrote the widths, so both hairs still share them even though positions and ids have
    // parted.
    EXPECT_TRUE(copy.WidthHolder().SharesWith(source.WidthHolder()));

    // Copying the selection alone leaves the vertices and topology of the target as they were.
    TestHair selectionOnly;
    HairTestSupport::FillGridHair(selectionOnly, 4, 3);
    // Only the third argument is true, and it is the one that brings the selection. The 4 strands
    // and 12 vertices of the target stay although the source has 2 strands and 4 vertices.
    selectionOnly.CopyFrom(source, false, false, true, false, false);
    EXPECT_EQ(selectionOnly.GetSelectedStrandCount(), 1);
    EXPECT_EQ(selectionOnly.GetStrandCount(), 4);
    EXPECT_EQ(selectionOnly.GetVertexCount(), 12);
}

TEST(HairStorage, RangesThatDoNotFitChangeNothing)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 2, 2);
    Vector3 points[4];
    // Vertices 3 and 4 are asked for where the last is 3. The range is refused as a whole, not cut
    // to what fits, and is reported exactly once.
    EXPECT_FALSE(hair.GetVertices(3, 2, points, CoordinateSpace_Strand));
    EXPECT_EQ(capture.Failures(), 1u);
    EXPECT_FALSE(hair.SetVertices(-1, 1, points, CoordinateSpace_Strand));
    // The arguments are strand, first point and point count. Strand 2 does not exist among 2
    // strands, and in strand 1 the points 1 + 2 = 3 exceed its 2.
    EXPECT_FALSE(hair.GetStrandPoints(2, 0, 1, points, CoordinateSpace_Strand));
    EXPECT_FALSE(hair.GetStrandPoints(1, 1, 2, points, CoordinateSpace_Strand));
    MeshSurfacePosition positions[1];
    // The two flags are off, but the reads differ: surface positions have no default and are
    // refused, while rotation angles read as 0. The range is checked even for such a default, so
    // strands 1 and 2 of 2 fail.
    EXPECT_FALSE(hair.GetSurfaceDependencies(0, 1, positions));
    float angles[2];
    EXPECT_TRUE(hair.GetPerStrandRotationAngles(0, 2, angles));
    EXPECT_EQ(angles[1], 0.0f);
    EXPECT_FALSE(hair.GetPerStrandRotationAngles(1, 2, angles));
    EXPECT_FALSE(hair.SetPerStrandRotationAngles(0, 1, angles));
    // The last vertex is still where the grid put it, after all the refused calls.
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Strand)[1], Vector3(1, 1, 0));
}

} // namespace HairStorageTests
