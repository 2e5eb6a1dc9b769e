// The Maya layer's hair object: instance numbers through copies, moves and assignment, guide defaults, the legacy
// chunks of older files, the older interface's host-typed operations, the mesh access references, the guide face,
// memory reports and the hair registry.
#include "NativeTools/MemoryUsageRegistry.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/HairRegistry.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/HostMeshFunctions.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/HostAdapters/PolygonMeshMaya.h"
#include "Tests/Plugins/PluginHairTestSupport.h"
#include "Tests/Private/HairTestSupport.h"
#include "Tests/Support/CheckRecorder.h"
#include "Tests/Support/LargeAllocationGuard.h"

#include <maya/MDagPath.h>
#include <maya/MFileIO.h>
#include <maya/MGlobal.h>
#include <maya/MSelectionList.h>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace HairTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using PluginHairTestSupport::Bytes;
using PluginHairTestSupport::LoadHair;
using PluginHairTestSupport::MakeChunkBytes;
using PluginHairTestSupport::SaveHair;
using StrandDataType = Zantiv::Hirsuvel::IHair::StrandDataType;
using Zantiv::Hirsuvel::StrandChannelName;
using Zantiv::Hirsuvel::StrandTransform;
using Zantiv::Hirsuvel::Vector3;

/// 3 strands of 4 points along +Y at x = 0, 1, 2, with strand topology.
void FillThreeByFour(Hair& hair)
{
    HairTestSupport::FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 1, 0), Vector3(0, 2, 0), Vector3(0, 3, 0)},
                                     {Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(1, 2, 0), Vector3(1, 3, 0)},
                                     {Vector3(2, 0, 0), Vector3(2, 1, 0), Vector3(2, 2, 0), Vector3(2, 3, 0)}});
}

std::string PointRecord(double x, double y, double z)
{
    const double record[4] = {x, y, z, 1.0};
    return std::string(reinterpret_cast<const char*>(record), sizeof(record));
}

TEST(Hair, InstanceNumbersFollowCopiesMovesAndAssignment)
{
    Hair first;
    Hair second;
    EXPECT_GT(first.GetInstanceNumber(), 0u);
    EXPECT_GT(second.GetInstanceNumber(), first.GetInstanceNumber());
    FillThreeByFour(first);

    const std::uint64_t kept = second.GetInstanceNumber();
    second.Assign(first);
    EXPECT_EQ(second.GetInstanceNumber(), kept) << "assignment keeps the target's number";
    EXPECT_EQ(SaveHair(second), SaveHair(first));

    Hair copy(first);
    EXPECT_NE(copy.GetInstanceNumber(), first.GetInstanceNumber());
    EXPECT_NE(copy.GetInstanceNumber(), 0u);

    first.AddDisplayFlags(Hair::ShowColorGuides);
    first.SetGuidesWidth(3.0f);
    const std::uint64_t moved = first.GetInstanceNumber();
    Hair target(std::move(first));
    EXPECT_EQ(target.GetInstanceNumber(), moved) << "a move hands the number over";
    EXPECT_NE(first.GetInstanceNumber(), moved) << "and gives the source a new one";
    EXPECT_TRUE(target.HasDisplayFlags(Hair::ShowColorGuides));
    EXPECT_FALSE(target.HasDisplayFlags(1));
    EXPECT_EQ(target.GetGuidesWidth(), 3.0f);
    EXPECT_EQ(target.GetStrandCount(), 3);
}

TEST(Hair, GuideDefaultsAndNewObjects)
{
    Hair guides;
    guides.InitializeAsGuides();
    EXPECT_TRUE(guides.HasSurfaceDependency());
    EXPECT_TRUE(guides.HasStrandToObjectTransforms());
    EXPECT_TRUE(guides.UsesStrandTopology());
    EXPECT_TRUE(guides.UsesVertexLookupTable());
    ASSERT_EQ(guides.GetRootDataCount(), 1);
    EXPECT_EQ(guides.GetRootDataName(0), L"Selection");

    std::unique_ptr<Zantiv::Hirsuvel::HairBaseSA> created(guides.CreateNew());
    auto* plain = dynamic_cast<Hair*>(created.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetRootDataCount(), 0) << "a new object has no guide defaults";
    EXPECT_NE(plain->GetInstanceNumber(), guides.GetInstanceNumber());
    EXPECT_EQ(guides.GetVersion(), 2410);
    EXPECT_EQ(guides.GetGuidesInterface(), static_cast<IGuides*>(&guides));
    EXPECT_EQ(guides.GetHair(), static_cast<Zantiv::Plugins::Hirsuvel::IHair__deprecated*>(&guides));
}

