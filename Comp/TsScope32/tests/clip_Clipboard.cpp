// SCOPE_CopyToClipboard on the session's one clipboard: the bitmap it leaves and the status text
// it sends, a clipboard held by another thread, a snapshot that cannot be made, and exports made
// while display updating is off.
#include <string.h>

#include <string>
#include <thread>

#include "drawing/SnapshotSeam.h"
#include "PaintRig.h"

namespace {

// The tests have SCOPE_CopyToClipboard export a display's picture, then read the clipboard back
// and compare pixels with what rendering the same display gives. Where the old content matters, a
// known text goes on the clipboard first, so that a replaced clipboard and an untouched one can be
// told apart. The helpers open and close the clipboard themselves. The obstacles, a held clipboard
// and failing snapshots, are scoped objects, and their blocks end before the clipboard is read
// again.
const char COPIED[] = "The Scope Window has been copied to the clipboard.";

// Returns nothing because ASSERT_TRUE leaves the function with a plain return. Emptying the
// clipboard makes the owner window its owner, which SetClipboardData relies on.
void PutText(HWND owner, const char* text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // CF_TEXT ends at a terminating zero, so it is stored too: "before" takes 7 bytes. Clipboard
    // memory has to be movable.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
    ASSERT_TRUE(block != NULL);
    memcpy(GlobalLock(block), text, strlen(text) + 1);
    GlobalUnlock(block);
    // Once this succeeds the block belongs to the system, so it is not freed here.
    EXPECT_TRUE(SetClipboardData(CF_TEXT, block) != NULL);
    CloseClipboard();
}

// Gives an empty string when the clipboard holds no text, and a marker when it cannot be opened,
// so that a failed open does not pass for an empty clipboard.
std::string TextOnClipboard(HWND owner)
{
    std::string text;
    if (!OpenClipboard(owner))
        return "(not open)";
    // The handle stays the clipboard's: its text is copied out before the clipboard closes, and it
    // is not freed.
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

// The clipboard's bitmap as pixels; NULL when it holds none.
std::unique_ptr<CDibCanvas> BitmapOnClipboard(HWND owner)
{
    std::unique_ptr<CDibCanvas> canvas;
    if (!OpenClipboard(owner))
        return canvas;
    // The bitmap also belongs to the clipboard, so its pixels are copied into the canvas while the
    // clipboard is still open.
    if (HBITMAP bitmap = (HBITMAP)GetClipboardData(CF_BITMAP)) {
        BITMAP info;
        GetObjectA(bitmap, sizeof(info), &info);
        canvas = std::make_unique<CDibCanvas>(info.bmWidth, info.bmHeight, PAINT_BACKDROP);
        HDC source = CreateCompatibleDC(canvas->DC());
        HGDIOBJ old = SelectObject(source, bitmap);
        BitBlt(canvas->DC(), 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
        // The clipboard's bitmap must be out of the device context before that is deleted.
        SelectObject(source, old);
        DeleteDC(source);
    }
    CloseClipboard();
    return canvas;
}

// Pixels that differ between two canvases in a rectangle, leaving out the skipped rectangles.
int Differences(const CDibCanvas& a, const CDibCanvas& b, const RECT& r, const std::vector<RECT>& skip = {})
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (std::none_of(skip.begin(), skip.end(), [&](const RECT& s) { return Inside(s, x, y); }))
                n += a.At(x, y) != b.At(x, y);
    return n;
}

// Another thread holds the clipboard open while the holder lives.
class CClipboardHolder {
public:
    CClipboardHolder()
        : m_held(CreateEventA(NULL, TRUE, FALSE, NULL)), m_release(CreateEventA(NULL, TRUE, FALSE, NULL))
    {
        // The thread starts in the body, when both events and m_open are already initialised. It
        // opens and closes the clipboard itself, and sets m_open before signalling m_held.
        m_thread = std::thread([this] {
            m_open = OpenClipboard(NULL) != FALSE;
            SetEvent(m_held);
            WaitForSingleObject(m_release, INFINITE);
            if (m_open)
                CloseClipboard();
        });
        // Waiting here settles IsHolding() before the constructor returns, whether the open
        // succeeded or not.
        WaitForSingleObject(m_held, INFINITE);
    }
    ~CClipboardHolder()
    {
        // The thread waits on m_release, so it is let go and joined before the handles are closed;
        // joining first would never return.
        SetEvent(m_release);
        m_thread.join();
        CloseHandle(m_held);
        CloseHandle(m_release);
    }
    CClipboardHolder(const CClipboardHolder&) = delete;
    CClipboardHolder& operator=(const CClipboardHolder&) = delete;
    bool IsHolding() const { return m_open; }

private:
    HANDLE m_held;
    HANDLE m_release;
    bool m_open = false;
    std::thread m_thread;
};

// Every snapshot fails while it lives.
struct CFailedSnapshots {
    CFailedSnapshots() { ScopeFailSnapshots(TRUE); }
    // Runs also when a failed ASSERT leaves the test early, so later tests get their snapshots
    // again.
    ~CFailedSnapshots() { ScopeFailSnapshots(FALSE); }
};

}  // namespace

TEST(ScopeClipboard, ACopyPutsTheRenderOnTheClipboardAndTellsTheParent)
{
    PaintRig rig;
    PutText(rig.host.Window(), "before");
    ASSERT_TRUE(SCOPE_CopyToClipboard(rig.scope));
    const auto copied = BitmapOnClipboard(rig.host.Window());
    ASSERT_TRUE(copied != nullptr);
    const auto render = rig.Render();
    // The sizes must agree first, since Differences reads both canvases at the same coordinates.
    ASSERT_EQ(render->Width(), copied->Width());
    ASSERT_EQ(render->Height(), copied->Height());
    EXPECT_EQ(0, Differences(*render, *copied, rig.Client()));
    // The earlier text is gone: the copy replaced the content rather than adding a bitmap to it.
    EXPECT_EQ("", TextOnClipboard(rig.host.Window()));
    ASSERT_EQ(1u, rig.host.StatusTexts().size());
    EXPECT_EQ(COPIED, rig.host.StatusTexts()[0]);
}

TEST(ScopeClipboard, AClipboardHeldByAnotherThreadKeepsWhatItHolds)
{
    PaintRig rig;
    PutText(rig.host.Window(), "before");
    {
        CClipboardHolder holder;
        ASSERT_TRUE(holder.IsHolding());
        EXPECT_FALSE(SCOPE_CopyToClipboard(rig.scope));
    }
    EXPECT_EQ("before", TextOnClipboard(rig.host.Window()));
    EXPECT_TRUE(rig.host.StatusTexts().empty());
}

TEST(ScopeClipboard, ASnapshotThatCannotBeMadeLeavesTheClipboardAndSaysNothing)
{
    PaintRig rig;
    PutText(rig.host.Window(), "before");
    {
        CFailedSnapshots failing;
        EXPECT_FALSE(SCOPE_CopyToClipboard(rig.scope));
        // A canvas of plain backdrop shows whether the refused render drew anything before it gave
        // up.
        CDibCanvas canvas(100, 100, PAINT_BACKDROP);
        const RECT target = {0, 0, 100, 100};
        EXPECT_FALSE(SCOPE_RenderScope(rig.scope, canvas.DC(), &target, 0));
        EXPECT_TRUE(Only(Tally(canvas, target), PAINT_BACKDROP));
    }
    EXPECT_EQ("before", TextOnClipboard(rig.host.Window()));
    EXPECT_TRUE(rig.host.StatusTexts().empty());
}

TEST(ScopeClipboard, WithUpdatingOffTheWindowKeepsItsPictureWhileTheExportsShowTheNewData)
{
    PaintRig rig;
    const auto before = rig.Window();
    ASSERT_TRUE(SCOPE_SetDisplayUpdating(rig.scope, FALSE));
    ASSERT_TRUE(SCOPE_DrawData(rig.scope, 500));
    const auto bitmap = rig.Bitmap();
    const RECT& D = rig.Data();
    const auto children = rig.Children();
    // The new data must change the picture, or the comparisons that follow would prove nothing.
    ASSERT_GT(Differences(*before, *bitmap, D, children), 0);
    const auto window = rig.Window();
    EXPECT_EQ(0, Differences(*before, *window, D, children));
    EXPECT_EQ(0, Differences(*bitmap, *rig.Render(), D));
    ASSERT_TRUE(SCOPE_CopyToClipboard(rig.scope));
    const auto copied = BitmapOnClipboard(rig.host.Window());
    ASSERT_TRUE(copied != nullptr);
    EXPECT_EQ(0, Differences(*bitmap, *copied, D));
}
