// The buffers of the hair display: ribbon geometry for camera-facing and oriented ribbons, the ribbon index
// tables (hidden and one-point strands), overlay colours by strand id, texture channels, strand signatures that skip
// unchanged strands, the pacing of slow streams, what forces a full refill, the GPU ribbons against the CPU ones,
// and the guide buffers. Needs an OpenGL context (skipped without one); the limiters run on a clock set here.
#include "HairDisplayTestShapes.h"

#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Data/Hair.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GpuRibbonProgram.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/GuidesShapeOverrideLogic.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairAndGuidesShapeCommon.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/HairDisplayBuffers.h"
#include "Tests/Private/HairTestSupport.h"

#include <maya/MHostViewport.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace HairDisplayBuffersTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;
using Zantiv::Hirsuvel::Vector3;
using Vec3 = std::array<float, 3>;
using Buffers = HairDisplayBuffers;

constexpr std::int64_t Millisecond = 1000000;

/// A hair of one strand per point list, in object space.
std::shared_ptr<Hair> MakeHair(const std::vector<std::vector<Vector3>>& strands)
{
    auto hair = std::make_shared<Hair>();
    HairTestSupport::FillHair(*hair, strands, Zantiv::Hirsuvel::CoordinateSpace_Object);
    return hair;
}

/// Bent strands of four points with widths and strand-to-object transforms (strand orientations).
std::shared_ptr<Hair> BentHair()
{
    std::vector<std::vector<Vector3>> strands;
    for (int s = 0; s < 3; ++s)
    {
        std::vector<Vector3> points;
        for (int p = 0; p < 4; ++p)
        {
            points.emplace_back(float(s) + 0.2f * float(p * p), float(p), 0.3f * float(s * p));
        }
        strands.push_back(points);
    }
    auto hair = MakeHair(strands);
    hair->SetHasWidths(true);
    std::vector<float> widths;
    for (int v = 0; v < 12; ++v)
    {
        widths.push_back(0.1f + 0.02f * float(v));
    }
    hair->SetWidths(0, 12, widths.data());
    hair->SetHasStrandToObjectTransforms(true);
    for (int s = 0; s < 3; ++s)
    {
        Zantiv::Hirsuvel::StrandTransform t;
        for (int k = 0; k < 12; ++k)
        {
            t[k] = 0.0f;
        }
        t[0] = 1.0f;
        t[1] = 0.5f * float(s);
        t[2] = float(s);
        t(1, 1) = 1.0f;
        t(2, 2) = 1.0f;
        hair->SetStrandToObjectTransforms(s, 1, &t);
    }
    return hair;
}

class HairDisplayBuffersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string reason;
        if (!MHostViewportCanDraw(&reason))
        {
            GTEST_SKIP() << "no OpenGL here: " << reason;
        }
    }

    std::unique_ptr<Buffers> MakeBuffers()
    {
        return std::make_unique<Buffers>([this] { return now_; });
    }
    /// A visibility pass and a hair fill, after the clock moved on by the milliseconds.
    bool Fill(Buffers& buffers, const Hair& hair, const HairFillSettings& settings, std::int64_t milliseconds = 1000,
              GpuRibbonProgram* program = nullptr)
    {
        now_ += milliseconds * Millisecond;
        buffers.PrepareStrandVisibility(&hair, 1.0, cache_);
        return buffers.PopulateHairBuffers(hair, settings, program);
    }
    static std::vector<Vec3> Read3(VertexBufferSlot& slot)
    {
        std::vector<Vec3> values;
        const auto* p = static_cast<const float*>(slot.GetDrawnBuffer()->map());
        for (int i = 0; p != nullptr && i < slot.GetCount(); ++i)
        {
            values.push_back({p[3 * i], p[3 * i + 1], p[3 * i + 2]});
        }
        slot.GetDrawnBuffer()->unmap();
        return values;
    }
    static std::vector<float> ReadFloats(VertexBufferSlot& slot, int dimension)
    {
        const auto* p = static_cast<const float*>(slot.GetDrawnBuffer()->map());
        std::vector<float> values(p, p + std::size_t(slot.GetCount() * dimension));
        slot.GetDrawnBuffer()->unmap();
        return values;
    }
    static std::vector<unsigned> ReadIndices(IndexBufferSlot& slot)
    {
        const auto* p = static_cast<const unsigned*>(slot.GetBuffer()->map());
        std::vector<unsigned> values(p, p + slot.GetCount());
        slot.GetBuffer()->unmap();
        return values;
    }
    static void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what)
    {
        for (std::size_t c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(actual[c], expected[c], 1e-5f) << what << " component " << c;
        }
    }

    std::int64_t now_ = 0;
    HairAndGuidesShapeCommon cache_;
};