TEST(HairLegacyChunks, CountsAreCheckedAgainstThePayload)
{
    const std::string twoPoints = Bytes(std::uint32_t(2)) + PointRecord(1, 2, 3) + PointRecord(4, 5, 6);
    std::string matrix;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            const double value = row == column ? 1.0 : (row == 3 ? 10.0 * (column + 1) : 0.0);
            matrix += Bytes(value);
        }
    }
    struct Case
    {
        const char* name;
        std::uint16_t id;
        std::string payload;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"vertices", Hair::ChunkId_LegacyVertices, twoPoints, true},
        {"no vertices", Hair::ChunkId_LegacyVertices, Bytes(std::uint32_t(0)), true},
        {"vertex cut short", Hair::ChunkId_LegacyVertices, twoPoints.substr(0, twoPoints.size() - 1), false},
        {"vertex count beyond the payload", Hair::ChunkId_LegacyVertices, Bytes(std::uint32_t(0x40000000)), false},
        {"no count", Hair::ChunkId_LegacyVertices, "", false},
        {"transform", Hair::ChunkId_LegacyStrandTransforms, Bytes(std::uint32_t(1)) + matrix, true},
        {"no transforms", Hair::ChunkId_LegacyStrandTransforms, Bytes(std::uint32_t(0)), true},
        {"transform cut short", Hair::ChunkId_LegacyStrandTransforms, Bytes(std::uint32_t(1)) + matrix.substr(8),
         false},
        {"huge transform count", Hair::ChunkId_LegacyStrandTransforms, Bytes(std::uint32_t(0xFFFFFFFF)), false},
        {"texture coordinates", Hair::ChunkId_LegacyTextureCoordinates, twoPoints, true},
        {"texture count beyond the payload", Hair::ChunkId_LegacyTextureCoordinates,
         Bytes(std::uint32_t(3)) + PointRecord(1, 2, 3), false},
    };
    for (const Case& c : cases)
    {
        Hair hair;
        hair.SetUsesStrandTopology(true);
        hair.SetHasStrandToObjectTransforms(true);
        if (c.id == Hair::ChunkId_LegacyTextureCoordinates)
        {
            hair.SetVertexCount(2, false);
        }
        const std::string bytes = MakeChunkBytes({{1, Bytes(std::uint32_t(1))}, {c.id, c.payload}});
        HairTestSupport::ReportCapture capture;
        Zantiv::Testing::LargeAllocationGuard guard(1 << 20);
        EXPECT_EQ(LoadHair(hair, bytes), c.loads) << c.name;
        EXPECT_EQ(guard.RefusedCount(), 0u) << c.name << ": nothing allocated for a count the payload cannot hold";
    }

    Hair vertices;
    ASSERT_TRUE(LoadHair(vertices, MakeChunkBytes({{Hair::ChunkId_LegacyVertices, twoPoints}})));
    ASSERT_EQ(vertices.GetVertexCount(), 2);
    Vector3 stored[2];
    ASSERT_TRUE(vertices.GetVertices(0, 2, stored, vertices.GetCoordinateSpace()));
    HairTestSupport::ExpectNear(stored[1], Vector3(4, 5, 6));

    Hair transformed;
    transformed.SetUsesStrandTopology(true);
    transformed.SetHasStrandToObjectTransforms(true);
    ASSERT_TRUE(LoadHair(transformed,
                         MakeChunkBytes({{Hair::ChunkId_LegacyStrandTransforms, Bytes(std::uint32_t(1)) + matrix}})));
    ASSERT_EQ(transformed.GetStrandCount(), 1);
    StrandTransform transform;
    ASSERT_TRUE(transformed.GetStrandToObjectTransforms(0, 1, &transform));
    EXPECT_EQ(transform(0, 3), 10.0f) << "row 3 of the matrix is the translation";
    EXPECT_EQ(transform(2, 3), 30.0f);

    Hair uvs;
    uvs.SetVertexCount(2, false);
    ASSERT_TRUE(LoadHair(uvs, MakeChunkBytes({{Hair::ChunkId_LegacyTextureCoordinates, twoPoints}})));
    ASSERT_EQ(uvs.GetTextureCoordinateChannelCount(), 1);
    Vector3 uv[2];
    ASSERT_TRUE(uvs.GetTextureCoordinates(0, 0, 2, uv, StrandDataType::PerVertex));
    HairTestSupport::ExpectNear(uv[0], Vector3(1, 2, 3));
}

