// The sub-scene override's buffer slots with an injected clock: throttling within the limiter's window, forced and
// resized refreshes, writing into the GPU buffer in place, second-buffer snapshots, and the counts that give
// nothing. In-place writes need an OpenGL context (skipped without one).
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/IndexBufferSlot.h"
#include "Plugins/Autodesk/Maya/Hirsuvel/Private/Viewport/VertexBufferSlot.h"

#include <maya/MHostViewport.h>

#include <gtest/gtest.h>

#include <vector>

namespace ViewportBufferSlotTests
{
using namespace Zantiv::Plugins::Autodesk::Maya::Hirsuvel;

class ViewportBufferSlotTest : public ::testing::Test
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
    RefreshLimiter::Clock Clock()
    {
        return [this] { return nowMs_ * 1000000; };
    }
    /// Prepares, writes value into every element (or only the first), commits.
    static bool Fill(VertexBufferSlot& slot, int count, bool force, float value, bool firstOnly = false)
    {
        if (!slot.Prepare(count, force))
        {
            return false;
        }
        float* p = slot.GetMappedPointer();
        for (int i = 0; i < (firstOnly ? 1 : count) * 3; ++i)
        {
            p[i] = value;
        }
        slot.Commit();
        return true;
    }
    static std::vector<float> Content(MHWRender::MVertexBuffer* buffer)
    {
        const auto* p = static_cast<const float*>(buffer->map());
        std::vector<float> values(p, p + buffer->vertexCount() * 3);
        buffer->unmap();
        return values;
    }
    std::int64_t nowMs_ = 1000;
};

TEST(RefreshLimiterTest, DueOnlyAfterItsWindow)
{
    std::int64_t now = 0;
    RefreshLimiter limiter(30, [&now] { return now * 1000000; });
    const struct
    {
        std::int64_t at;
        bool due;
        bool mark;
    } steps[] = {{0, false, false}, {34, true, true}, {50, false, false}, {67, false, false}, {68, true, true}};
    for (const auto& s : steps)
    {
        now = s.at;
        EXPECT_EQ(limiter.IsDue(), s.due) << "at " << s.at << " ms";
        if (s.mark)
        {
            limiter.MarkRefreshed();
        }
    }
    limiter.SetRate(12);
    now = 68 + 83;
    EXPECT_FALSE(limiter.IsDue()) << "12 per second: 83.3 ms";
    now = 68 + 84;
    EXPECT_TRUE(limiter.IsDue());
}

TEST_F(ViewportBufferSlotTest, UnforcedRefreshesAreThrottledNewCountsAlwaysMap)
{
    VertexBufferSlot slot("positionBuffer", MHWRender::MGeometry::kPosition, 3, 30, Clock());
    const struct
    {
        std::int64_t atMs;
        int count;
        bool force;
        bool maps;
        const char* what;
    } steps[] = {
        {1000, 4, false, true, "the first count maps"},
        {1010, 4, false, false, "10 ms later: throttled"},
        {1020, 4, true, true, "forced"},
        {1030, 5, false, true, "a new count always maps"},
        {1040, 5, false, false, "throttled again"},
        {1064, 5, false, true, "34 ms after the last commit"},
    };
    for (const auto& s : steps)
    {
        nowMs_ = s.atMs;
        EXPECT_EQ(Fill(slot, s.count, s.force, float(s.atMs)), s.maps) << s.what;
        EXPECT_EQ(slot.GetMappedPointer(), nullptr) << s.what;
    }
    EXPECT_EQ(Content(slot.GetPrimaryBuffer()), std::vector<float>(15, 1064.0f));
}

