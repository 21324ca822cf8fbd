// The main window's three sizes in the running program: the resize button and F2 step through full,
// compact and the size a person dragged it to, the button's icon shows the next step, the content
// scrolls by the layout's hundredth and tenth, and frame drags never make the window larger than
// its layout (or the compact window taller than the mode buttons). Sizes come from the program's
// own template, measured as its font lays it out here.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "LiveProgram.h"
#include "ProgramResources.h"
#include "resource.h"

namespace {

int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

class FrameInProgram : public LiveProgramTest
{
protected:
    void StartMeasured()
    {
        StartProgram();
        ASSERT_TRUE(m_resources.Loaded());
        m_full = m_resources.WindowSize(IDD_CORVANE_DIALOG);
        m_modeLine = m_resources.ItemRect(IDD_CORVANE_DIALOG, IDC_LINE_MODE_SHEET);
        m_izero = m_resources.ItemRect(IDD_CORVANE_DIALOG, IDC_MODE_1_IZERO);
        ASSERT_GT(m_full.cy, 0);
        ASSERT_GT(m_modeLine.bottom, 0);
        // Room on the screen below and to the right of the window for the drags.
        SetWindowPos(m_main, NULL, 40, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ASSERT_TRUE(WaitUntil([&] { return ScreenRect(m_main).top == 10; }));
    }
    POINT ClientOrigin() const
    {
        POINT origin = {0, 0};
        ClientToScreen(m_main, &origin);
        return origin;
    }
    // How far the content is scrolled down: where the I=0 button is against where the template
    // puts it.
    int ScrolledDown() const
    {
        return m_izero.top - (ScreenRect(Control(IDC_MODE_1_IZERO)).top - ClientOrigin().y);
    }
    bool HasVerticalBar() const { return (GetWindowLongA(m_main, GWL_STYLE) & WS_VSCROLL) != 0; }
    bool HasAnyBar() const
    {
        return (GetWindowLongA(m_main, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) != 0;
    }
    bool IsFull() const
    {
        const RECT window = ScreenRect(m_main);
        return Width(window) == m_full.cx && Height(window) == m_full.cy && !HasAnyBar();
    }
    // The compact window ends at the bottom of the line above the mode sheet.
    bool IsCompact() const
    {
        const RECT window = ScreenRect(m_main);
        return Width(window) == m_full.cx && window.bottom == ClientOrigin().y + m_modeLine.bottom;
    }
    std::string Describe() const
    {
        const RECT window = ScreenRect(m_main);
        return "window " + std::to_string(window.left) + "," + std::to_string(window.top) + "-" +
               std::to_string(window.right) + "," + std::to_string(window.bottom) + ", client at " +
               std::to_string(ClientOrigin().y) + ", line bottom " + std::to_string(m_modeLine.bottom) +
               ", full " + std::to_string(m_full.cx) + "x" + std::to_string(m_full.cy);
    }
    // The resize button's icon, once it is the one expected (a repaint may lag behind the size).
    int ResizeIcon(int expected)
    {
        ParkPointer();
        int icon = 0;
        WaitUntil([&] {
            icon = m_resources.ShownIcon(Control(IDC_RESIZE_WINDOW),
                                         {IDI_SIZE_COMPACT_TO_CUSTOM, IDI_SIZE_TO_FULL,
                                          IDI_SIZE_TO_COMPACT});
            return icon == expected;
        }, 5000);
        return icon;
    }
    void ScrollDown(UINT code)
    {
        SendMessageA(m_main, WM_VSCROLL, code, 0);
    }

    CProgramResources m_resources{m_program.ProgramFolder() + "Corvane.exe"};
    SIZE m_full = {};
    RECT m_modeLine = {};
    RECT m_izero = {};
};

enum class Input
{
    Button,  // a click on the resize button
    F2,
    HalfHeight,  // the window set to half its height from outside
};

enum class Size
{
    Full,
    Compact,
    Custom,  // half height, scrolled as it was left
};

struct SizeStep
{
    const char* name;
    Input input;
    Size size;
    int icon;  // of the resize button: the next step
};

TEST_F(FrameInProgram, ResizeButtonAndF2StepThroughTheThreeSizes)
{
    StartMeasured();
    ASSERT_TRUE(IsFull());
    EXPECT_EQ(IDI_SIZE_TO_COMPACT, ResizeIcon(IDI_SIZE_TO_COMPACT));
    const SizeStep steps[] = {
        {"full, no custom size: compact", Input::Button, Size::Compact, IDI_SIZE_TO_FULL},
        {"compact: full", Input::F2, Size::Full, IDI_SIZE_TO_COMPACT},
        {"full: made half as tall", Input::HalfHeight, Size::Custom, IDI_SIZE_TO_FULL},
        {"custom: full", Input::F2, Size::Full, IDI_SIZE_TO_COMPACT},
        {"full: compact", Input::Button, Size::Compact, IDI_SIZE_COMPACT_TO_CUSTOM},
        {"compact: the custom size again", Input::Button, Size::Custom, IDI_SIZE_TO_FULL},
    };
    RECT custom = {};
    int customScroll = 0;
    for (const SizeStep& step : steps) {
        SCOPED_TRACE(step.name);
        switch (step.input) {
        case Input::Button:
            Click(IDC_RESIZE_WINDOW);
            break;
        case Input::F2:
            Type({VK_F2});
            break;
        case Input::HalfHeight: {
            const RECT window = ScreenRect(m_main);
            SetWindowPos(m_main, NULL, 0, 0, Width(window), Height(window) / 2,
                         SWP_NOMOVE | SWP_NOZORDER);
            break;
        }
        }
        switch (step.size) {
        case Size::Full:
            ASSERT_TRUE(WaitUntil([&] { return IsFull(); })) << "not full size";
            EXPECT_EQ(0, ScrolledDown()) << "back at the origin";
            break;
        case Size::Compact:
            ASSERT_TRUE(WaitUntil([&] { return IsCompact(); }))
                << "not compact: " << Describe();
            EXPECT_FALSE(HasAnyBar());
            break;
        case Size::Custom:
            if (custom.bottom == 0) {
                ASSERT_TRUE(WaitUntil([&] { return HasVerticalBar(); })) << "no vertical scroll bar";
                custom = ScreenRect(m_main);
                EXPECT_EQ(m_full.cy / 2, Height(custom));
                break;
            }
            ASSERT_TRUE(WaitUntil([&] {
                RECT now = ScreenRect(m_main);
                return EqualRect(&now, &custom) != FALSE;
            })) << "not the custom size";
            // The bar comes with the layout that follows the new size: wait for it too.
            EXPECT_TRUE(WaitUntil([&] { return HasVerticalBar(); })) << "no vertical scroll bar";
            EXPECT_EQ(customScroll, ScrolledDown()) << "the scroll position again";
            // The button scrolled out of sight: back up, to see its icon.
            while (ScrolledDown() > 0) {
                const int before = ScrolledDown();
                ScrollDown(SB_PAGEUP);
                ASSERT_LT(ScrolledDown(), before);
            }
            break;
        }
        EXPECT_EQ(step.icon, ResizeIcon(step.icon));

        if (step.input == Input::HalfHeight) {
            // Line and page steps are a hundredth and a tenth of what the window cannot show;
            // codes past the thumb's change nothing.
            RECT client = {};
            GetClientRect(m_main, &client);
            const int range = m_full.cy - client.bottom;
            const struct
            {
                UINT code;
                int step;
            } scrolls[] = {{SB_LINEDOWN, range / 100}, {SB_PAGEDOWN, range / 10},
                           {SB_TOP, 0}, {SB_BOTTOM, 0}, {SB_ENDSCROLL, 0}};
            for (const auto& scroll : scrolls) {
                const int before = ScrolledDown();
                ScrollDown(scroll.code);
                EXPECT_EQ(before + scroll.step, ScrolledDown()) << "code " << scroll.code;
            }
            customScroll = ScrolledDown();
            ASSERT_GT(customScroll, 0);
        }
    }
}

enum Edge
{
    Bottom,
    Right,
    BottomRight,
};

POINT EdgePoint(const RECT& window, Edge edge)
{
    // Inside the sizing frame, a pixel or two from the window's outer edge.
    const int x = edge == Bottom ? (window.left + window.right) / 2 : window.right - 2;
    const int y = edge == Right ? (window.top + window.bottom) / 2 : window.bottom - 2;
    return {x, y};
}

struct DragStep
{
    const char* name;
    bool compact;  // F2 first: from full to compact
    Edge edge;
    POINT move;
    int width, height;  // expected; 0: the full size's, -1: the compact height
};

TEST_F(FrameInProgram, FrameDragsStopAtTheFullSizeAndTheCompactLine)
{
    StartMeasured();
    ASSERT_TRUE(IsFull());
    const DragStep steps[] = {
        {"full, bottom edge up", false, Bottom, {0, -120}, 0, m_full.cy - 120},
        {"custom, bottom edge far down", false, Bottom, {0, 300}, 0, 0},
        {"full, right edge in", false, Right, {-100, 0}, m_full.cx - 100, 0},
        {"custom, corner far out", false, BottomRight, {250, 250}, 0, 0},
        {"compact, bottom edge down", true, Bottom, {0, 150}, 0, -1},
        {"compact, corner out", false, BottomRight, {150, 150}, 0, -1},
    };
    for (const DragStep& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.compact) {
            Type({VK_F2});
            ASSERT_TRUE(WaitUntil([&] { return IsCompact(); }));
        }
        ASSERT_TRUE(BringToFront(m_main));
        const RECT before = ScreenRect(m_main);
        const POINT from = EdgePoint(before, step.edge);
        DragScreenPoint(from, {from.x + step.move.x, from.y + step.move.y});
        ParkPointer();
        WaitForTicks(1);
        const int width = step.width != 0 ? step.width : m_full.cx;
        const int height = step.height == -1 ? ClientOrigin().y + m_modeLine.bottom - before.top
                           : step.height != 0 ? step.height : m_full.cy;
        EXPECT_TRUE(WaitUntil([&] {
            const RECT now = ScreenRect(m_main);
            return Width(now) == width && Height(now) == height;
        }, 5000)) << "size " << Width(ScreenRect(m_main)) << "x" << Height(ScreenRect(m_main))
                  << ", expected " << width << "x" << height;
        const RECT after = ScreenRect(m_main);
        EXPECT_EQ(before.left, after.left);
        EXPECT_EQ(before.top, after.top);
    }
}

}  // namespace