TEST(HairOlderInterface, VerticesStrandPointsAndTransforms)
{
    Zantiv::Testing::CheckRecorder recorder;
    Hair hair;
    hair.SetVertexCount(3, false);
    hair.SetVertexDataCount(2);
    const float values[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(hair.SetStrandChannelData(StrandDataType::PerVertex, 0, 0, 3, values));
    ASSERT_TRUE(hair.SetStrandChannelData(StrandDataType::PerVertex, 1, 0, 3, values + 3));
    const MPoint added[2] = {MPoint(7, 8, 9), MPoint(10, 11, 12, 2)};
    hair.AddVertices(added, 2);
    ASSERT_EQ(hair.GetVertexCount(), 5);
    for (int channel = 0; channel < 2; ++channel)
    {
        float read[5];
        ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerVertex, channel, 0, 5, read));
        EXPECT_EQ(std::vector<float>(read, read + 5),
                  std::vector<float>({values[3 * channel], values[3 * channel + 1], values[3 * channel + 2], 0, 0}))
            << "channel " << channel;
    }
    EXPECT_EQ(hair.GetVertex(4), MPoint(10, 11, 12)) << "w is ignored";
    EXPECT_THROW(hair.GetVertex(5), std::out_of_range);

    Hair strands;
    FillThreeByFour(strands);
    strands.SetHasStrandToObjectTransforms(true);
    MMatrix shifted;
    shifted(3, 0) = 5.0;
    strands.SetStrandTransform(1, shifted);
    EXPECT_EQ(strands.GetStrandTransform(1), shifted);
    EXPECT_EQ(strands.GetVertexIndex(2, 1), 9);
    EXPECT_EQ(strands.GetStrandPointReference(2, 1), MPoint(2, 1, 0));
    EXPECT_EQ(strands.GetStrandPointCount(1), 4u);
    EXPECT_EQ(strands.GetStrandPointCount(7), 0xFFFFFFFFu);
    EXPECT_EQ(strands.GetStrandPointInObjectCoordinates(1, 2), MPoint(6, 2, 0));
    strands.SetPerStrandRotationAngle(1, 0.5f);
    EXPECT_EQ(strands.GetPerStrandRotationAngle(1), 0.0f) << "angles are off";
    strands.SetUsingPerStrandRotationAngles(true);
    strands.SetPerStrandRotationAngle(1, 0.5f);
    EXPECT_EQ(strands.GetPerStrandRotationAngle(1), 0.5f);
    EXPECT_EQ(strands.GetMappingChannelCount(), 0u);
    strands.SetTextureCoordinateChannelCount(2);
    EXPECT_EQ(strands.GetMappingChannelCount(), 2u);
}

TEST(HairOlderInterface, GuidesAreSharedAndReportedAsDeprecated)
{
    Zantiv::Testing::CheckRecorder recorder;
    Hair hair;
    auto guides = std::make_shared<Hair>();
    hair.SetGuides(guides);
    EXPECT_EQ(hair.GetGuides(), guides);
    EXPECT_EQ(hair.GetGuidesDeprecated(), guides.get());
    EXPECT_EQ(recorder.LastMessage(), "Function is deprecated");
    Hair copy(hair);
    EXPECT_EQ(copy.GetGuides(), guides) << "copies share the guides";
    hair.SetGuidesDeprecated(new Hair());
    EXPECT_NE(hair.GetGuides(), guides);
    hair.SetGuidesDeprecated(nullptr);
    EXPECT_EQ(hair.GetGuides(), nullptr);
    EXPECT_EQ(recorder.Count(), 3u);
}

