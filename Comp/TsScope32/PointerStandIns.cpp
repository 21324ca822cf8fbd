// Interim versions of the cursor geometry and operations that the pointer code uses, until the
// cursor drawing and the cursor operations of the display provide them.
#include <stdio.h>

#include <algorithm>

#include "AppCommand.h"
#include "CursorLinks.h"
#include "ScopeDisplay.h"

namespace {

// Drawing places cursors through pane 0's mapper, whereas pointer moves go through the event
// trace's mapper; the result is NULL without a pane.
const CSampleMapper* FirstMapper(const CScopeDisplay& display)
{
    const CTracePane* pane = display.Panes().GetPane(0);
    return pane ? pane->Mapper() : NULL;
}

const CSampleMapper* EventMapper(const CScopeDisplay& display)
{
    const int trace = display.GetEventTrace();
    // The sign test comes before the cast, since a negative trace would turn into a huge unsigned
    // index.
    const CTracePane* pane = trace >= 0 ? display.Panes().GetPane((UINT)trace) : NULL;
    return pane ? pane->Mapper() : NULL;
}

BOOL CursorPixel(const CScopeDisplay& display, int position, int* x)
{
    const CSampleMapper* mapper = FirstMapper(display);
    if (!mapper)
        return FALSE;
    *x = mapper->SampleToPixel((float)position);
    // Both edges count as inside. x is already written when this gives FALSE, but stays untouched
    // when there is no mapper.
    return *x >= display.GetDataRect().left && *x <= display.GetDataRect().right;
}

int StripHeight(const CScopeDisplay& display)
{
    return 3 * display.GetAverageCharWidth() - 1;
}

// Expects cursor i's new position to be stored already. If i has crossed its partner, the
// selection passes to the partner and differing visible flags change places; the positions stay as
// they are.
void KeepPairOrder(CScopeCursorSet& cursors, int i, int position)
{
    if (cursors.Get(i).locked)
        return;
    const int p = CScopeCursorSet::Partner(i);
    const UINT mine = (UINT)position, theirs = (UINT)cursors.Get(p).position;
    // Odd cursors are right ones. Left cursor 0 moved to 520 with cursor 1 at 500 fails 520 <=
    // 500, so cursor 1 is selected. Unsigned comparison ranks a negative position above all
    // others.
    const BOOL inOrder = (i & 1) ? mine >= theirs : mine <= theirs;
    if (inOrder) {
        cursors.Select(i);
        return;
    }
    cursors.Select(p);
    const BYTE a = cursors.Get(i).visible, b = cursors.Get(p).visible;
    if (a != b) {
        UINT mask = cursors.GetVisibleMask() & ~((1u << i) | (1u << p));
        // Each cursor takes the other's flag: with 0 shown and 1 hidden, the pair's bits go from
        // 01 to 10.
        mask |= (b ? 1u << i : 0) | (a ? 1u << p : 0);
        cursors.SetVisibleMask(mask);
    }
}

}  // namespace

BOOL CursorFlagRect(const CScopeDisplay& display, int position, RECT* rect)
{
    int x = 0;
    if (!CursorPixel(display, position, &x))
        return FALSE;
    const int h = StripHeight(display);
    // MulDiv rounds to nearest: a character width of 6 gives h = 17 and c = 9, so the flag is 18
    // wide.
    const int c = MulDiv(h, 2, 4);
    *rect = {x - c, 0, x + c, h};
    return TRUE;
}

BOOL CursorLineRect(const CScopeDisplay& display, int index, RECT* rect)
{
    int x = 0;
    if (!CursorPixel(display, display.Cursors().Get(index).position, &x))
        return FALSE;
    *rect = {x - 2, StripHeight(display), x + 2, display.GetDataRect().bottom};
    return TRUE;
}

void SetCursorPixel(CScopeDisplay& display, int x, int i)
{
    const CSampleMapper* mapper = EventMapper(display);
    if (!mapper)
        return;
    // Adding 0.5 before truncation picks the nearest sample, so 511.6 becomes 512; the clamp then
    // keeps it on the screen.
    int position = (int)(mapper->PixelToSample(x) + 0.5f);
    position = std::max(0, std::min(position, (int)display.GetSequencesPerScreen()));
    display.Cursors().SetPosition(i, position);
    KeepPairOrder(display.Cursors(), i, position);
    // The code carries the index of the moved cursor, even if its partner is now selected.
    display.Notify(SCOPE_NOTIFY_CURSOR_MOVED + i, position);
}

int GetPartnerPixelOffset(const CScopeDisplay& display, int i, int pixel, int* partner, int* first, int* last)
{
    *partner = CScopeCursorSet::Partner(i);
    const CSampleMapper* mapper = EventMapper(display);
    // Without a mapper only the partner index is set; first and last keep the caller's values.
    if (!mapper)
        return 0;
    float xMin = 0.0f, xMax = 0.0f;
    display.GetDisplayLimits(&xMin, &xMax);
    *first = mapper->SampleToPixel((float)(int)xMin);
    *last = mapper->SampleToPixel((float)(int)xMax);
    return mapper->SampleToPixel((float)display.Cursors().Get(*partner).position) - pixel;
}

void ShowCursorStatus(const CScopeDisplay& display, int i, int position)
{
    char name[64] = "Scope Baseline ";
    // Cursors 0 to 15 form regions numbered from 1, so i = 5 is the right cursor of region 3; the
    // last pair keeps the baseline name.
    if (i < 16)
        snprintf(name, sizeof(name), "%s %d", "Scope Region ", (i >> 1) + 1);
    TSU_AppShowStatusText(GetParent(display.GetWindow()), "%s %s = %g ms (%d samples)", name,
                          (i & 1) ? "Right Cursor" : "Left Cursor ", display.SequencesToMS(position), position + 1);
}