TEST_F(HairDisplayBuffersTest, RibbonsFaceTheViewPointOrTheStrandOrientation)
{
    // One vertical strand at the origin, half width 0.5 (no widths), seen from +Z or oriented along +X.
    const auto hair = HairDisplayTestShapes::MakeGuides({3});
    const struct
    {
        bool cameraFacing;
        Vec3 side;
        Vec3 normal;
    } cases[] = {
        {true, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {false, {0.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        auto buffers = MakeBuffers();
        HairFillSettings settings;
        settings.cameraFacingHair = c.cameraFacing;
        settings.viewPoint = {0.0f, 1.0f, 10.0f};
        ASSERT_TRUE(Fill(*buffers, *hair, settings));
        const auto positions = Read3(buffers->Vertex(Buffers::Positions));
        const auto normals = Read3(buffers->Vertex(Buffers::Normals));
        const auto tangents = Read3(buffers->Vertex(Buffers::Tangents));
        const auto bitangents = Read3(buffers->Vertex(Buffers::Bitangents));
        ASSERT_EQ(positions.size(), 6u);
        const std::string what = c.cameraFacing ? "camera-facing" : "oriented";
        for (int j = 0; j < 3; ++j)
        {
            const Vec3 p{0.0f, float(j), 0.0f};
            const Vec3& s = c.side;
            ExpectNear(positions[j], {p[0] - 0.5f * s[0], p[1] - 0.5f * s[1], p[2] - 0.5f * s[2]}, what + " left");
            ExpectNear(positions[3 + j], {p[0] + 0.5f * s[0], p[1] + 0.5f * s[1], p[2] + 0.5f * s[2]}, what + " right");
            for (const int k : {j, 3 + j})
            {
                ExpectNear(normals[k], c.normal, what + " normal");
                ExpectNear(tangents[k], {0.0f, 1.0f, 0.0f}, what + " tangent");
                ExpectNear(bitangents[k], c.side, what + " bitangent");
            }
        }
    }
}

TEST_F(HairDisplayBuffersTest, RibbonIndexTables)
{
    // Strands of 3, 1 and 2 points: 6 entries per segment, none for the one-point strand (also the last one in the
    // second hair, whose neighbour point does not exist), zeros for a hidden strand.
    const std::vector<unsigned> triangles = {0, 1, 6, 6, 1, 7, 1, 2, 7, 7, 2, 8, 4, 5, 10, 10, 5, 11};
    const std::vector<unsigned> lines = {0, 1, 0, 0, 7, 6, 1, 2, 0, 0, 8, 7, 4, 5, 0, 0, 11, 10};
    std::vector<unsigned> hiddenFirst = triangles, hiddenFirstLines = lines;
    std::fill_n(hiddenFirst.begin(), 12, 0u);
    std::fill_n(hiddenFirstLines.begin(), 12, 0u);
    const struct
    {
        std::vector<int> counts;
        int hidden;
        std::vector<unsigned> triangles;
        std::vector<unsigned> lines;
    } cases[] = {
        {{3, 1, 2}, -1, triangles, lines},
        {{3, 1, 2}, 0, hiddenFirst, hiddenFirstLines},
        {{2, 1}, -1, {0, 1, 3, 3, 1, 4}, {0, 1, 0, 0, 4, 3}},
    };
    for (const auto& c : cases)
    {
        const auto hair = HairDisplayTestShapes::MakeGuides(c.counts);
        if (c.hidden >= 0)
        {
            const unsigned id = unsigned(c.hidden);
            hair->SetHiddenStrandIds(&id, 1);
        }
        auto buffers = MakeBuffers();
        ASSERT_TRUE(Fill(*buffers, *hair, HairFillSettings{}));
        EXPECT_EQ(ReadIndices(buffers->Index(Buffers::RibbonTriangles)), c.triangles) << c.counts.size() << " strands";
        EXPECT_EQ(ReadIndices(buffers->Index(Buffers::RibbonLines)), c.lines) << c.counts.size() << " strands";
        for (const Vec3& p : Read3(buffers->Vertex(Buffers::Positions)))
        {
            EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
        }
    }
}

TEST_F(HairDisplayBuffersTest, HiddenStrandsFollowTheHiddenSet)
{
    // Twenty strands with ids 100 + 7 i mod 20 (not in strand order); ten of them hidden, then ten others.
    const int strandCount = 20;
    const auto hair = HairDisplayTestShapes::MakeGuides(std::vector<int>(strandCount, 2));
    hair->SetUsesStrandIds(true);
    std::vector<unsigned> ids;
    for (int i = 0; i < strandCount; ++i)
    {
        ids.push_back(100u + unsigned((7 * i) % strandCount));
    }
    hair->SetStrandIds(0, strandCount, ids.data());
    auto buffers = MakeBuffers();
    for (const unsigned firstHidden : {100u, 110u})
    {
        std::vector<unsigned> hidden;
        for (unsigned k = 0; k < 10; ++k)
        {
            hidden.push_back(firstHidden + k);
        }
        hair->SetHiddenStrandIds(hidden.data(), int(hidden.size()));
        ASSERT_TRUE(Fill(*buffers, *hair, HairFillSettings{}));
        EXPECT_TRUE(buffers->WasLastFillFull());
        const auto triangles = ReadIndices(buffers->Index(Buffers::RibbonTriangles));
        ASSERT_EQ(triangles.size(), std::size_t(6 * strandCount));
        for (int i = 0; i < strandCount; ++i)
        {
            const bool isHidden = ids[std::size_t(i)] >= firstHidden && ids[std::size_t(i)] < firstHidden + 10;
            EXPECT_EQ(buffers->IsStrandVisible(i), !isHidden) << "strand " << i;
            const unsigned d = unsigned(2 * i), e = unsigned(2 * strandCount) + d;
            const std::vector<unsigned> expected =
                isHidden ? std::vector<unsigned>(6, 0u) : std::vector<unsigned>{d, d + 1, e, e, d + 1, e + 1};
            EXPECT_EQ(std::vector<unsigned>(triangles.begin() + 6 * i, triangles.begin() + 6 * i + 6), expected)
                << "strand " << i << " with ids from " << firstHidden << " hidden";
        }
    }
}

TEST_F(HairDisplayBuffersTest, OverlayColoursFollowStrandIds)
{
    const auto hair = HairDisplayTestShapes::MakeGuides({2, 2, 2});
    auto buffers = MakeBuffers();
    ASSERT_TRUE(Fill(*buffers, *hair, HairFillSettings{}));
    const Vec3 first = Buffers::GetOverlayColor(0);
    for (const Vec3& color : Read3(buffers->Vertex(Buffers::OverlayColors)))
    {
        ExpectNear(color, first, "without ids");
    }

    hair->SetUsesStrandIds(true);
    const unsigned ids[3] = {4, 34, 5};
    hair->SetStrandIds(0, 3, ids);
    ASSERT_TRUE(Fill(*buffers, *hair, HairFillSettings{}));
    const auto colors = Read3(buffers->Vertex(Buffers::OverlayColors));
    ASSERT_EQ(colors.size(), 12u);
    for (int strand = 0; strand < 3; ++strand)
    {
        for (const int k : {2 * strand, 2 * strand + 1, 6 + 2 * strand, 6 + 2 * strand + 1})
        {
            ExpectNear(colors[std::size_t(k)], Buffers::GetOverlayColor(ids[strand]),
                       "strand " + std::to_string(strand));
        }
    }
    ExpectNear(Buffers::GetOverlayColor(34), Buffers::GetOverlayColor(4), "ids 30 apart");
    EXPECT_NE(Buffers::GetOverlayColor(5), Buffers::GetOverlayColor(4));
    ExpectNear(Buffers::GetOverlayColor(-1), {0.0f, 0.0f, 0.0f}, "a negative id");
}

TEST_F(HairDisplayBuffersTest, TextureChannels)
{
    // Without channels one channel of zeros; with two per-vertex channels both, left and right vertices alike.
    const auto hair = HairDisplayTestShapes::MakeGuides({2, 3});
    auto buffers = MakeBuffers();
    ASSERT_TRUE(Fill(*buffers, *hair, HairFillSettings{}));
    EXPECT_EQ(buffers->GetTextureChannelCount(), 1);
    EXPECT_EQ(ReadFloats(buffers->Vertex(Buffers::Texture2D), 2), std::vector<float>(20, 0.0f));
    EXPECT_EQ(buffers->Vertex(Buffers::Texture2D + 1).GetCount(), 0);

    hair->SetTextureCoordinateChannelCount(2);
    for (int channel = 0; channel < 2; ++channel)
    {
        std::vector<Vector3> uvw;
        for (int v = 0; v < 5; ++v)
        {
            uvw.emplace_back(float(v) + 10.0f * float(channel), 0.5f * float(v), 7.0f);
        }
        ASSERT_TRUE(
            hair->SetTextureCoordinates(channel, 0, 5, uvw.data(), Zantiv::Hirsuvel::IHair::StrandDataType::PerVertex));
    }
    ASSERT_TRUE(Fill(*buffers, *hair, HairFillSettings{}));
    EXPECT_TRUE(buffers->WasLastFillFull()) << "a new channel count refills everything";
    EXPECT_EQ(buffers->GetTextureChannelCount(), 2);
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto values = ReadFloats(buffers->Vertex(Buffers::Texture2D + channel), 2);
        ASSERT_EQ(values.size(), 20u);
        for (int v = 0; v < 5; ++v)
        {
            for (const int k : {v, 5 + v})
            {
                EXPECT_EQ(values[std::size_t(2 * k)], float(v) + 10.0f * float(channel)) << channel << " " << k;
                EXPECT_EQ(values[std::size_t(2 * k + 1)], 0.5f * float(v)) << channel << " " << k;
            }
        }
    }
}

TEST_F(HairDisplayBuffersTest, SignaturesSkipUnchangedStrands)
{
    // The signature covers the tip and the middle point, not the root: moving a root alone keeps the old ribbon.
    std::vector<std::vector<Vector3>> strands = {{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {{2, 0, 0}, {2, 1, 0}, {2, 2, 0}}};
    const auto hair = MakeHair(strands);
    auto buffers = MakeBuffers();
    HairFillSettings settings;
    settings.viewPoint = {0.0f, 1.0f, 10.0f};
    ASSERT_TRUE(Fill(*buffers, *hair, settings));
    // A full refill signs the orientations too: the next fill signs every strand anew.
    ASSERT_TRUE(Fill(*buffers, *hair, settings));
    const auto before = Read3(buffers->Vertex(Buffers::Positions));
    const auto signatures = buffers->GetStrandSignatures();

    const struct
    {
        int strand;
        int point;
        bool redrawn;
    } cases[] = {{0, 0, false}, {1, 2, true}, {0, 1, true}};
    for (const auto& c : cases)
    {
        Vector3 moved = strands[std::size_t(c.strand)][std::size_t(c.point)];
        moved[0] += 0.25f;
        ASSERT_TRUE(hair->SetVertices(3 * c.strand + c.point, 1, &moved, Zantiv::Hirsuvel::CoordinateSpace_Object));
        const auto previous = Read3(buffers->Vertex(Buffers::Positions));
        ASSERT_TRUE(Fill(*buffers, *hair, settings));
        EXPECT_FALSE(buffers->WasLastFillFull());
        const auto after = Read3(buffers->Vertex(Buffers::Positions));
        const int v = 3 * c.strand + c.point;
        EXPECT_EQ(after[std::size_t(v)] != previous[std::size_t(v)], c.redrawn)
            << "strand " << c.strand << " point " << c.point;
        // The other strand is never rewritten.
        const int other = 3 * (1 - c.strand);
        EXPECT_EQ(after[std::size_t(other)], previous[std::size_t(other)]);
    }
    EXPECT_NE(buffers->GetStrandSignatures(), signatures);
    EXPECT_NE(Read3(buffers->Vertex(Buffers::Positions)), before);
}

TEST_F(HairDisplayBuffersTest, SlowStreamsArePacedUnlessTimeOrABrushForcesThem)
{
    // Normals may be rewritten 12 times a second: 20 ms after a fill a moved tip gets new positions and old
    // normals, unless the time changed or a brush is at work.
    const auto hair = HairDisplayTestShapes::MakeGuides({3});
    auto buffers = MakeBuffers();
    HairFillSettings settings;
    settings.viewPoint = {0.0f, 1.0f, 10.0f};
    ASSERT_TRUE(Fill(*buffers, *hair, settings));
    const struct
    {
        bool brush;
        double time;
        bool normalsRewritten;
    } cases[] = {{false, 1.0, false}, {true, 1.0, true}, {false, 2.0, true}};
    float x = 0.0f;
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Fill(*buffers, *hair, settings, 1000)); // settle every limiter
        x += 1.0f;
        const Vector3 tip(0.0f, 2.0f, 0.5f * x);
        hair->SetVertices(2, 1, &tip, Zantiv::Hirsuvel::CoordinateSpace_Object);
        const auto normals = Read3(buffers->Vertex(Buffers::Normals));
        settings.refreshAll = c.brush;
        now_ += 20 * Millisecond;
        buffers->PrepareStrandVisibility(hair.get(), c.time, cache_);
        ASSERT_TRUE(buffers->PopulateHairBuffers(*hair, settings, nullptr));
        const auto positions = Read3(buffers->Vertex(Buffers::Positions));
        EXPECT_NEAR(0.5f * (positions[2][2] + positions[5][2]), 0.5f * x, 1e-5f) << "positions always follow";
        EXPECT_EQ(Read3(buffers->Vertex(Buffers::Normals)) != normals, c.normalsRewritten)
            << "brush " << c.brush << ", time " << c.time;
        buffers->PrepareStrandVisibility(hair.get(), 1.0, cache_);
        settings.refreshAll = false;
    }
}

TEST_F(HairDisplayBuffersTest, WhatForcesAFullRefill)
{
    const auto hair = HairDisplayTestShapes::MakeGuides({3, 3});
    auto buffers = MakeBuffers();
    ASSERT_TRUE(Fill(*buffers, *hair, HairFillSettings{}));
    EXPECT_TRUE(buffers->WasLastFillFull()) << "the first fill";
    EXPECT_EQ(cache_.pointVertexCount_, 2);
    ASSERT_TRUE(Fill(*buffers, *hair, HairFillSettings{}));
    EXPECT_FALSE(buffers->WasLastFillFull()) << "nothing changed";
    const unsigned hidden = 1;
    hair->SetHiddenStrandIds(&hidden, 1);
    ASSERT_TRUE(Fill(*buffers, *hair, HairFillSettings{}));
    EXPECT_TRUE(buffers->WasLastFillFull()) << "a strand was hidden";
    buffers->ForceFullRefill();
    ASSERT_TRUE(Fill(*buffers, *hair, HairFillSettings{}));
    EXPECT_TRUE(buffers->WasLastFillFull()) << "asked for";
    ASSERT_TRUE(Fill(*buffers, *hair, HairFillSettings{}));
    EXPECT_FALSE(buffers->WasLastFillFull());

    const auto empty = std::make_shared<Hair>();
    EXPECT_FALSE(Fill(*buffers, *empty, HairFillSettings{})) << "no strands";
}

TEST_F(HairDisplayBuffersTest, GpuRibbonsEqualTheCpuRibbons)
{
    GpuRibbonProgram program;
    ASSERT_TRUE(program.CreateComputeShader());
    const auto hair = BentHair();
    for (const bool facing : {true, false})
    {
        HairFillSettings settings;
        settings.cameraFacingHair = facing;
        settings.cameraFacingNormals = facing;
        settings.viewPoint = {2.0f, 1.0f, 8.0f};
        auto cpu = MakeBuffers();
        ASSERT_TRUE(Fill(*cpu, *hair, settings));
        settings.gpuMode = true;
        auto gpu = MakeBuffers();
        ASSERT_TRUE(Fill(*gpu, *hair, settings, 1000, &program));
        const std::string what = facing ? "camera-facing" : "oriented";
        const auto compare = [&](int gpuSlot, int cpuSlot, const char* name)
        {
            const auto g = Read3(gpu->Vertex(gpuSlot));
            const auto c = Read3(cpu->Vertex(cpuSlot));
            ASSERT_EQ(g.size(), c.size()) << name;
            for (std::size_t k = 0; k < g.size(); ++k)
            {
                ExpectNear(g[k], c[k], what + " " + name + " " + std::to_string(k));
            }
        };
        compare(Buffers::Positions, Buffers::Positions, "positions");
        compare(Buffers::Normals, Buffers::Normals, "normals");
        // The GPU writes the across-ribbon direction as tangent and the strand direction as bitangent.
        compare(Buffers::Tangents, Buffers::Bitangents, "across");
        compare(Buffers::Bitangents, Buffers::Tangents, "along");
        EXPECT_EQ(ReadIndices(gpu->Index(Buffers::RibbonTriangles)), ReadIndices(cpu->Index(Buffers::RibbonTriangles)));

        // Switching modes refills everything.
        ASSERT_TRUE(Fill(*gpu, *hair, HairFillSettings{}));
        EXPECT_TRUE(gpu->WasLastFillFull());
        EXPECT_FALSE(gpu->GetGpuModeOfLastFill());
    }
}

TEST_F(HairDisplayBuffersTest, GuideBuffers)
{
    // Two guides of 3 and 2 points, two non-active control points, one active one and two influence points.
    HairAndGuidesShapeCommon cache;
    cache.isGuides_ = true;
    for (int v = 0; v < 5; ++v)
    {
        cache.positions_.emplace_back(float(v), 0.0f, 0.0f);
    }
    cache.strandVertexCounts_ = {3, 2};
    cache.nonActiveControlPoints_ = {Vector3(10, 0, 0), Vector3(11, 0, 0)};
    cache.activeControlPoints_ = {Vector3(12, 0, 0)};
    cache.controlPointInfluence_ = {Vector3(13, 0, 0), Vector3(14, 0, 0)};
    GuidesShapeOverrideLogic logic{MObject()};
    auto buffers = MakeBuffers();
    ASSERT_TRUE(buffers->PopulateGuideBuffers(cache, logic));
    EXPECT_EQ(buffers->GetGuidePointTotalOfLastFill(), 10);
    const auto positions = Read3(buffers->Vertex(Buffers::GuidePositions));
    ASSERT_EQ(positions.size(), 10u);
    const float xs[10] = {0, 1, 2, 3, 4, 10, 11, 12, 13, 14};
    for (std::size_t k = 0; k < 10; ++k)
    {
        EXPECT_EQ(positions[k][0], xs[k]) << k;
    }
    EXPECT_EQ(buffers->Vertex(Buffers::GuideColors).GetPrimaryBuffer()->vertexCount(), 10u);
    const struct
    {
        int slot;
        std::vector<unsigned> indices;
    } cases[] = {
        {Buffers::NonActiveControlPoints, {5, 6}}, {Buffers::ActiveControlPoints, {7}},
        {Buffers::ControlPointInfluence, {8, 9}},  {Buffers::PointTicks, {0, 1, 2, 3, 4}},
        {Buffers::GuideLines, {0, 1, 1, 2, 3, 4}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ReadIndices(buffers->Index(c.slot)), c.indices) << "index slot " << c.slot;
    }

    HairAndGuidesShapeCommon emptyCache;
    EXPECT_FALSE(buffers->PopulateGuideBuffers(emptyCache, logic));
}

} // namespace HairDisplayBuffersTests