TEST(HairOlderInterface, OlderCopyTakesSettingsThenTheChosenGroups)
{
    Hair source;
    PluginHairTestSupport::FillRichHair(source);
    source.SetGuides(std::make_shared<Hair>());
    struct Case
    {
        bool vertices;
        bool strands;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}})
    {
        Hair copy;
        copy.CopyFrom(static_cast<const Zantiv::Plugins::Hirsuvel::IHair__deprecated&>(source), c.vertices, c.strands,
                      true, true);
        EXPECT_TRUE(copy.UsesTopologyOrientation());
        EXPECT_TRUE(copy.UsesVertexLookupTable());
        EXPECT_TRUE(copy.IsUsingPerStrandRotationAngles());
        EXPECT_TRUE(copy.HasStrandIds());
        EXPECT_EQ(copy.GetGuides(), source.GetGuides());
        EXPECT_EQ(copy.GetTextureCoordinateChannelCount(), c.vertices ? 2 : 0) << c.vertices << c.strands;
        EXPECT_EQ(copy.GetVertexCount(), c.vertices ? 9 : 0);
        EXPECT_EQ(copy.GetStrandCount(), c.strands ? 3 : 0);
        EXPECT_EQ(copy.GetRootDataCount(), 2) << "channels";
    }
}

class HairMeshAccess : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(MFileIO::newFile(true)); }

    static MObject Plane()
    {
        MGlobal::executeCommand("polyPlane -n plane -w 2 -h 1 -sx 2 -sy 1 -ch 0");
        MSelectionList list;
        list.add("planeShape");
        MDagPath path;
        list.getDagPath(0, path);
        return path.node();
    }
};

TEST_F(HairMeshAccess, CopiesHoldTheAccessAndReleaseForgetsTheMesh)
{
    using namespace Zantiv::Plugins;
    MeshAccessPointer access = OpenMeshAccess(Plane(), true);
    ASSERT_TRUE(IsMeshAccessValid(access));
    auto mesh = std::make_unique<PolygonMeshMaya>(access);

    Hair hair;
    EXPECT_FALSE(hair.UpdateDistributionMesh()) << "no mesh";
    EXPECT_FALSE(hair.ReleaseDistributionMesh());
    hair.SetDistributionMesh(mesh.get());
    EXPECT_NE(hair.GetDistributionMeshView(), mesh.get()) << "the hair keeps a view of its own";
    EXPECT_EQ(access->GetReferenceCount(), 2u) << "its view holds the access";
    mesh.reset();
    EXPECT_EQ(hair.GetMappingChannelCount(), 1u) << "the mesh's UV sets, through the hair's own view";
    ASSERT_TRUE(hair.UpdateDistributionMesh());
    EXPECT_EQ(access->GetReferenceCount(), 3u);
    {
        Hair copy;
        copy.Assign(hair);
        EXPECT_EQ(copy.GetDistributionMeshView(), hair.GetDistributionMeshView()) << "copies share the view";
        EXPECT_EQ(ReleaseMeshAccess(access), 2) << "the opener lets go";
        ASSERT_TRUE(hair.ReleaseDistributionMesh());
        EXPECT_EQ(hair.GetDistributionMeshView(), nullptr) << "no reference left: the mesh is forgotten";
        EXPECT_EQ(access->GetReferenceCount(), 2u) << "the copy still holds the view and the reference";
        EXPECT_EQ(GetVertexCount(access), 6);
        EXPECT_EQ(copy.GetDistributionMeshView()->GetVertexCount(), 6);
    }
    // The copy was the last holder.
}

// The guide face -----------------------------------------------------------------------------------------------

