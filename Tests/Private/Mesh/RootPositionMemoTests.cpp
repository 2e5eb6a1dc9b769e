#include "Private/Mesh/RootPositionMemo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace RootPositionMemoTests
{

using namespace Zantiv::Hirsuvel;

namespace
{

// A NaN with a payload of its own, to tell two NaNs apart by their bits.
float NanWithPayload(unsigned payload)
{
    return std::nanf(std::to_string(payload).c_str());
}

} // namespace

// Only the remembered root bit for bit is recalled: -0 against +0, one NaN against another and the next float are
// other roots, while the same NaN is the same root.
TEST(RootPositionMemo, RecallsOnlyTheSameBits)
{
    const float nan = NanWithPayload(1);
    const struct
    {
        const char* name;
        Vector3 remembered;
        Vector3 asked;
        bool recalled;
    } cases[] = {
        {"same", Vector3(0.25f, -1.0f, 3.0f), Vector3(0.25f, -1.0f, 3.0f), true},
        {"next float", Vector3(0.25f, -1.0f, 3.0f), Vector3(0.25f, std::nextafter(-1.0f, 0.0f), 3.0f), false},
        {"negative zero", Vector3(0.0f, 1.0f, 0.0f), Vector3(-0.0f, 1.0f, 0.0f), false},
        {"same NaN", Vector3(nan, 0.0f, 0.0f), Vector3(nan, 0.0f, 0.0f), true},
        {"other NaN", Vector3(nan, 0.0f, 0.0f), Vector3(NanWithPayload(2), 0.0f, 0.0f), false},
    };
    for (const auto& test : cases)
    {
        RootPositionMemo memo;
        memo.Resize(4);
        memo.Remember(2, test.remembered, InternalHairGrounder::RootState_Grounded);
        InternalHairGrounder::RootState state = InternalHairGrounder::RootState_NotFound;
        EXPECT_EQ(memo.Recall(2, test.asked, state), test.recalled) << test.name;
        EXPECT_EQ(state,
                  test.recalled ? InternalHairGrounder::RootState_Grounded : InternalHairGrounder::RootState_NotFound)
            << test.name;
        // Other strands remember nothing of it.
        EXPECT_FALSE(memo.Recall(1, test.asked, state)) << test.name;
    }
}

// What a strand remembers: the last state it was given (a root without a triangle too), kept by a resize that keeps
// the strand, lost by one that drops it and by Forget; a state not found remembers nothing, and strands outside the
// memo recall nothing.
TEST(RootPositionMemo, RemembersUntilForgottenOrDropped)
{
    const Vector3 root(0.5f, 0.5f, 0.5f);
    RootPositionMemo memo;
    InternalHairGrounder::RootState state = InternalHairGrounder::RootState_NotFound;
    EXPECT_FALSE(memo.Recall(0, root, state));
    memo.Resize(3);
    memo.Remember(0, root, InternalHairGrounder::RootState_NoTriangle);
    memo.Remember(2, root, InternalHairGrounder::RootState_Grounded);
    ASSERT_TRUE(memo.Recall(0, root, state));
    EXPECT_EQ(state, InternalHairGrounder::RootState_NoTriangle);
    EXPECT_FALSE(memo.Recall(3, root, state));

    memo.Resize(5);
    EXPECT_TRUE(memo.Recall(0, root, state));
    EXPECT_TRUE(memo.Recall(2, root, state));
    EXPECT_FALSE(memo.Recall(4, root, state));
    memo.Resize(2);
    memo.Resize(3);
    EXPECT_TRUE(memo.Recall(0, root, state));
    EXPECT_FALSE(memo.Recall(2, root, state));

    memo.Remember(0, root, InternalHairGrounder::RootState_NotFound);
    EXPECT_FALSE(memo.Recall(0, root, state));
    memo.Remember(1, root, InternalHairGrounder::RootState_Grounded);
    memo.Forget();
    EXPECT_FALSE(memo.Recall(1, root, state));
}

// A renewed memo of a memo's own size takes its old block back (a memo this large goes through the large-block
// cache) with whatever it remembered: forgetting a range clears exactly that range, so that once every range is
// forgotten nothing of the old memo is recalled, and what is remembered afterwards is.
TEST(RootPositionMemo, RenewedMemoRecallsOnlyWhatItRemembersAfterItsRangesAreForgotten)
{
    const std::size_t count = std::size_t(1) << 17; // 2 MB of entries
    const Vector3 root(0.25f, 0.5f, -1.0f);
    const std::size_t strands[] = {0, 1, 999, 1000, 70000, count - 1};
    RootPositionMemo memo;
    memo.Resize(count);
    for (const std::size_t strand : strands)
    {
        memo.Remember(strand, root, InternalHairGrounder::RootState_Grounded);
    }
    memo.Renew(count);
    memo.Forget(0, 1000);
    memo.Forget(1000, 1001);
    memo.Forget(1001, count);
    InternalHairGrounder::RootState state = InternalHairGrounder::RootState_NotFound;
    for (const std::size_t strand : strands)
    {
        EXPECT_FALSE(memo.Recall(strand, root, state)) << strand;
    }
    memo.Remember(999, root, InternalHairGrounder::RootState_NoTriangle);
    ASSERT_TRUE(memo.Recall(999, root, state));
    EXPECT_EQ(state, InternalHairGrounder::RootState_NoTriangle);
    EXPECT_FALSE(memo.Recall(count, root, state));
}

// Forgetting a range leaves the strands on either side of it remembered.
TEST(RootPositionMemo, ForgettingARangeKeepsTheStrandsAroundIt)
{
    const Vector3 root(1.0f, 2.0f, 3.0f);
    const struct
    {
        std::size_t first;
        std::size_t last;
    } ranges[] = {{0, 0}, {0, 2}, {2, 4}, {5, 6}, {0, 6}};
    for (const auto& range : ranges)
    {
        RootPositionMemo memo;
        memo.Resize(6);
        for (std::size_t strand = 0; strand < 6; ++strand)
        {
            memo.Remember(strand, root, InternalHairGrounder::RootState_Grounded);
        }
        memo.Forget(range.first, range.last);
        for (std::size_t strand = 0; strand < 6; ++strand)
        {
            InternalHairGrounder::RootState state = InternalHairGrounder::RootState_NotFound;
            EXPECT_EQ(memo.Recall(strand, root, state), strand < range.first || strand >= range.last)
                << "strand " << strand << " after forgetting [" << range.first << ", " << range.last << ")";
        }
    }
}

} // namespace RootPositionMemoTests
