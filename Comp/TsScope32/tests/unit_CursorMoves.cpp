// Cursor moves made in the display: a column becomes a sequence within the sweep, the pair keeps
// its order by selection and visibility, the host is told; the status texts; the partner's
// pixel offset; and what the moves and settings repaint.
#include <string>

#include "CursorRig.h"

// One rig serves the whole table, so the position left by one case is where the next one starts.
// Columns outside the data area are clamped to the ends of the sweep, 0 and SWEEP, instead of
// being refused.
TEST(ScopeCursorMoves, AColumnBecomesASequenceWithinTheSweep)
{
    CursorRig rig;
    const RECT& d = rig.Data();
    struct Case {
        const char* name;
        int x;
        int position;   // -1: the sequence whose column is x
    } cases[] = {
        {"left of sample 0", d.left - 20, 0},
        {"past the right edge", d.right + 40, CursorRig::SWEEP},
        {"the last sequence's own column", rig.Pixel(CursorRig::SWEEP), CursorRig::SWEEP},
        {"the middle", rig.Pixel(500), -1},
    };
    // Clearing the notifications before each move lets the checks below demand exactly one, for
    // cursor 3, carrying the position that was stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.host.ClearNotifications();
        rig.Display()->SetCursorPixel(c.x, 3);
        const int position = rig.Cursors().GetPosition(3);
        // Several sequences can share a column, so a column inside the sweep is checked by
        // converting the stored position back to a pixel. The clamped ends have one exact answer
        // and are compared as sequences.
        if (c.position >= 0)
            EXPECT_EQ(c.position, position);
        else
            EXPECT_EQ(c.x, rig.Pixel(position));
        EXPECT_EQ(std::vector<LPARAM>{position}, rig.Moves(3));
        EXPECT_EQ(1u, rig.host.Notifications().size());
    }
}

// A drop past the partner leaves both positions where they are and exchanges the roles instead.
// Cursor 4 dropped at 600 with its partner at 300 stays at 600, but the selection passes to 5 and
// the two visible flags change places. A drop that does not cross selects the dropped cursor and
// leaves the flags alone.
TEST(ScopeCursorMoves, ADroppedCursorKeepsItsPairInOrderBySelectionAndVisibility)
{
    struct Case {
        const char* name;
        int cursor;
        int partnerAt;
        int dropAt;   // the sequence whose column the cursor is dropped on
        BOOL visible, partnerVisible, locked;
        // A locked cursor that crosses its partner is moved and reported like the others, but
        // nothing becomes selected and no flags are exchanged. A partner at a negative position
        // does not count as crossed: 4 dropped at 600 with 5 at -5 keeps its selection and flags.
        int selected;   // -1: no selection
        BOOL visibleAfter, partnerVisibleAfter;
    } cases[] = {
        {"left dropped right of its partner", 4, 300, 600, TRUE, FALSE, FALSE, 5, FALSE, TRUE},
        {"left dropped right, both shown", 4, 300, 600, TRUE, TRUE, FALSE, 5, TRUE, TRUE},
        {"left dropped left of its partner", 4, 600, 300, TRUE, FALSE, FALSE, 4, TRUE, FALSE},
        {"left dropped onto its partner", 4, CursorRig::SWEEP, CursorRig::SWEEP, FALSE, TRUE, FALSE, 4, FALSE, TRUE},
        {"right dropped left of its partner", 5, 600, 300, TRUE, FALSE, FALSE, 4, FALSE, TRUE},
        {"right dropped right of its partner", 5, 300, 600, FALSE, TRUE, FALSE, 5, FALSE, TRUE},
        {"baseline right dropped left", 17, 600, 300, FALSE, TRUE, FALSE, 16, TRUE, FALSE},
        {"locked left crossing its partner", 4, 300, 600, TRUE, FALSE, TRUE, -1, TRUE, FALSE},
        {"partner at a negative host position", 4, -5, 600, TRUE, FALSE, FALSE, 4, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CursorRig rig;
        CScopeCursorSet& set = rig.Cursors();
        // Partners are the even and odd neighbours, such as 4 with 5 and 16 with 17. Equal
        // positions are not a crossing; that case uses SWEEP because the last column resolves to
        // exactly that sequence, while a middle column could give a neighbour.
        const int partner = CScopeCursorSet::Partner(c.cursor);
        set.SetPosition(partner, c.partnerAt);
        set.SetVisible(c.cursor, c.visible);
        set.SetVisible(partner, c.partnerVisible);
        set.Lock(c.cursor, c.locked);
        // The selection is emptied first, so whatever is selected afterwards was selected by the
        // drop.
        set.ClearSelection();

        rig.Display()->SetCursorPixel(rig.Pixel(c.dropAt), c.cursor);
        const int position = set.GetPosition(c.cursor);
        EXPECT_EQ(rig.Pixel(c.dropAt), rig.Pixel(position));
        EXPECT_EQ(c.partnerAt, set.GetPosition(partner));
        // The host hears about the dropped cursor alone. The partner may take over selection and
        // visibility, but its position is unchanged and no move is sent for it.
        EXPECT_EQ(std::vector<LPARAM>{position}, rig.Moves(c.cursor));
        EXPECT_TRUE(rig.Moves(partner).empty());
        EXPECT_EQ(c.selected >= 0, set.IsSelected() != FALSE);
        if (c.selected >= 0) {
            EXPECT_EQ(c.selected, set.GetSelected());
        }
        EXPECT_EQ(c.visibleAfter, set.IsVisible(c.cursor));
        EXPECT_EQ(c.partnerVisibleAfter, set.IsVisible(partner));
    }
}

// Both set-ups leave the display with no pane to measure against, so the call must return before
// it stores a position, selects the cursor or notifies the host.
TEST(ScopeCursorMoves, WithoutAnEventPaneNothingMovesOrIsSent)
{
    struct Case {
        const char* name;
        int mode, trace;
    } cases[] = {{"no event display", 0, 0}, {"event trace without a pane", 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CursorRig rig(c.mode, c.trace);
        rig.Cursors().SetPosition(4, 123);
        rig.Display()->SetCursorPixel(rig.Data().left + 100, 4);
        EXPECT_EQ(123, rig.Cursors().GetPosition(4));
        EXPECT_FALSE(rig.Cursors().IsSelected());
        EXPECT_TRUE(rig.host.Notifications().empty());
    }
}

// Cursors 2k and 2k+1 are the left and right of region k+1, so 15 gives region 8, right; 16 and 17
// are the baseline pair and carry no number. The sample count is the position plus one, while the
// time is the position times 0.1 ms: position 250 reads 25 ms and 251 samples.
TEST(ScopeCursorMoves, StatusTextsNameThePairTheSideAndTheTime)
{
    struct Case {
        int cursor, position;
        const char* text;
    } cases[] = {
        {3, 9, "Scope Region  2 Right Cursor = 0.9 ms (10 samples)"},
        {2, 9, "Scope Region  2 Left Cursor  = 0.9 ms (10 samples)"},
        {15, 0, "Scope Region  8 Right Cursor = 0 ms (1 samples)"},
        {16, 9, "Scope Baseline  Left Cursor  = 0.9 ms (10 samples)"},
        {17, 250, "Scope Baseline  Right Cursor = 25 ms (251 samples)"},
    };
    CursorRig rig;
    for (const Case& c : cases)
        rig.Display()->ShowCursorStatus(c.cursor, c.position);
    // The loop below indexes the table by the number of texts received, so a mismatch has to stop
    // the test here.
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), rig.host.StatusTexts().size());
    for (size_t k = 0; k < rig.host.StatusTexts().size(); ++k)
        EXPECT_EQ(std::string(cases[k].text), rig.host.StatusTexts()[k]);
}