TEST(HairGuides, ChannelsNamesAndRangeChecks)
{
    Zantiv::Testing::CheckRecorder recorder;
    HairTestSupport::CaptureLogger log;
    Zantiv::Log::ILogger* previous = Zantiv::Log::GetLogger();
    Zantiv::Log::SetLogger(&log);
    Hair hair;
    FillThreeByFour(hair);
    hair.SetVertexDataCount(2);
    hair.SetRootDataCount(1);

    hair.SetRootDataCount(0);
    EXPECT_EQ(hair.GetRootDataCount(), 1);
    EXPECT_EQ(log.Count(L"RootDataCount: Can't have fewer than GRDATA_USER channels!"), 1);
    hair.DeleteVertexChannels({true, true});
    EXPECT_EQ(hair.GetVertexDataCount(), 2);
    EXPECT_EQ(log.Count(L"!!! DeleteVertexChannels is not implemented"), 1);
    Zantiv::Log::SetLogger(previous);

    hair.SetVertexDataName(1, L"twenty characters!!!");
    EXPECT_EQ(hair.GetVertexDataName(1), L"twenty characte") << "15 characters are kept";
    const std::wstring first = hair.GetVertexDataName(1);
    hair.SetRootDataName(0, L"Root");
    EXPECT_EQ(first, L"twenty characte") << "names are returned per call";
    EXPECT_EQ(hair.GetRootDataName(0), L"Root");

    EXPECT_TRUE(hair.SetVertexData(1, 2, 3, 0.5f));
    EXPECT_EQ(hair.GetVertexData(1, 11), 0.5f);
    EXPECT_EQ(hair.GetVertexData(1, 2, 3), 0.5f);
    struct Case
    {
        int strand;
        int point;
    };
    for (const Case c : {Case{3, 0}, Case{-1, 0}, Case{0, 4}, Case{1, -1}})
    {
        const std::uint32_t before = recorder.Count();
        EXPECT_FALSE(hair.SetVertexData(0, c.strand, c.point, 9.0f)) << c.strand << "/" << c.point;
        EXPECT_EQ(hair.GetVertexData(0, c.strand, c.point), 0.0f);
        EXPECT_EQ(recorder.Count(), before + 2);
    }
    float all[12];
    ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerVertex, 0, 0, 12, all));
    EXPECT_EQ(std::vector<float>(all, all + 12), std::vector<float>(12, 0.0f)) << "nothing written out of range";

    hair.SetAllVertexData(5, 2.0f);
    EXPECT_EQ(recorder.LastCondition(), "channelIndex < vertexDataCount");
    hair.SetAllVertexData(0, 2.0f);
    ASSERT_TRUE(hair.GetStrandChannelData(StrandDataType::PerVertex, 0, 0, 12, all));
    EXPECT_EQ(std::vector<float>(all, all + 12), std::vector<float>(12, 2.0f));

    hair.SetRootData(0, 1, 0.25f);
    hair.SetRootData(3, 1, 0.75f);
    EXPECT_EQ(hair.GetRootSelection(1), 0.25f);
    EXPECT_EQ(hair.GetRootData(3, 1), 0.0f);
    EXPECT_THROW(hair.GetRootData__deprecated(), std::logic_error);
    EXPECT_THROW(hair.GetVertexData__deprecated(), std::logic_error);

    hair.SetRootDataCount(3);
    hair.DeleteRootChannels({false, true, true});
    EXPECT_EQ(hair.GetRootDataCount(), 1);
}

