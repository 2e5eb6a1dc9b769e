#include "Private/Maps/StrandMapSampler.h"
#include "Tests/Private/HairTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace StrandMapSamplerTests
{

namespace
{

using namespace Zantiv::Hirsuvel;
using HairTestSupport::ExpectNear;
using Zantiv::Span;

// A map of one colour everywhere, read either through batches (cache) or directly at surface positions.
class ConstantMap final : public ITextureMapSA
{
public:
    ConstantMap(const Vector3& color, bool evaluatesSurfacePositions)
        : color_(color)
        , surface_(evaluatesSurfacePositions)
    {
    }
    float GetValue(const TextureMapContext&, const Vector3&) const override { return Mean(); }
    void Prepare(TextureMapContext& context) const override
    {
        ++prepares;
        context.data = prepared;
    }
    float GetSurfaceValue(const Vector3& point, const MeshSurfacePosition*) const override
    {
        lastPoint = point;
        return Mean() * 0.5f; // distinguishes the direct path from the context path
    }
    void GetColor(Vector3& out, const TextureMapContext&, const Vector3&) const override { out = color_; }
    void GetSurfaceColor(Vector3& out, const Vector3& point, const MeshSurfacePosition*) const override
    {
        lastPoint = point;
        out = color_;
    }
    void GetColors(const Vector3*, int count, Vector3* out, const TextureMapContext&) const override
    {
        ++batches;
        for (int i = 0; i < count; ++i)
        {
            out[i] = color_;
        }
    }
    bool EvaluatesSurfacePositions() const override { return surface_; }
    bool IsAnimated() const override { return false; }

    mutable int prepares = 0;
    mutable int batches = 0;
    mutable Vector3 lastPoint{0.0f, 0.0f, 0.0f};
    std::shared_ptr<int> prepared = std::make_shared<int>(7);

private:
    float Mean() const { return (color_[0] + color_[1] + color_[2]) / 3.0f; }

    Vector3 color_;
    bool surface_;
};

} // namespace

TEST(StrandMapSampler, WithoutAMapValuesAreTheDefaultAndColoursZero)
{
    HairTestSupport::ReportCapture capture;
    StrandMapSampler sampler;
    EXPECT_FALSE(sampler.HasMap());
    const std::vector<Vector3> coordinates(3, Vector3(0.5f, 0.5f, 0.0f));
    sampler.SetStrandCoordinates(Span<const Vector3>(coordinates.data(), 3));
    EXPECT_EQ(sampler.GetValue(1, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(sampler.GetValue(1, 0.0f, 0.25f), 0.25f);
    ExpectNear(sampler.GetColor(1, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_THROW(sampler.Sample(Vector3(0.0f, 0.0f, 0.0f), nullptr), std::logic_error);
}

TEST(StrandMapSampler, CachedAndDirectPathsGiveTheSameValues)
{
    HairTestSupport::ReportCapture capture;
    const Vector3 color(0.1f, 0.2f, 0.6f);
    const std::vector<Vector3> coordinates{Vector3(0.1f, 0.2f, 0.0f), Vector3(0.3f, 0.4f, 0.0f)};
    for (bool surface : {false, true})
    {
        SCOPED_TRACE(surface ? "direct" : "cached");
        ConstantMap map(color, surface);
        for (bool invert : {false, true})
        {
            StrandMapSampler sampler(&map, invert);
            EXPECT_TRUE(sampler.HasMap());
            sampler.SetStrandCoordinates(Span<const Vector3>(coordinates.data(), 2));
            EXPECT_NEAR(sampler.GetValue(1, 0.5f, 1.0f), invert ? 0.7f : 0.3f, 1e-6f);
            ExpectNear(sampler.GetColor(0, 0.0f), invert ? Vector3(0.9f, 0.8f, 0.4f) : color);
            if (surface)
            {
                // The direct path looks up (u, v, w) of the strand's coordinate.
                sampler.GetColor(1, 0.75f);
                ExpectNear(map.lastPoint, Vector3(0.3f, 0.4f, 0.75f));
                EXPECT_THROW(sampler.GetColor(2, 0.0f), std::out_of_range);
            }
            else
            {
                EXPECT_THROW(sampler.GetColor(2, 0.0f), std::out_of_range);
            }

            // A copy shares the prepared data; a reset drops it.
            const StrandMapSampler copy = sampler;
            EXPECT_NEAR(copy.GetValue(0, 0.0f, 1.0f), sampler.GetValue(0, 0.0f, 1.0f), 1e-7f);
            sampler.Reset();
            EXPECT_NEAR(sampler.GetValue(0, 0.0f, 1.0f), invert ? 1.0f : 0.0f, 1e-7f);
            ExpectNear(sampler.GetColor(0, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
        }
        EXPECT_EQ(map.batches, surface ? 0 : 2);
        EXPECT_EQ(map.prepares, surface ? 0 : 2);
    }
}

TEST(StrandMapSampler, ResetReleasesThePreparedContext)
{
    ConstantMap map(Vector3(1.0f, 1.0f, 1.0f), false);
    StrandMapSampler sampler(&map, false);
    const long before = map.prepared.use_count();
    sampler.PrepareContext();
    EXPECT_TRUE(sampler.IsContextPrepared());
    EXPECT_EQ(map.prepared.use_count(), before + 1);
    // With a context the map's context value is read, else its surface value.
    EXPECT_EQ(sampler.Sample(Vector3(0.0f, 0.0f, 0.0f), nullptr), 1.0f);
    ExpectNear(sampler.SampleColor(Vector3(0.0f, 0.0f, 0.0f), nullptr), Vector3(1.0f, 1.0f, 1.0f));
    sampler.Reset();
    EXPECT_FALSE(sampler.IsContextPrepared());
    EXPECT_EQ(map.prepared.use_count(), before);
    EXPECT_EQ(sampler.Sample(Vector3(0.0f, 0.0f, 0.0f), nullptr), 0.5f);
    sampler.SetInverted(true);
    EXPECT_EQ(sampler.Sample(Vector3(0.0f, 0.0f, 0.0f), nullptr), 0.5f);
    ExpectNear(sampler.SampleColor(Vector3(0.0f, 0.0f, 0.0f), nullptr), Vector3(0.0f, 0.0f, 0.0f));
}

} // namespace StrandMapSamplerTests
