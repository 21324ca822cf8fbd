// The cursor exports: a run of calls with the state each leaves, the refusal of indices and
// ranges that name no cursor, the records copied out only up to the count, and a cursor beyond
// the sweep left undrawn.
#include <limits.h>
#include <string.h>

#include <functional>
#include <string>

#include "CursorRig.h"
#include "DialogTestKit.h"

namespace {

SCOPE_Cursor RecordOf(HWND scope, int i)
{
    // The fill makes a field the export fails to write stand out. The check is an EXPECT because
    // the fatal ASSERT macros cannot be used in a function that returns a value.
    SCOPE_Cursor record;
    memset(&record, 0xCD, sizeof(record));
    EXPECT_TRUE(SCOPE_GetCursorProperties(scope, &record, i, 1));
    return record;
}

// Everything of the cursors that a call could change, comparable bytewise.
struct CursorState {
    SCOPE_Cursor records[SCOPE_CURSOR_COUNT];
    UINT enabled, remembered;
    int selected;
    BOOL isSelected, dragEnabled;
};

CursorState StateOf(const CursorRig& rig)
{
    CursorState state;
    // Zeroed as a whole first, so that padding between the members is equal too and memcmp
    // compares nothing but state.
    memset(&state, 0, sizeof(state));
    for (int i = 0; i < SCOPE_CURSOR_COUNT; ++i)
        state.records[i] = rig.Cursors().Get(i);
    state.enabled = rig.Cursors().GetEnabledMask();
    state.remembered = rig.Cursors().GetRememberedMask();
    state.selected = rig.Cursors().GetSelected();
    state.isSelected = rig.Cursors().IsSelected();
    state.dragEnabled = rig.Display()->IsDragCursorEnabled();
    return state;
}

}  // namespace