TEST(HairGuides, StrandFlagsWithAndWithoutIds)
{
    Hair hair;
    const StrandFlags& none = hair.GetSelectedStrands();
    EXPECT_TRUE(none.empty());
    FillThreeByFour(hair);
    hair.SetSelectedStrands({true, false, true});
    EXPECT_EQ(hair.GetSelectedStrands(), StrandFlags({true, false, true}));
    hair.SetVisibleStrands({true, false, true});
    EXPECT_EQ(hair.GetHiddenStrandCount(), 1);
    EXPECT_EQ(hair.GetVisibleStrands(), StrandFlags({true, false, true}));
    hair.SetVisibleStrands({true, true, true});
    EXPECT_EQ(hair.GetHiddenStrandCount(), 0);
    hair.SetUnfrozenStrands({false, true, true});
    EXPECT_EQ(hair.GetUnfrozenStrands(), StrandFlags({false, true, true}));

    hair.SetUsesStrandIds(true);
    const unsigned ids[3] = {100, 7, 55};
    hair.SetStrandIds(0, 3, ids);
    const unsigned selected[2] = {55, 999};
    hair.SetSelectedStrandIds(selected, 2);
    EXPECT_EQ(hair.GetSelectedStrands(), StrandFlags({false, false, true})) << "an id without a strand is ignored";
    hair.SetSelectedStrands({true, true, false});
    unsigned stored[2] = {0, 0};
    ASSERT_EQ(hair.GetSelectedStrandCount(), 2);
    ASSERT_TRUE(hair.GetSelectedStrandIds(0, 2, stored));
    EXPECT_EQ(stored[0], 100u);
    EXPECT_EQ(stored[1], 7u);

    hair.DeleteStrands(StrandFlags({false, true, false}));
    ASSERT_EQ(hair.GetStrandCount(), 2);
    EXPECT_EQ(hair.GetSelectedStrands(), StrandFlags({true, false})) << "the selection follows the deletion";

    Hair empty;
    empty.SetSelectedStrands({});
    EXPECT_EQ(empty.GetSelectedStrands().size(), 0u);
}

TEST(HairGuides, RootDataHashIsCachedUntilRootDataChange)
{
    Hair hair;
    FillThreeByFour(hair);
    EXPECT_EQ(hair.GetRootDataHash(), 0u) << "no root channels";
    hair.SetRootDataCount(2);
    const std::uint64_t zeros = hair.GetRootDataHash();
    EXPECT_NE(zeros, 0u);
    hair.SetRootData(1, 2, 0.5f);
    const std::uint64_t changed = hair.GetRootDataHash();
    EXPECT_NE(changed, zeros) << "a change of root data is seen";
    EXPECT_EQ(hair.GetRootDataHash(), changed);

    Hair same;
    FillThreeByFour(same);
    same.SetRootDataCount(2);
    const float values[3] = {0, 0, 0.5f};
    same.SetStrandChannelData(StrandDataType::PerStrand, 1, 0, 3, values);
    EXPECT_EQ(same.GetRootDataHash(), changed) << "the hash depends on the values only";
    Hair copy(same);
    copy.SetRootData(0, 0, 1.0f);
    EXPECT_NE(copy.GetRootDataHash(), changed);
}

// Memory and the hair registry -----------------------------------------------------------------------------------

TEST(HairMemory, SharedArraysAreHalvedOrCountedOnce)
{
    Hair first;
    FillThreeByFour(first);
    first.SetVertexDataCount(1);
    EXPECT_EQ(first.GetValue(Zantiv::Profile::CounterId_ComputeTime, nullptr), -1);
    const std::int64_t alone = first.GetValue(Zantiv::Profile::CounterId_Memory, nullptr);
    std::int64_t expected = 0;
    for (const Hair::ArrayUsage& array : first.GetArrayUsage())
    {
        expected += array.estimatedBytes / 2;
    }
    EXPECT_GT(alone, 0);

    Hair second(first);
    EXPECT_EQ(first.GetValue(Zantiv::Profile::CounterId_Memory, nullptr), expected) << "every array is shared";

    Zantiv::Profile::MemoryUsageRegistry registry;
    const std::int64_t counted = first.GetValue(Zantiv::Profile::CounterId_Memory, &registry);
    EXPECT_GE(counted, alone);
    EXPECT_EQ(second.GetValue(Zantiv::Profile::CounterId_Memory, &registry), 0) << "shared arrays count once";
    EXPECT_EQ(registry.GetEntry(first.GetArrayUsage()[15].holder).components.size(), 2u);
    EXPECT_EQ(registry.GetEntry(first.GetArrayUsage()[15].holder).name, "vertices_");

    const Vector3 moved(9, 9, 9);
    second.SetVertices(0, 1, &moved, 0);
    EXPECT_EQ(second.GetValue(Zantiv::Profile::CounterId_Memory, &registry), std::int64_t(12 * sizeof(Vector3)))
        << "only the array second owns alone";
}

