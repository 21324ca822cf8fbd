#pragma once
// Real input on the pointer rig's display: presses, moves and releases at client points, sent
// through the system as a user's would be, and the checks that a drag left nothing behind.
#include <memory>

#include "DialogTestKit.h"
#include "DrawUtil.h"
#include "PointerRig.h"

struct InputRig : PointerRig {
    explicit InputRig(UINT flags = 0) : PointerRig(flags)
    {
        SetForegroundWindow(host.Window());
        // Focused as a press leaves it, so that nothing painted by the focus changes with one.
        SetFocus(scope);
        // The pane most drags start on is active already: a press there moves no spinner.
        SCOPE_SetActiveTrace(scope, 1, FALSE);
        // A sweep drawn: the data area shows the bitmap from here on.
        SCOPE_DrawData(scope, 1000);
        PumpMessages();
        host.ClearNotifications();
    }
    ~InputRig()
    {
        if (GetAsyncKeyState(VK_LBUTTON) < 0)
            MouseButton(false);
    }

    static int Mm(float mm) { return TSU_MillimetresToPixelsX(mm); }

    void MoveTo(POINT p) const { MouseMoveTo(scope, p.x, p.y); }
    // The pointer moved to the point first, then the button pressed there; `ctrl` held meanwhile.
    void Press(POINT p, bool ctrl = false) const
    {
        MoveTo(p);
        if (ctrl)
            Key(VK_CONTROL, true);
        MouseButtonAt(scope, p.x, p.y, true);
        if (ctrl)
            Key(VK_CONTROL, false);
        PumpMessages();
    }
    void Release(POINT p) const
    {
        MouseButtonAt(scope, p.x, p.y, false);
        PumpUntil([] { return GetCapture() == NULL; }, 2000);
        PumpMessages();
    }
    // A whole drag: press, the moves in order, release at the last point.
    void Drag(POINT from, std::initializer_list<POINT> moves, bool ctrl = false) const
    {
        Press(from, ctrl);
        POINT last = from;
        for (POINT p : moves) {
            MoveTo(p);
            last = p;
        }
        Release(last);
    }
    static void Key(UINT key, bool down) { KeyInput(key, down); }

    std::unique_ptr<CDibCanvas> Pixels() const { return GrabClient(scope); }
    // The first differing pixel of two grabs within the rectangle (all when NULL) whose column
    // `skip` does not exclude, or (-1, -1).
    static POINT FirstDifference(const CDibCanvas& a, const CDibCanvas& b, const RECT* within = NULL,
                                 const std::vector<bool>* skip = NULL)
    {
        const RECT all = {0, 0, a.Width(), a.Height()};
        const RECT& r = within ? *within : all;
        const std::vector<DWORD> pa = a.Pixels(), pb = b.Pixels();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (pa[y * a.Width() + x] != pb[y * a.Width() + x] && !(skip && (*skip)[x]))
                    return {x, y};
        return {-1, -1};
    }
    // After a drag: no capture, the window shows what a full repaint shows, its data area holds
    // the bitmap (away from the cursor lines, which are drawn onto the window only), and when
    // given, the pixels are those of `before`.
    void ExpectClean(const CDibCanvas* before = NULL) const
    {
        EXPECT_EQ(NULL, GetCapture());
        const auto now = Pixels();
        InvalidateRect(scope, NULL, TRUE);
        UpdateWindow(scope);
        const auto repainted = Pixels();
        const POINT d1 = FirstDifference(*now, *repainted);
        EXPECT_EQ(-1, d1.x) << "differs from a full repaint at " << d1.x << "," << d1.y;
        if (before) {
            const POINT d2 = FirstDifference(*before, *now);
            EXPECT_EQ(-1, d2.x) << "differs from before the press at " << d2.x << "," << d2.y;
        }
        RECT data = Data();
        data.right -= 1;   // the last column lies under the vertical scroll bar
        CDibCanvas bitmap(now->Width(), now->Height(), RGB(1, 2, 3));
        BitBlt(bitmap.DC(), data.left, data.top, data.right - data.left, data.bottom - data.top,
               Display()->Bitmap().GetDC(), data.left, data.top, SRCCOPY);
        std::vector<bool> nearCursor(now->Width(), false);
        for (int i = 0; i < CScopeCursorSet::COUNT; ++i) {
            if (!(Display()->Cursors().GetEnabledMask() >> i & 1))
                continue;
            for (int x = CursorPixel(i) - 3; x <= CursorPixel(i) + 3; ++x)
                if (x >= 0 && x < now->Width())
                    nearCursor[x] = true;
        }
        const POINT d3 = FirstDifference(bitmap, *now, &data, &nearCursor);
        EXPECT_EQ(-1, d3.x) << "the data area differs from the bitmap at " << d3.x << "," << d3.y;
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const ScopeNotification& n : host.Notifications())
            codes.push_back(n.code);
        return codes;
    }
    const ScopeNotification* Last(int code) const
    {
        const ScopeNotification* found = NULL;
        for (const ScopeNotification& n : host.Notifications())
            if (n.code == code)
                found = &n;
        return found;
    }
};