TEST(ScopeCursorExports, CallsLeaveTheirState)
{
    // One bit for each cursor, 0 to 17: 0x3FFFF.
    const UINT ALL = (1u << SCOPE_CURSOR_COUNT) - 1;
    // The steps run in order on one rig and build on each other: the lock, for instance, captures
    // the positions set by the step before it. A step inserted or moved changes what the later
    // ones find.
    struct Step {
        const char* name;
        std::function<BOOL(HWND)> call;
        std::function<void(const CursorRig&)> check;
    } steps[] = {
        {"host positions", [](HWND s) { return SCOPE_SetScopeCursor(s, 7, 100, 4) && SCOPE_SetScopeCursor(s, 7, 130, 5); },
         [](const CursorRig& r) {
             EXPECT_EQ(100, RecordOf(r.scope, 4).position);
             EXPECT_EQ(130, RecordOf(r.scope, 5).position);
         }},
        {"locking captures both offsets", [](HWND s) { return SCOPE_CursorLockToPartner(s, 4, TRUE); },
         [](const CursorRig& r) {
             // Locking cursor 4 locks its partner as well, bits 4 and 5. An offset is the
             // partner's position minus the cursor's own: 130 - 100 = 30 for cursor 4 and -30 for
             // cursor 5.
             EXPECT_EQ(0x30u, SCOPE_GetCursorsLockedState(r.scope));
             EXPECT_EQ(30, RecordOf(r.scope, 4).partnerOffset);
             EXPECT_EQ(-30, RecordOf(r.scope, 5).partnerOffset);
         }},
        {"a locked cursor moves alone and keeps the offsets", [](HWND s) { return SCOPE_SetScopeCursor(s, 0, 200, 5); },
         [](const CursorRig& r) {
             // The partner stays at 100 and the offsets at 30 and -30, although the two are now
             // 100 apart: a position set by the host neither drags the partner along nor captures
             // the offsets anew.
             EXPECT_EQ(200, RecordOf(r.scope, 5).position);
             EXPECT_EQ(100, RecordOf(r.scope, 4).position);
             EXPECT_EQ(30, RecordOf(r.scope, 4).partnerOffset);
             EXPECT_EQ(-30, RecordOf(r.scope, 5).partnerOffset);
             EXPECT_EQ(0x30u, SCOPE_GetCursorsLockedState(r.scope));
         }},
        {"a position beyond the sweep is stored as given", [](HWND s) { return SCOPE_SetScopeCursor(s, 0, 5000, 2); },
         [](const CursorRig& r) { EXPECT_EQ(5000, RecordOf(r.scope, 2).position); }},
        {"show mask", [](HWND s) { return SCOPE_SetCursorsShowState(s, 0x2A0F1); },
         [](const CursorRig& r) {
             // The mask is taken cursor by cursor, not by pairs: 0x2A0F1 shows cursor 0 and hides
             // its partner 1. Bit 17 is the highest one that names a cursor.
             EXPECT_EQ(0x2A0F1u, SCOPE_GetCursorsShowState(r.scope));
             EXPECT_EQ(0, RecordOf(r.scope, 1).visible);
             EXPECT_EQ(1, RecordOf(r.scope, 17).visible);
         }},
        {"show mask bits beyond the cursors", [](HWND s) { return SCOPE_SetCursorsShowState(s, 0xFFFFFFFF); },
         [=](const CursorRig& r) { EXPECT_EQ(ALL, SCOPE_GetCursorsShowState(r.scope)); }},
        {"lock mask", [](HWND s) { return SCOPE_SetCursorsLockedState(s, 0x30003); },
         [](const CursorRig& r) {
             // The mask replaces the whole lock state: bits 0, 1, 16 and 17 are set, and the pair
             // 4 and 5 locked earlier is free again.
             EXPECT_EQ(0x30003u, SCOPE_GetCursorsLockedState(r.scope));
             EXPECT_EQ(0, RecordOf(r.scope, 4).locked);
         }},
        {"a visible flag goes to the pair", [](HWND s) { return SCOPE_SetCursorVisibleFlag(s, 7, FALSE); },
         [=](const CursorRig& r) { EXPECT_EQ(ALL & ~0xC0u, SCOPE_GetCursorsShowState(r.scope)); }},
        {"all hidden", [](HWND s) { return SCOPE_ToggleAllCursorsVisible(s, FALSE); },
         [](const CursorRig& r) { EXPECT_EQ(0u, SCOPE_GetCursorsShowState(r.scope)); }},
        {"all shown", [](HWND s) { return SCOPE_ToggleAllCursorsVisible(s, TRUE); },
         [=](const CursorRig& r) { EXPECT_EQ(ALL, SCOPE_GetCursorsShowState(r.scope)); }},
        {"active cursor", [](HWND s) { return SCOPE_SetActiveCursor(s, 7); },
         [](const CursorRig& r) {
             // Making a cursor active also marks it as selected.
             EXPECT_EQ(7, SCOPE_GetActiveCursor(r.scope));
             EXPECT_TRUE(r.Cursors().IsSelected());
         }},
        {"enabled cursors", [](HWND s) { return SCOPE_SetCursorFlags(s, 0x30005); },
         [](const CursorRig& r) { EXPECT_EQ(0x30005u, r.Cursors().GetEnabledMask()); }},
        {"pair colour", [](HWND s) { return SCOPE_SetColor(s, SCOPE_COLOR_CURSOR0 + 2, RGB(10, 200, 30)); },
         [](const CursorRig& r) {
             // Colour entry n belongs to cursors 2n and 2n + 1, so entry 2 reaches 4 and 5 and
             // leaves 6 alone.
             EXPECT_EQ(RGB(10, 200, 30), RecordOf(r.scope, 4).color);
             EXPECT_EQ(RGB(10, 200, 30), RecordOf(r.scope, 5).color);
             EXPECT_EQ(RGB(10, 200, 30), SCOPE_GetColor(r.scope, SCOPE_COLOR_CURSOR0 + 2));
             EXPECT_NE(RGB(10, 200, 30), RecordOf(r.scope, 6).color);
         }},
        {"baseline colour", [](HWND s) { return SCOPE_SetColor(s, SCOPE_COLOR_BASELINE_CURSORS, RGB(1, 2, 250)); },
         [](const CursorRig& r) {
             // The baseline entry colours the last pair, 16 and 17.
             EXPECT_EQ(RGB(1, 2, 250), RecordOf(r.scope, 16).color);
             EXPECT_EQ(RGB(1, 2, 250), RecordOf(r.scope, 17).color);
         }},
        {"drag switch", [](HWND s) { return SCOPE_EnableDragCursor(s, FALSE); },
         [](const CursorRig& r) { EXPECT_FALSE(r.Display()->IsDragCursorEnabled()); }},
    };
    CursorRig rig;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared before each step, so that the two checks at the end speak of this call alone:
        // none of these setters may notify the host or send it a status text.
        rig.host.ClearNotifications();
        EXPECT_TRUE(step.call(rig.scope));
        step.check(rig);
        EXPECT_TRUE(rig.host.Notifications().empty());
        EXPECT_TRUE(rig.host.StatusTexts().empty());
    }
}