// The offset is signed, partner column minus the column passed in. It is measured from that
// argument; cursor 4 itself is never placed here.
TEST(ScopeCursorMoves, PartnerOffsetAndTheVisibleRangeAreColumns)
{
    CursorRig rig;
    ASSERT_TRUE(SCOPE_SetDisplayLimits(rig.scope, 100.0f, 899.0f, NULL));
    rig.Cursors().SetPosition(5, 700);
    int partner = -1, first = 0, last = 0;
    const int offset = rig.Display()->GetPartnerPixelOffset(4, rig.Pixel(200), &partner, &first, &last);
    EXPECT_EQ(5, partner);
    EXPECT_EQ(rig.Pixel(700) - rig.Pixel(200), offset);
    EXPECT_EQ(rig.Data().left, first);
    EXPECT_EQ(rig.Pixel(899), last);
    // With limits 100 to 899 the last visible sequence falls within three pixels of the right
    // edge, which shows that the range follows the display limits.
    EXPECT_LT(rig.Data().right - 3, last);
}

// Three probes tell the extent of a repaint: the cursor lines' columns at mid-height, the strip
// above the data area, and the column of sequence 950, where no cursor stands. A move touches the
// old and new columns, a selection just the strip, and a visibility change reaches 950 as well.
TEST(ScopeCursorMoves, MovesAndSettingsRepaintWhatTheyChange)
{
    CursorRig rig;
    const int middle = (rig.Data().top + rig.Data().bottom) / 2;
    const int strip = rig.Data().top / 2;
    // The drop at 700 passes the partner at 400, so the partner's column waits for a paint too.
    // Position 5000 has no column in the sweep, which leaves the old one to erase. Hiding cursor 4
    // comes last because the rig is shared.
    struct Case {
        const char* name;
        void (*call)(const CursorRig&);
        int pendingAt[3];   // sequences whose line's column waits for a paint
        bool stripPending, farPending;
    } cases[] = {
        {"host position", [](const CursorRig& r) { SCOPE_SetScopeCursor(r.scope, 0, 700, 4); }, {200, 700, -1}, true,
         false},
        {"host position beyond the sweep", [](const CursorRig& r) { SCOPE_SetScopeCursor(r.scope, 0, 5000, 4); },
         {200, -1, -1}, true, false},
        {"a drop", [](const CursorRig& r) { r.Display()->SetCursorPixel(r.Pixel(700), 4); }, {200, 700, 400}, true,
         false},
        {"selection", [](const CursorRig& r) { SCOPE_SetActiveCursor(r.scope, 5); }, {-1, -1, -1}, true, false},
        {"visibility", [](const CursorRig& r) { SCOPE_SetCursorVisibleFlag(r.scope, 4, FALSE); }, {200, 700, 400},
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.Cursors().SetPosition(4, 200);
        rig.Cursors().SetPosition(5, 400);
        // Placing the cursors may itself leave areas to paint. They are painted and then
        // validated, so that what is pending afterwards comes from the call under test.
        UpdateWindow(rig.scope);
        ValidateRect(rig.scope, NULL);
        c.call(rig);
        for (int position : c.pendingAt)
            if (position >= 0) {
                EXPECT_TRUE(rig.Pending(rig.Pixel(position), middle)) << position;
            }
        EXPECT_EQ(c.stripPending, rig.Pending(rig.Pixel(200), strip));
        EXPECT_EQ(c.farPending, rig.Pending(rig.Pixel(950), middle));
    }
}
