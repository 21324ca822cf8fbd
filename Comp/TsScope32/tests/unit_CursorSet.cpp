// The cursor set as data: defaults, pair colours, masks and the partner lock.
#include <gtest/gtest.h>

#include "ScopeCursorSet.h"

TEST(ScopeCursorSet, DefaultsAreVisibleUnlockedAndColouredByPair)
{
    CScopeCursorSet set;
    EXPECT_EQ((1u << 18) - 1, set.GetVisibleMask());
    EXPECT_EQ(0u, set.GetLockMask());
    EXPECT_EQ(0u, set.GetEnabledMask());
    EXPECT_EQ(0x000080u, set.Get(2).color);
    EXPECT_EQ(0x000080u, set.Get(3).color);
    EXPECT_EQ(0x0000FFu, set.GetPairColor(8));
}

TEST(ScopeCursorSet, LockCapturesBothOffsetsAndUnlockKeepsThem)
{
    CScopeCursorSet set;
    set.SetPosition(4, 100);
    set.SetPosition(5, 130);
    set.SetLockMask(1u << 5);
    EXPECT_EQ((1u << 4) | (1u << 5), set.GetLockMask());
    EXPECT_EQ(30, set.Get(4).partnerOffset);
    EXPECT_EQ(-30, set.Get(5).partnerOffset);
    set.SetPosition(5, 200);
    set.Lock(4, TRUE);   // already locked: the offsets stay
    EXPECT_EQ(30, set.Get(4).partnerOffset);
    set.Lock(4, FALSE);
    EXPECT_EQ(0u, set.GetLockMask());
    EXPECT_EQ(30, set.Get(4).partnerOffset);
}

TEST(ScopeCursorSet, VisibleMaskRoundTrip)
{
    CScopeCursorSet set;
    set.SetVisibleMask(0x2A0F1);
    EXPECT_EQ(0x2A0F1u, set.GetVisibleMask());
    EXPECT_EQ(1, set.Get(0).visible);
    EXPECT_EQ(0, set.Get(1).visible);
}