TEST(ScopeCursorExports, RecordsInLayOutAndTellTheHost)
{
    CursorRig rig;
    // The numbers are made up so that nothing can be derived from anything else: the last fields
    // are 9 and -9, although the positions are 333 apart.
    SCOPE_Cursor in[2] = {{321, RGB(1, 2, 3), 0, 1, {0, 0}, 9}, {654, RGB(4, 5, 6), 1, 1, {0, 0}, -9}};
    // Reached by the layout's repaint.
    RECT client;
    GetClientRect(rig.scope, &client);
    // Pending paints are done first, so the update region found after the call comes from the
    // call.
    UpdateWindow(rig.scope);
    ASSERT_TRUE(SCOPE_SetCursorProperties(rig.scope, in, 8, 2));
    // Unlike the single setters, writing records tells the host, once for the whole range and not
    // once per record.
    ASSERT_EQ(1u, rig.host.Notifications().size());
    EXPECT_EQ(SCOPE_NOTIFY_LAYOUT_CHANGED, rig.host.Notifications()[0].code);
    EXPECT_EQ(0, rig.host.Notifications()[0].value);
    EXPECT_TRUE(rig.Pending(client.right / 2, client.bottom / 2));
    SCOPE_Cursor out[2];
    ASSERT_TRUE(SCOPE_GetCursorProperties(rig.scope, out, 8, 2));
    // The records come back byte for byte, so the 9 and -9 are stored as given and not worked out
    // again from the positions.
    EXPECT_EQ(0, memcmp(in, out, sizeof(in)));
    // Bits 8 and 9: the lock flags inside the records count for the lock mask as well.
    EXPECT_EQ(0x300u, SCOPE_GetCursorsLockedState(rig.scope) & 0x300u);
    // The neighbours on both sides of the range, 7 and 10, keep their initial position.
    EXPECT_EQ(0, RecordOf(rig.scope, 7).position);
    EXPECT_EQ(0, RecordOf(rig.scope, 10).position);
}

TEST(ScopeCursorExports, RecordsComeOutOnlyUpToTheCount)
{
    CursorRig rig;
    for (int i = 0; i < SCOPE_CURSOR_COUNT; ++i)
        ASSERT_TRUE(SCOPE_SetScopeCursor(rig.scope, 0, 10 * i, i));
    // A count of 0 is a valid request that writes nothing; the largest count here ends exactly at
    // the last cursor, 2 + 16 = 18.
    for (int count : {0, 3, SCOPE_CURSOR_COUNT - 2}) {
        SCOPED_TRACE(count);
        SCOPE_Cursor out[SCOPE_CURSOR_COUNT];
        memset(out, 0xCD, sizeof(out));
        ASSERT_TRUE(SCOPE_GetCursorProperties(rig.scope, out, 2, count));
        for (int k = 0; k < count; ++k)
            EXPECT_EQ(10 * (2 + k), out[k].position);
        // Everything behind the last requested record must still hold the fill: with a count of 3,
        // the bytes of the other 15 records.
        const BYTE* rest = (const BYTE*)(out + count);
        for (size_t b = 0; b < sizeof(out) - count * sizeof(SCOPE_Cursor); ++b)
            ASSERT_EQ(0xCD, rest[b]) << b;
    }
}