// Copies of one empty hair filled at once from several threads each end with their own arrays; the source and
// new empty hairs still read, and report, the one empty value.
TEST(HairMemory, CopiesOfAnEmptyHairFilledFromThreadsKeepTheirOwnArrays)
{
    const Hair empty;
    constexpr int threadCount = 4;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
    {
        threads.emplace_back(
            [&empty, &wrong, t]
            {
                for (int round = 0; round < 200; ++round)
                {
                    Hair copy(empty);
                    HairTestSupport::FillGridHair(copy, t + 1, 2);
                    Vector3 last;
                    copy.GetVertices(2 * t + 1, 1, &last, copy.GetCoordinateSpace());
                    const bool own = copy.GetStrandCount() == t + 1 && copy.GetVertexCount() == 2 * (t + 1) &&
                                     last[0] == float(t) && last[1] == 1.0f;
                    wrong += own ? 0 : 1;
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(empty.GetStrandCount(), 0);
    EXPECT_EQ(empty.GetVertexCount(), 0);
    const std::vector<Hair::ArrayUsage> source = empty.GetArrayUsage();
    const std::vector<Hair::ArrayUsage> fresh = Hair().GetArrayUsage();
    ASSERT_EQ(source.size(), fresh.size());
    for (std::size_t index = 0; index < source.size(); ++index)
    {
        EXPECT_EQ(source[index].holder, fresh[index].holder) << source[index].name;
        EXPECT_GT(source[index].sharers, 1) << source[index].name;
        EXPECT_EQ(source[index].estimatedBytes, 0) << source[index].name;
    }
    EXPECT_EQ(empty.EstimateMemoryUsage(), 0);
}

// Only hairs the registry took in ever leave it: switching it on and off around live hairs never leaves a stale
// member behind nor loses a live one.
TEST(HairRegistry, HairsOutliveSwitchingTheRegistryOnAndOff)
{
    EnableHairRegistry(false);
    auto madeWhileOff = std::make_unique<Hair>();
    EnableHairRegistry(true);
    auto madeWhileOn = std::make_unique<Hair>();
    madeWhileOff.reset();
    EXPECT_EQ(GetHairObjectCount(), 1) << "a hair made while off leaves nothing when destroyed";

    EnableHairRegistry(false);
    EnableHairRegistry(true);
    EXPECT_EQ(GetHairObjectCount(), 0) << "switching off forgets the members";
    Hair later;
    madeWhileOn.reset();
    EXPECT_EQ(GetHairObjectCount(), 1);
    EXPECT_EQ(GetHairObjectsText(), fmt::format(" {}", static_cast<const void*>(&later)));
    EnableHairRegistry(false);
}

TEST(HairRegistry, EnabledRegistryListsCountsAndSumsLiveHairs)
{
    EnableHairRegistry(false);
    Hair before;
    EnableHairRegistry(true);
    EnableHairRegistry(true);
    EXPECT_EQ(GetHairObjectCount(), 0) << "objects made while it was off are not listed";
    {
        Hair first;
        HairTestSupport::FillGridHair(first, 100, 100);
        Hair second(first);
        Hair third(std::move(second));
        EXPECT_EQ(GetHairObjectCount(), 3);
        EXPECT_EQ(GetHairStrandCount(), 300);
        const std::string text = GetHairObjectsText();
        EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 3);
        EXPECT_NE(text.find(" 0x"), std::string::npos);
        std::int64_t bytes = 0;
        for (const Hair::ArrayUsage& array : first.GetArrayUsage())
        {
            bytes += array.estimatedBytes;
        }
        ASSERT_GT(bytes, 3 * 1024);
        EXPECT_EQ(GetHairMemoryUsage(), std::int32_t(bytes / 1024)) << "shared arrays count once";
        EnableHairRegistry(true);
        EXPECT_EQ(GetHairObjectCount(), 3) << "enabling twice keeps the members";
    }
    EXPECT_EQ(GetHairObjectCount(), 0) << "destroyed hairs leave";
    Hair last;
    EnableHairRegistry(false);
    EXPECT_EQ(GetHairObjectCount(), 0);
    EXPECT_FALSE(IsHairRegistryEnabled());
}

} // namespace HairTests
