// The cursor exports through the DLL: records and masks pass intact, a cursor index beyond the
// set is refused, and the host hears of a record change.
#include <gtest/gtest.h>

#include <stddef.h>
#include <string.h>

#include "ScopeTestKit.h"

TEST(DllCursors, RecordsAndMasksPassAndForeignIndicesAreRefused)
{
    CScopeHost host;
    HWND scope = host.Scope();
    const SCOPE_Cursor in = {250, RGB(9, 8, 7), 1, 0, {0, 0}, 0};
    ASSERT_TRUE(SCOPE_SetCursorProperties(scope, &in, 17, 1));
    EXPECT_EQ(1, host.Count(SCOPE_NOTIFY_LAYOUT_CHANGED));
    ASSERT_TRUE(SCOPE_SetScopeCursor(scope, 0, 400, 16));
    ASSERT_TRUE(SCOPE_CursorLockToPartner(scope, 17, TRUE));
    SCOPE_Cursor out[2];
    ASSERT_TRUE(SCOPE_GetCursorProperties(scope, out, 16, 2));
    EXPECT_EQ(400, out[0].position);
    EXPECT_EQ(-150, out[0].partnerOffset);
    EXPECT_EQ(0, memcmp(&in, &out[1], offsetof(SCOPE_Cursor, locked)));
    EXPECT_EQ(150, out[1].partnerOffset);
    EXPECT_EQ(0x30000u, SCOPE_GetCursorsLockedState(scope));

    EXPECT_FALSE(SCOPE_SetActiveCursor(scope, SCOPE_CURSOR_COUNT));
    EXPECT_FALSE(SCOPE_GetCursorProperties(scope, out, 17, 2));
    ASSERT_TRUE(SCOPE_SetActiveCursor(scope, 17));
    EXPECT_EQ(17, SCOPE_GetActiveCursor(scope));
    ASSERT_TRUE(SCOPE_SetCursorsShowState(scope, 0x10001));
    EXPECT_EQ(0x10001u, SCOPE_GetCursorsShowState(scope));
}
