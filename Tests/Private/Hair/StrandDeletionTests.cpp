#include "Private/ParallelFor.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace StrandDeletionTests
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ReportCapture;
using HairTestSupport::TestHair;
using StrandDataType = IHair::StrandDataType;

TEST(StrandDeletion, WithoutTopologyKeepsTheOtherStrandsData)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 4);
    hair.SetHasWidths(true);
    std::vector<float> widths(12);
    for (int v = 0; v < 12; ++v)
    {
        widths[std::size_t(v)] = float(v);
    }
    hair.SetWidths(0, 12, widths.data());
    hair.SetStrandChannelCount(StrandDataType::PerVertex, 1);
    hair.SetStrandChannelData(StrandDataType::PerVertex, 0, 0, 12, widths.data());

    const unsigned twice[2] = {1, 1}; // the same strand twice: deleted once
    ASSERT_TRUE(hair.DeleteStrands(twice, 2));
    EXPECT_EQ(hair.GetVertexCount(), 8);
    EXPECT_EQ(hair.GetStrandCount(), 2);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Strand)[3], Vector3(2, 3, 0));
    float read[8];
    ASSERT_TRUE(hair.GetWidths(0, 8, read));
    EXPECT_EQ(std::vector<float>(read, read + 8), (std::vector<float>{0, 1, 2, 3, 8, 9, 10, 11}));
    ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerVertex, 0, 0, 8, read));
    EXPECT_EQ(read[4], 8.0f);
}

TEST(StrandDeletion, TopologiesMoveDown)
{
    TestHair hair;
    HairTestSupport::FillHair(hair,
                              {std::vector<Vector3>(2, Vector3(0, 0, 0)), std::vector<Vector3>(3, Vector3(1, 1, 1)),
                               std::vector<Vector3>(1, Vector3(2, 2, 2))});
    const unsigned strand = 1;
    ASSERT_TRUE(hair.DeleteStrands(&strand, 1));
    StrandTopology topologies[2];
    ASSERT_TRUE(hair.GetStrandTopologies(0, 2, topologies));
    EXPECT_EQ(topologies[0].firstVertexIndex, 0);
    EXPECT_EQ(topologies[0].pointCount, 2);
    EXPECT_EQ(topologies[1].firstVertexIndex, 2);
    EXPECT_EQ(topologies[1].pointCount, 1);
    EXPECT_EQ(hair.GetVertexCount(), 3);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 1, CoordinateSpace_Strand)[0], Vector3(2, 2, 2));
    int owners[3];
    ASSERT_TRUE(hair.GetVertexStrandIndices(0, 3, owners));
    EXPECT_EQ(owners[2], 1);
}

TEST(StrandDeletion, PerVertexChannelsAreChannelMajor)
{
    TestHair hair;
    HairTestSupport::FillHair(hair, {std::vector<Vector3>(4), std::vector<Vector3>(3), std::vector<Vector3>(3)});
    hair.SetStrandChannelCount(StrandDataType::PerVertex, 2);
    std::vector<float> values(10);
    for (int v = 0; v < 10; ++v)
    {
        values[std::size_t(v)] = 100.0f + float(v);
    }
    hair.SetStrandChannelData(StrandDataType::PerVertex, 1, 0, 10, values.data());
    const unsigned strand = 1; // 3 points from vertex 4
    ASSERT_TRUE(hair.DeleteStrands(&strand, 1));
    float read[7];
    ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerVertex, 1, 0, 7, read));
    EXPECT_EQ(std::vector<float>(read, read + 7), (std::vector<float>{100, 101, 102, 103, 107, 108, 109}));
    ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerVertex, 0, 0, 7, read));
    EXPECT_EQ(read[6], 0.0f);
}