TEST_F(ViewportBufferSlotTest, SameCountWritesInPlaceKeepingTheRest)
{
    VertexBufferSlot slot("normalBuffer", MHWRender::MGeometry::kNormal, 3, 12, Clock());
    ASSERT_TRUE(Fill(slot, 3, false, 1.0f));
    EXPECT_TRUE(slot.WasSizeChanged());
    ASSERT_TRUE(Fill(slot, 3, true, 2.0f, true));
    EXPECT_FALSE(slot.WasSizeChanged()) << "mapped the GPU buffer";
    EXPECT_EQ(Content(slot.GetPrimaryBuffer()), (std::vector<float>{2, 2, 2, 1, 1, 1, 1, 1, 1}));
}

TEST_F(ViewportBufferSlotTest, SecondBufferHoldsASnapshotUntilTheNextPrepare)
{
    VertexBufferSlot slot("positionBuffer", MHWRender::MGeometry::kPosition, 3, 30, Clock());
    ASSERT_TRUE(Fill(slot, 2, false, 1.0f));
    slot.CopyToSecondBuffer();
    ASSERT_TRUE(slot.UsesSecondBuffer());
    EXPECT_EQ(slot.GetDrawnBuffer(), slot.GetSecondBuffer());
    EXPECT_EQ(Content(slot.GetSecondBuffer()), std::vector<float>(6, 1.0f));

    // Poke the primary directly: a slot already drawing its snapshot copies nothing.
    auto* poke = static_cast<float*>(slot.GetPrimaryBuffer()->acquire(2, true));
    std::fill(poke, poke + 6, 9.0f);
    slot.GetPrimaryBuffer()->commit(poke);
    slot.CopyToSecondBuffer();
    EXPECT_EQ(Content(slot.GetSecondBuffer()), std::vector<float>(6, 1.0f));

    ASSERT_TRUE(Fill(slot, 2, true, 3.0f));
    EXPECT_FALSE(slot.UsesSecondBuffer()) << "Prepare draws the primary again";
    EXPECT_EQ(slot.GetDrawnBuffer(), slot.GetPrimaryBuffer());

    VertexBufferSlot overlay("overlayColorBuffer", MHWRender::MGeometry::kTexture, 3, 30, Clock());
    overlay.SetSecondBufferWanted(false);
    ASSERT_TRUE(Fill(overlay, 2, false, 1.0f));
    overlay.CopyToSecondBuffer();
    EXPECT_FALSE(overlay.UsesSecondBuffer());
    EXPECT_EQ(overlay.GetSecondBuffer(), nullptr);
}

TEST_F(ViewportBufferSlotTest, CountsBelowOneGiveNothing)
{
    VertexBufferSlot slot("tex2D", MHWRender::MGeometry::kTexture, 2, 30, Clock());
    EXPECT_FALSE(slot.Prepare(0, true));
    EXPECT_EQ(slot.GetMappedPointer(), nullptr);

    IndexBufferSlot indices;
    ASSERT_TRUE(indices.Prepare(3));
    std::uint32_t* p = indices.GetMappedPointer();
    p[0] = 7;
    p[1] = 8;
    p[2] = 9;
    indices.Commit();
    ASSERT_TRUE(indices.Prepare(3));
    EXPECT_FALSE(indices.WasSizeChanged());
    indices.GetMappedPointer()[1] = 5;
    indices.Commit();
    const auto* content = static_cast<const std::uint32_t*>(indices.GetBuffer()->map());
    EXPECT_EQ(std::vector<std::uint32_t>(content, content + 3), (std::vector<std::uint32_t>{7, 5, 9}));
    indices.GetBuffer()->unmap();

    EXPECT_FALSE(indices.Prepare(0));
    EXPECT_EQ(indices.GetCount(), 0);
    EXPECT_EQ(indices.GetMappedPointer(), nullptr);
    ASSERT_TRUE(indices.Prepare(3));
    EXPECT_TRUE(indices.WasSizeChanged()) << "a new buffer after count 0";
    indices.Commit();
    indices.Release();
    EXPECT_EQ(indices.GetBuffer(), nullptr);
    EXPECT_EQ(indices.GetCount(), 0);
}

} // namespace ViewportBufferSlotTests