TEST(ScopeCursorExports, IndicesAndRangesThatNameNoCursorAreRefusedWithNothingChanged)
{
    struct Refusal {
        std::string name;
        std::function<BOOL(HWND, SCOPE_Cursor*)> call;
    };
    std::vector<Refusal> refusals;
    // The value just below the first cursor, the one just past the last, and one far out. The
    // lambdas capture i by value because they run after this loop has ended.
    for (int i : {-1, (int)SCOPE_CURSOR_COUNT, 1000}) {
        const std::string n = " " + std::to_string(i);
        refusals.push_back({"set position" + n, [i](HWND s, SCOPE_Cursor*) { return SCOPE_SetScopeCursor(s, 0, 50, i); }});
        refusals.push_back({"lock" + n, [i](HWND s, SCOPE_Cursor*) { return SCOPE_CursorLockToPartner(s, i, TRUE); }});
        refusals.push_back({"hide" + n, [i](HWND s, SCOPE_Cursor*) { return SCOPE_SetCursorVisibleFlag(s, i, FALSE); }});
        refusals.push_back({"select" + n, [i](HWND s, SCOPE_Cursor*) { return SCOPE_SetActiveCursor(s, i); }});
    }
    // Ranges are refused as a whole even if they start at a real cursor: 10+9 and 17+2 both end at
    // 19 with 18 cursors. An empty range past the end is refused too. With 1+INT_MAX the sum
    // itself does not fit an int, so a bounds check must not rest on first + count.
    struct Range {
        int first, count;
    } ranges[] = {{-1, 1}, {SCOPE_CURSOR_COUNT, 1}, {1000, 1}, {SCOPE_CURSOR_COUNT, 0}, {10, 9},
                  {0, SCOPE_CURSOR_COUNT + 1}, {17, 2}, {0, -1}, {1, INT_MAX}, {2, INT_MIN}};
    for (const Range& r : ranges) {
        const std::string n = " " + std::to_string(r.first) + "+" + std::to_string(r.count);
        refusals.push_back({"records in" + n, [r](HWND s, SCOPE_Cursor* b) {
                                return SCOPE_SetCursorProperties(s, b, r.first, r.count);
                            }});
        refusals.push_back({"records out" + n, [r](HWND s, SCOPE_Cursor* b) {
                                return SCOPE_GetCursorProperties(s, b, r.first, r.count);
                            }});
    }
    refusals.push_back({"no records in", [](HWND s, SCOPE_Cursor*) { return SCOPE_SetCursorProperties(s, NULL, 0, 1); }});
    refusals.push_back({"no records out", [](HWND s, SCOPE_Cursor*) { return SCOPE_GetCursorProperties(s, NULL, 0, 1); }});

    CursorRig rig;
    // The cursors get a state other than the initial one, so that a refused call which resets
    // something is noticed as well as one that sets something.
    ASSERT_TRUE(SCOPE_SetScopeCursor(rig.scope, 0, 40, 2));
    ASSERT_TRUE(SCOPE_CursorLockToPartner(rig.scope, 2, TRUE));
    ASSERT_TRUE(SCOPE_SetActiveCursor(rig.scope, 9));
    ASSERT_TRUE(SCOPE_SetCursorFlags(rig.scope, 0x3FFFF));
    const CursorState before = StateOf(rig);
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        UpdateWindow(rig.scope);
        // The update region is emptied here, so any region found after the call would mean that
        // the refused call asked for a repaint.
        ValidateRect(rig.scope, NULL);
        rig.host.ClearNotifications();
        // One record more than there are cursors, so even the range of 19 records has memory
        // behind it. For the calls that read records, the 0xCD fill would be a visible change if
        // it were taken over.
        SCOPE_Cursor buffer[SCOPE_CURSOR_COUNT + 1];
        memset(buffer, 0xCD, sizeof(buffer));
        EXPECT_FALSE(refusal.call(rig.scope, buffer));
        const CursorState after = StateOf(rig);
        EXPECT_EQ(0, memcmp(&before, &after, sizeof(before)));
        const BYTE* bytes = (const BYTE*)buffer;
        for (size_t b = 0; b < sizeof(buffer); ++b)
            ASSERT_EQ(0xCD, bytes[b]) << b;
        EXPECT_TRUE(rig.host.Notifications().empty());
        RECT update;
        EXPECT_FALSE(GetUpdateRect(rig.scope, &update, FALSE));
    }
}