TEST(StrandDeletion, EveryPerStrandArrayFollows)
{
    TestHair hair;
    HairTestSupport::FillHair(
        hair, {std::vector<Vector3>(2), std::vector<Vector3>(2), std::vector<Vector3>(2), std::vector<Vector3>(2)});
    hair.SetHasStrandToObjectTransforms(true);
    hair.SetHasSurfaceDependency(true);
    hair.SetHasGuideDependency(true);
    hair.SetUsesStrandIds(true);
    hair.SetHasStrandGroups(true);
    hair.SetUsingPerStrandRotationAngles(true);
    hair.SetStrandChannelCount(StrandDataType::PerStrand, 2);
    hair.SetTextureCoordinateChannelCount(2);
    hair.SetStrandCount(4);

    std::vector<StrandTransform> transforms(4);
    std::vector<MeshSurfacePosition> positions(4);
    std::vector<GuideDependency> guides(4);
    const unsigned ids[4] = {40, 41, 42, 43};
    const int groups[4] = {0, 1, 2, 3};
    const float angles[4] = {0.0f, 0.1f, 0.2f, 0.3f};
    std::vector<Vector3> strandUvs(4);
    std::vector<Vector3> vertexUvs(8);
    for (int s = 0; s < 4; ++s)
    {
        transforms[std::size_t(s)].setColumn(3, Vector3(float(s), 0, 0));
        positions[std::size_t(s)] = MeshSurfacePosition{s, Vector3(1, 0, 0)};
        guides[std::size_t(s)] = GuideDependency{{s, s + 10, -1}, {0.5f, 0.5f, 0.0f}};
        strandUvs[std::size_t(s)] = Vector3(float(s), 0, 0);
        const float channel[1] = {float(s)};
        hair.SetStrandChannelData(StrandDataType::PerStrand, 1, s, 1, channel);
    }
    for (int v = 0; v < 8; ++v)
    {
        vertexUvs[std::size_t(v)] = Vector3(float(v), 0, 0);
    }
    hair.SetStrandToObjectTransforms(0, 4, transforms.data());
    hair.SetSurfaceDependencies(0, 4, positions.data());
    hair.SetGuideDependencies(0, 4, guides.data());
    hair.SetStrandIds(0, 4, ids);
    hair.SetStrandGroups(0, 4, groups);
    hair.SetPerStrandRotationAngles(0, 4, angles);
    hair.SetTextureCoordinates(0, 0, 4, strandUvs.data(), StrandDataType::PerStrand);
    hair.SetTextureCoordinates(1, 0, 8, vertexUvs.data(), StrandDataType::PerVertex);
    const unsigned selected[2] = {41, 43};
    hair.SetSelectedStrandIds(selected, 2);

    // Ids, given twice and in any order: each strand goes once.
    const unsigned removed[4] = {43, 41, 43, 41};
    ASSERT_TRUE(hair.DeleteStrands(removed, 4));
    ASSERT_EQ(hair.GetStrandCount(), 2);
    EXPECT_EQ(hair.GetVertexCount(), 4);

    StrandTransform transform;
    hair.GetStrandToObjectTransforms(1, 1, &transform);
    EXPECT_EQ(transform.column(3), Vector3(2, 0, 0));
    MeshSurfacePosition position;
    hair.GetSurfaceDependencies(1, 1, &position);
    EXPECT_EQ(position.faceIndex, 2);
    GuideDependency guide;
    hair.GetGuideDependencies(1, 1, &guide);
    EXPECT_EQ(guide.guideIndices[1], 12);
    int entryCount = 0;
    hair.GetGuideDependencyEntryCount(0, 2, &entryCount);
    EXPECT_EQ(entryCount, 4);
    unsigned readIds[2];
    hair.GetStrandIds(0, 2, readIds);
    EXPECT_EQ(readIds[1], 42u);
    int index = -1;
    EXPECT_TRUE(hair.GetStrandIndices(&readIds[1], 1, &index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(hair.GetStrandIndices(removed, 1, &index));
    int group = 0;
    hair.GetStrandGroups(1, 1, &group);
    EXPECT_EQ(group, 2);
    float angle = 0.0f;
    hair.GetPerStrandRotationAngles(1, 1, &angle);
    EXPECT_EQ(angle, 0.2f);
    float value = 0.0f;
    hair.GetStrandChannelData(StrandDataType::PerStrand, 1, 1, 1, &value);
    EXPECT_EQ(value, 2.0f);
    Vector3 uv;
    hair.GetTextureCoordinates(0, 1, 1, &uv, StrandDataType::PerStrand);
    EXPECT_EQ(uv[0], 2.0f);
    hair.GetTextureCoordinates(1, 3, 1, &uv, StrandDataType::PerVertex);
    EXPECT_EQ(uv[0], 5.0f);
    // The selection lists keep the ids of deleted strands.
    EXPECT_EQ(hair.GetSelectedStrandCount(), 2);
}

TEST(StrandDeletion, MissingStrandsAreReportedOnce)
{
    ReportCapture capture;
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 3, 2);
    hair.SetUsesStrandTopology(true);
    hair.SetStrandCount(3);
    const StrandTopology topologies[3] = {{0, 2}, {2, 2}, {4, 2}};
    hair.SetStrandTopologies(0, 3, topologies);
    hair.SetUsesStrandIds(true);
    const unsigned ids[3] = {1, 2, 3};
    hair.SetStrandIds(0, 3, ids);
    const unsigned removed[3] = {77, 2, 78};
    ASSERT_TRUE(hair.DeleteStrands(removed, 3));
    EXPECT_EQ(hair.GetStrandCount(), 2);
    EXPECT_EQ(capture.log.Count(L"Cannot delete some strands because they don't exist"), 1);

    // Indices without ids: out of range ones are skipped the same way.
    hair.SetUsesStrandIds(false);
    const unsigned indices[2] = {5, 0};
    ASSERT_TRUE(hair.DeleteStrands(indices, 2));
    EXPECT_EQ(hair.GetStrandCount(), 1);
    EXPECT_EQ(capture.log.Count(L"Cannot delete some strands because they don't exist"), 2);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Strand)[0], Vector3(2, 0, 0));
}

