// The cursor set as data: defaults, pair colours, masks and the partner lock.
#include <gtest/gtest.h>

#include <climits>

#include "cursors/ScopeCursorSet.h"

// There are 18 cursors, bits 0 to 17, hence the visible mask 0x3FFFF. Both cursors of a pair
// report the same colour.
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

// An offset is the partner's position minus the cursor's own: 130 - 100 gives 30 for cursor 4 and
// -30 for cursor 5. It is captured on the change from unlocked to locked, so moving 5 to 200 and
// locking again does not make it 100.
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

// INT_MAX - INT_MIN does not fit an int, so the difference is limited to plus or minus INT_MAX.
// INT_MIN is avoided because the partner holds the negated value, and negating INT_MIN would
// overflow.
TEST(ScopeCursorSet, LockOffsetsOfFarApartCursorsSaturate)
{
    const struct {
        int left, right, offset;
    } cases[] = {{INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, INT_MIN, -INT_MAX}, {INT_MIN, 0, INT_MAX}, {-5, 7, 12}};
    for (const auto& c : cases) {
        CScopeCursorSet set;
        set.SetPosition(4, c.left);
        set.SetPosition(5, c.right);
        set.Lock(4, TRUE);
        EXPECT_EQ(c.offset, set.Get(4).partnerOffset) << c.left << " .. " << c.right;
        EXPECT_EQ(-c.offset, set.Get(5).partnerOffset);
    }
}

TEST(ScopeCursorSet, VisibleMaskRoundTrip)
{
    CScopeCursorSet set;
    set.SetVisibleMask(0x2A0F1);
    EXPECT_EQ(0x2A0F1u, set.GetVisibleMask());
    EXPECT_EQ(1, set.Get(0).visible);
    EXPECT_EQ(0, set.Get(1).visible);
}

TEST(ScopeCursorSet, ALockMaskSetsEachPairByItsRightCursorsBit)
{
    const struct {
        UINT mask, locked;
    } cases[] = {{0x30, 0x30}, {0x20, 0x30}, {0x10, 0}, {0x3000F, 0x3000F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        CScopeCursorSet set;
        // Starting with all pairs locked shows that a mask also unlocks. In 0x10 the left cursor's
        // bit stands alone and the pair ends unlocked; 0x20, the right one's, locks both.
        set.SetLockMask(0x3FFFF);
        set.SetLockMask(c.mask);
        EXPECT_EQ(c.locked, set.GetLockMask());
    }
}

TEST(ScopeCursorSet, EnabledAndVisibleQueries)
{
    CScopeCursorSet set;
    // Bits 2 and 17 are set, so cursor 3 stays disabled although its partner is enabled.
    set.SetEnabledMask(0x20004);
    EXPECT_TRUE(set.IsEnabled(2));
    EXPECT_TRUE(set.IsEnabled(17));
    EXPECT_FALSE(set.IsEnabled(3));
    EXPECT_TRUE(set.AnyVisible());
    set.SetAllVisible(FALSE);
    EXPECT_FALSE(set.AnyVisible());
    set.SetVisible(16, TRUE);
    EXPECT_EQ(1u << 16, set.GetVisibleMask());
}
