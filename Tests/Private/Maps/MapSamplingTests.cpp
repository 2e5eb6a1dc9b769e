#include "Tests/Private/HairTestSupport.h"
#include "Tests/Private/TestMeshes.h"

#include "Private/Maps/MeshValueSource.h"
#include "Private/Maps/PlugMapSampler.h"
#include "Private/Maps/StrandChannelId.h"
#include "Private/Maps/StrandChannelTextureSampler.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace MapSamplingTests
{

namespace
{

using namespace HairTestSupport;
using Zantiv::Hirsuvel::IHair;
using Zantiv::Hirsuvel::MeshSurfacePosition;
using Zantiv::Plugins::IMapPlug;
using Zantiv::Plugins::MeshValueSource;
using Zantiv::Plugins::PlugMapSampler;
using Zantiv::Plugins::TextureTileCache;
using Zantiv::Plugins::Hirsuvel::StrandChannelId;
using Zantiv::Plugins::Hirsuvel::StrandChannelTextureSampler;

// A host map whose colour at (u, v, w) is (u, v, w), counting its preparations and batches; optionally sampled on
// demand. Preparing loads one tile.
class FakeMapPlug final : public IMapPlug
{
public:
    explicit FakeMapPlug(bool onDemand = false)
        : onDemand_(onDemand)
    {
    }
    bool SamplesOnDemand() const override { return onDemand_; }
    void Evaluate(TextureTileCache& tiles) const override
    {
        ++evaluations;
        tiles[0].width = 1;
    }
    void EvaluateBatch(const float* u, const float* v, const float* w, int count, Vector3* colours,
                       const TextureTileCache& tiles) const override
    {
        ++batches;
        lastTileCount = int(tiles.size());
        for (int i = 0; i < count; ++i)
        {
            colours[i] = Vector3(u[i], v[i], w[i]);
        }
    }
    Vector3 EvaluateTextureColor(const Vector3& point) const override
    {
        ++singles;
        return point;
    }

    mutable int evaluations = 0;
    mutable int batches = 0;
    mutable int singles = 0;
    mutable int lastTileCount = 0;

private:
    bool onDemand_;
};

TEST(PlugMapSampler, SamplesEveryStrandInOneBatch)
{
    ReportCapture capture;
    const std::vector<Vector3> coordinates{Vector3(0.1f, 0.2f, 0.6f), Vector3(1.0f, 1.0f, 1.0f)};
    FakeMapPlug plug;
    PlugMapSampler sampler(&plug, false);
    EXPECT_TRUE(sampler.IsConnected());
    sampler.PrepareForSurfacePositions(Zantiv::Span<const Vector3>(coordinates.data(), 2));
    EXPECT_EQ(plug.evaluations, 1);
    EXPECT_EQ(plug.batches, 1);
    EXPECT_EQ(plug.lastTileCount, 1);
    ExpectNear(sampler.GetColor(0, 0.0f), Vector3(0.1f, 0.2f, 0.6f));
    EXPECT_NEAR(sampler.GetValue(0, 0.0f, 1.0f), 0.3f, 1e-6f);
    EXPECT_NEAR(sampler.GetValue(1, 0.0f, 5.0f), 1.0f, 1e-6f);
    EXPECT_THROW(sampler.GetColor(2, 0.0f), std::out_of_range);

    sampler.SetInvert(true);
    ExpectNear(sampler.GetColor(0, 0.0f), Vector3(0.9f, 0.8f, 0.4f));
    EXPECT_NEAR(sampler.GetValue(0, 0.0f, 1.0f), 0.7f, 1e-6f);
    EXPECT_NEAR(sampler.GetValue(1, 0.0f, 1.0f), 0.0f, 1e-6f);

    // A copy keeps the samples.
    const PlugMapSampler copy = sampler;
    EXPECT_NEAR(copy.GetValue(0, 0.0f, 1.0f), 0.7f, 1e-6f);

    sampler.Clear();
    EXPECT_TRUE(sampler.GetSamples().empty());
}

TEST(PlugMapSampler, OnDemandHostsAreAskedAtEachLookUp)
{
    ReportCapture capture;
    const std::vector<Vector3> coordinates{Vector3(0.25f, 0.5f, 0.0f)};
    FakeMapPlug plug(true);
    PlugMapSampler sampler(&plug, false);
    sampler.PrepareForSurfacePositions(Zantiv::Span<const Vector3>(coordinates.data(), 1));
    EXPECT_EQ(plug.batches, 0);
    ExpectNear(sampler.GetColor(0, 0.75f), Vector3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(plug.singles, 1);
    EXPECT_THROW(sampler.GetColor(1, 0.0f), std::out_of_range);
}

TEST(PlugMapSampler, UnconnectedGivesTheDefaultAndBlack)
{
    PlugMapSampler sampler;
    EXPECT_FALSE(sampler.IsConnected());
    sampler.PrepareForSurfacePositions(Zantiv::Span<const Vector3>());
    EXPECT_EQ(sampler.GetValue(3, 0.0f, 0.42f), 0.42f);
    ExpectNear(sampler.GetColor(3, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
    // Connected but never prepared: black, value 0.
    FakeMapPlug plug;
    PlugMapSampler unprepared(&plug, false);
    EXPECT_EQ(unprepared.GetValue(0, 0.0f, 1.0f), 0.0f);
}

TEST(StrandChannelId, PacksOneChannelPerByte)
{
    EXPECT_EQ(StrandChannelId::Make(1, 4), 0x500);
    EXPECT_EQ(StrandChannelId::GetType(0x500), 1);
    EXPECT_EQ(StrandChannelId::GetIndex(0x500), 4);
    EXPECT_EQ(StrandChannelId::Make(0, 0), 1);
    EXPECT_EQ(StrandChannelId::Make(2, 254), 0xFF0000);
    EXPECT_EQ(StrandChannelId::GetType(0xFF0000), 2);
    EXPECT_EQ(StrandChannelId::GetIndex(0xFF0000), 254);
    // Out of range: nothing, including an index whose byte would overflow into the next kind.
    EXPECT_EQ(StrandChannelId::Make(3, 0), 0);
    EXPECT_EQ(StrandChannelId::Make(0, 256), 0);
    EXPECT_EQ(StrandChannelId::Make(0, 255), 0);
    EXPECT_EQ(StrandChannelId::Make(-1, 0), 0);
    EXPECT_EQ(StrandChannelId::GetType(0), -1);
    EXPECT_EQ(StrandChannelId::GetIndex(0), -1);
    EXPECT_EQ(StrandChannelId::GetType(0x7F000000), -1);
}

// Three strands of two points on a two-quad plane, with a per-strand and a per-vertex channel.
struct ChannelFixture
{
    ChannelFixture()
        : mesh(MakePlaneMesh(2.0f, 1.0f, 2, 1))
    {
        FillHair(hair, {{Vector3(0, 0, 0), Vector3(0, 1, 0)},
                        {Vector3(1, 0, 0), Vector3(1, 1, 0)},
                        {Vector3(2, 0, 0), Vector3(2, 1, 0)}});
        hair.SetStrandChannelCount(IHair::StrandDataType::PerStrand, 1);
        const float perStrand[3] = {10.0f, 20.0f, 30.0f};
        hair.SetStrandChannelData(IHair::StrandDataType::PerStrand, 0, 0, 3, perStrand);
        hair.SetStrandChannelCount(IHair::StrandDataType::PerVertex, 1);
        const float perVertex[6] = {1, 2, 3, 4, 5, 6};
        hair.SetStrandChannelData(IHair::StrandDataType::PerVertex, 0, 0, 6, perVertex);
        hair.SetHasSurfaceDependency(true);
        hair.SetStrandCount(3);
        const MeshSurfacePosition positions[3] = {{0, Vector3(1, 0, 0)}, {1, Vector3(0, 1, 0)}, {-1, Vector3(1, 0, 0)}};
        hair.SetSurfaceDependencies(0, 3, positions);
        std::vector<Vector3> colours;
        for (int v = 0; v < mesh.GetVertexCount(); ++v)
        {
            colours.push_back(Vector3(float(v) * 0.1f, 0.0f, 0.3f));
        }
        mesh.AddVertexColorSet(colours);
    }

    InMemoryPolygonMeshSA mesh;
    TestHair hair;
};

TEST(MeshValueSource, ReadsChannelsAndColourSets)
{
    ChannelFixture f;
    float value = -1.0f;
    EXPECT_TRUE(MeshValueSource(0, 0).GetValue(f.hair, 1, 0, &f.mesh, value));
    EXPECT_EQ(value, 20.0f);
    EXPECT_TRUE(MeshValueSource(0, 5).GetValue(f.hair, 1, 0, &f.mesh, value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(MeshValueSource(1, 0).GetValue(f.hair, 2, 1, &f.mesh, value));
    EXPECT_EQ(value, 6.0f);
    EXPECT_TRUE(MeshValueSource(1, 0).GetValue(f.hair, 2, 7, &f.mesh, value));
    EXPECT_EQ(value, 0.0f);

    // Strand 0 sits on corner 0 of triangle 0.
    int corners[3];
    f.mesh.GetTriangleVertexIndices(0, 1, corners);
    const MeshValueSource colours(2, 0);
    colours.Prepare(&f.mesh);
    EXPECT_TRUE(colours.GetValue(f.hair, 0, 0, &f.mesh, value));
    EXPECT_NEAR(value, (float(corners[0]) * 0.1f + 0.3f) / 3.0f, 1e-6f);
    // Off the mesh, without a mesh, a missing set: 0.
    EXPECT_TRUE(colours.GetValue(f.hair, 2, 0, &f.mesh, value));
    EXPECT_EQ(value, 0.0f);
    value = 7.0f;
    EXPECT_TRUE(MeshValueSource(2, 3).GetValue(f.hair, 0, 0, &f.mesh, value));
    EXPECT_EQ(value, 0.0f);

    // No source, another type or a strand outside the guides: no value, the caller's amount stays.
    value = 7.0f;
    EXPECT_FALSE(MeshValueSource().GetValue(f.hair, 0, 0, &f.mesh, value));
    EXPECT_FALSE(MeshValueSource(4, 0).GetValue(f.hair, 0, 0, &f.mesh, value));
    EXPECT_FALSE(MeshValueSource(0, 0).GetValue(f.hair, 3, 0, &f.mesh, value));
    EXPECT_EQ(value, 7.0f);

    const double weights[3] = {0.5, 0.25, 0.25};
    const Vector3 mixed = Zantiv::Plugins::GetTrianglePoint(f.mesh, 0, weights, 0);
    EXPECT_NEAR(mixed[0], 0.1f * (0.5f * float(corners[0]) + 0.25f * float(corners[1] + corners[2])), 1e-6f);
    EXPECT_NEAR(mixed[2], 0.3f, 1e-6f);
}

TEST(StrandChannelTextureSampler, FindsTheStrandNearestATexturePoint)
{
    ChannelFixture f;
    f.hair.SetTextureCoordinateChannelCount(1);
    const Vector3 uvs[3] = {Vector3(0.1f, 0.1f, 0.0f), Vector3(0.9f, 0.1f, 0.0f), Vector3(0.5f, 0.9f, 0.0f)};
    f.hair.SetTextureCoordinates(0, 0, 3, uvs, IHair::StrandDataType::PerStrand);
    StrandChannelTextureSampler sampler;
    sampler.Prepare(f.hair, 0);
    EXPECT_EQ(sampler.GetValue(MeshValueSource(0, 0), 0.8f, 0.0f, 0.0f, &f.mesh), 20.0f);
    EXPECT_EQ(sampler.GetValue(MeshValueSource(0, 0), 0.5f, 1.0f, 0.0f, &f.mesh), 30.0f);
    // Per vertex: w picks the point, clamped to the strand.
    EXPECT_EQ(sampler.GetValue(MeshValueSource(1, 0), 0.5f, 1.0f, 0.0f, &f.mesh), 5.0f);
    EXPECT_EQ(sampler.GetValue(MeshValueSource(1, 0), 0.5f, 1.0f, 1.0f, &f.mesh), 6.0f);
    EXPECT_EQ(sampler.GetValue(MeshValueSource(1, 0), 0.5f, 1.0f, 7.0f, &f.mesh), 6.0f);
    EXPECT_EQ(sampler.GetValue(MeshValueSource(-1, 0), 0.5f, 1.0f, 0.0f, &f.mesh), 0.0f);

    // A channel the hair does not have indexes nothing.
    sampler.Prepare(f.hair, 4);
    EXPECT_EQ(sampler.GetValue(MeshValueSource(0, 0), 0.8f, 0.0f, 0.0f, &f.mesh), 0.0f);
}

} // namespace

} // namespace MapSamplingTests