TEST(StrandDeletion, CopiesSharingTheArraysAreNotChanged)
{
    TestHair hair;
    HairTestSupport::FillGridHair(hair, 4, 2);
    TestHair copy;
    copy.CopyFrom(hair, true, true, true, true, true);
    const unsigned strand = 0;
    ASSERT_TRUE(copy.DeleteStrands(&strand, 1));
    EXPECT_EQ(copy.GetStrandCount(), 3);
    EXPECT_EQ(hair.GetStrandCount(), 4);
    EXPECT_EQ(HairTestSupport::ReadStrand(hair, 0, CoordinateSpace_Strand)[0], Vector3(0, 0, 0));
}

TEST(TopologyHash, Table)
{
    TestHair plain;
    HairTestSupport::FillGridHair(plain, 3, 5);
    EXPECT_EQ(plain.ComputeTopologyHash(), 5u); // no ids, no topology: the global point count

    // FNV-1a of the id's bytes, combined; then the sum of first vertex + point count of every strand.
    auto fnv = [](std::uint32_t value)
    {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (int byte = 0; byte < 4; ++byte)
        {
            hash = (hash ^ ((value >> (8 * byte)) & 0xFFu)) * 0x100000001b3ull;
        }
        return hash;
    };
    TestHair a;
    HairTestSupport::FillHair(a, {std::vector<Vector3>(2), std::vector<Vector3>(3)});
    a.SetUsesStrandIds(true);
    const unsigned ids[2] = {7, 9};
    a.SetStrandIds(0, 2, ids);
    std::uint64_t expected = 0;
    for (unsigned id : ids)
    {
        expected ^= fnv(id) + 0x9e3779b9ull + (expected << 6) + (expected >> 2);
    }
    expected += (0 + 2) + (2 + 3);
    EXPECT_EQ(a.ComputeTopologyHash(), expected);

    // Equal ids and topology give equal hashes whatever the positions; a changed id or topology changes it.
    TestHair b;
    HairTestSupport::FillHair(b,
                              {std::vector<Vector3>(2, Vector3(5, 5, 5)), std::vector<Vector3>(3, Vector3(1, 2, 3))});
    b.SetUsesStrandIds(true);
    b.SetStrandIds(0, 2, ids);
    EXPECT_EQ(b.ComputeTopologyHash(), a.ComputeTopologyHash());
    const unsigned other = 8;
    b.SetStrandIds(1, 1, &other);
    EXPECT_NE(b.ComputeTopologyHash(), a.ComputeTopologyHash());
    const StrandTopology shorter{2, 2};
    a.SetStrandTopologies(1, 1, &shorter);
    EXPECT_EQ(a.ComputeTopologyHash(), expected - 1);

    // The parallel sum does not depend on the split.
    TestHair large;
    std::vector<std::vector<Vector3>> strands(5000, std::vector<Vector3>(3));
    HairTestSupport::FillHair(large, strands);
    ParallelLoopsEnabled = false;
    const std::uint64_t serial = large.ComputeTopologyHash();
    ParallelLoopsEnabled = true;
    EXPECT_EQ(large.ComputeTopologyHash(), serial);

    // Enough strands for the ids' terms to be worked out in parallel blocks: the same fold, in strand order, with
    // parallel loops on and off.
    TestHair manyIds;
    std::vector<std::vector<Vector3>> idStrands(40000, std::vector<Vector3>(2));
    HairTestSupport::FillHair(manyIds, idStrands);
    manyIds.SetUsesStrandIds(true);
    std::vector<unsigned> scattered(idStrands.size());
    for (std::size_t k = 0; k < scattered.size(); ++k)
    {
        scattered[k] = unsigned(k * 2654435761u);
    }
    manyIds.SetStrandIds(0, int(scattered.size()), scattered.data());
    std::uint64_t fold = 0;
    for (unsigned id : scattered)
    {
        fold ^= fnv(id) + 0x9e3779b9ull + (fold << 6) + (fold >> 2);
    }
    for (bool parallel : {true, false})
    {
        ParallelLoopsEnabled = parallel;
        EXPECT_EQ(manyIds.ComputeTopologyHash(), fold + std::uint64_t(40000) * 40001) << parallel;
    }
    ParallelLoopsEnabled = true;
}