TEST(ScopeCursorExports, ACursorBeyondTheSweepIsNotDrawn)
{
    CursorRig rig;
    const COLORREF pair = RGB(0, 190, 170);
    // Entry 1 is the colour of cursors 2 and 3, and the mask 0xC below enables exactly these two.
    ASSERT_TRUE(SCOPE_SetColor(rig.scope, SCOPE_COLOR_CURSOR0 + 1, pair));
    ASSERT_TRUE(SCOPE_SetCursorFlags(rig.scope, 0xC));
    ASSERT_TRUE(SCOPE_SetScopeCursor(rig.scope, 0, 500, 2));
    ASSERT_TRUE(SCOPE_SetScopeCursor(rig.scope, 0, 5000, 3));
    InvalidateRect(rig.scope, NULL, FALSE);
    // UpdateWindow paints before it returns, so the grab below sees the finished picture.
    UpdateWindow(rig.scope);
    const auto pixels = GrabClient(rig.scope);
    const RECT& d = rig.Data();
    const int x = rig.Pixel(500);
    // Cursor 2 is the control: the same paint draws its line.
    if (pixels->At(x, (d.top + d.bottom) / 2) != pair)
        GTEST_SKIP() << "the paint draws no cursors yet";
    // Only cursor 2's flag and line carry the pair's colour.
    const int c = MulDiv(d.top - 1, 2, 4);
    // The scan starts at row 0 to take in the margin above the data, where the flag is, and ends
    // one column right of the data. Left out is the band from x - 2c to x + c around cursor 2;
    // with a data top of 21, c is 10 and the band 31 columns wide.
    for (int y = 0; y < d.bottom; ++y)
        for (int px = 0; px < d.right + 1; ++px)
            if (px < x - 2 * c || px > x + c) {
                ASSERT_NE(pair, pixels->At(px, y)) << px << "," << y;
            }
}

TEST(ScopeCursorExports, AModeChangeKeepsTheCursors)
{
    CursorRig rig;
    ASSERT_TRUE(SCOPE_SetScopeCursor(rig.scope, 0, 40, 2));
    ASSERT_TRUE(SCOPE_CursorLockToPartner(rig.scope, 2, TRUE));
    ASSERT_TRUE(SCOPE_SetActiveCursor(rig.scope, 9));
    // The enabled, shown and remembered masks differ (0x3C, 0x2F, 0x30), so a mix-up of two of
    // them on the way to the new display would be seen.
    ASSERT_TRUE(SCOPE_SetCursorFlags(rig.scope, 0x3C));
    ASSERT_TRUE(SCOPE_SetCursorsShowState(rig.scope, 0x2F));
    ASSERT_TRUE(SCOPE_EnableDragCursor(rig.scope, FALSE));
    rig.Cursors().SetRememberedMask(0x30);
    const CursorState before = StateOf(rig);
    // Kept only to compare addresses: the mode change must put another display object in place,
    // otherwise the test would prove nothing about carrying the cursors over.
    const CScopeDisplay* old = rig.Display();
    ASSERT_TRUE(SCOPE_ChangeMode(rig.scope, SCOPE_MODE_CONTINUOUS));
    ASSERT_NE(old, rig.Display());
    const CursorState after = StateOf(rig);
    EXPECT_EQ(0, memcmp(&before, &after, sizeof(before)));
}