// A hair of two-point strands with the given ids; its first hash is worked out afresh.
std::unique_ptr<TestHair> MakeIdHair(const std::vector<unsigned>& ids)
{
    auto hair = std::make_unique<TestHair>();
    HairTestSupport::FillHair(*hair, std::vector<std::vector<Vector3>>(ids.size(), std::vector<Vector3>(2)));
    hair->SetUsesStrandIds(true);
    hair->SetStrandIds(0, int(ids.size()), ids.data());
    return hair;
}

// A large hair keeps the ids' fold between hashes. Every kind of change to the ids, between two hashes of the same
// hair, must give what a fresh hair with the new ids gives; unchanged ids give the same value. Enough strands for
// the ids to be compared in several parallel blocks, and changes at the ends and around a block's edge.
TEST(TopologyHash, KeptIdFoldFollowsEveryChange)
{
    constexpr std::size_t count = 140000;
    std::vector<unsigned> ids(count);
    for (std::size_t k = 0; k < count; ++k)
    {
        ids[k] = unsigned(k * 2654435761u);
    }
    struct Change
    {
        const char* name;
        std::function<void(TestHair&, std::vector<unsigned>&)> apply;
    };
    const auto setOne = [](std::size_t index, unsigned id)
    {
        return [index, id](TestHair& hair, std::vector<unsigned>& expected)
        {
            expected[index] = id;
            ASSERT_TRUE(hair.SetStrandIds(int(index), 1, &id));
        };
    };
    const std::vector<Change> changes = {
        {"unchanged", [](TestHair&, std::vector<unsigned>&) {}},
        {"the first id", setOne(0, 5u)},
        {"the last id", setOne(count - 1, 6u)},
        {"the first id of the second block", setOne(65536, 7u)},
        {"the last id of the first block", setOne(65535, 8u)},
        {"two ids swapped (same ids, other order)",
         [](TestHair& hair, std::vector<unsigned>& expected)
         {
             std::swap(expected[10], expected[100000]);
             ASSERT_TRUE(hair.SetStrandIds(0, int(expected.size()), expected.data()));
         }},
        {"one id written in place, past the setter",
         [](TestHair& hair, std::vector<unsigned>& expected)
         {
             expected[count / 2] ^= 1u;
             hair.IdHolder().Write()[count / 2] ^= 1u;
         }},
        {"the ids of another hair of the same count",
         [](TestHair& hair, std::vector<unsigned>& expected)
         {
             for (unsigned& id : expected)
             {
                 id += 3u;
             }
             hair.CopyFrom(*MakeIdHair(expected), true, true, true, true, true);
         }},
        {"one strand fewer",
         [](TestHair& hair, std::vector<unsigned>& expected)
         {
             const unsigned last = expected.back();
             expected.pop_back();
             ASSERT_TRUE(hair.DeleteStrands(&last, 1));
         }},
    };
    // Hairs made by copying share the base's arrays but not its kept fold: each one's first hash is worked out.
    const std::unique_ptr<TestHair> base = MakeIdHair(ids);
    const auto copyOfBase = [&]
    {
        auto copy = std::make_unique<TestHair>();
        copy->CopyFrom(*base, true, true, true, true, true);
        return copy;
    };
    const auto freshHash = [&](const std::vector<unsigned>& newIds)
    {
        if (newIds.size() != ids.size())
        {
            return MakeIdHair(newIds)->ComputeTopologyHash();
        }
        const std::unique_ptr<TestHair> fresh = copyOfBase();
        EXPECT_TRUE(fresh->SetStrandIds(0, int(newIds.size()), newIds.data()));
        return fresh->ComputeTopologyHash();
    };
    const std::uint64_t fresh = base->ComputeTopologyHash();
    std::vector<std::uint64_t> freshAfter; // the fresh hashes after each change, worked out on the first round
    for (bool parallel : {true, false})
    {
        ParallelLoopsEnabled = parallel;
        for (std::size_t c = 0; c < changes.size(); ++c)
        {
            const Change& change = changes[c];
            std::vector<unsigned> expected = ids;
            const std::unique_ptr<TestHair> hair = copyOfBase();
            const std::uint64_t before = hair->ComputeTopologyHash();
            EXPECT_EQ(before, fresh) << change.name;
            change.apply(*hair, expected);
            if (freshAfter.size() == c)
            {
                freshAfter.push_back(freshHash(expected));
            }
            EXPECT_EQ(hair->ComputeTopologyHash(), freshAfter[c]) << change.name << ", parallel " << parallel;
            EXPECT_EQ(hair->ComputeTopologyHash(), freshAfter[c])
                << change.name << " (hashed again), parallel " << parallel;
            EXPECT_EQ(expected == ids, freshAfter[c] == before) << change.name;
        }
    }
    ParallelLoopsEnabled = true;
}

} // namespace StrandDeletionTests
