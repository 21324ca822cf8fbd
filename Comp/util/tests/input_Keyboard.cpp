/*
 * Tests the lock key setters with synthesised keys that travel through the real input queue to a
 * focused window. The window's handler records key messages, and Drain waits for a marker key so
 * that earlier keys have arrived before a test counts them or reads the toggle state. Without the
 * keyboard focus the test is skipped.
 */
#include "WindowUtil.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A visible window with the keyboard focus, recording the key-down messages it receives.
class FocusedWindow {
public:
    FocusedWindow()
        : m_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, NULL,
                   [this](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
                       if (message == WM_KEYDOWN || message == WM_KEYUP)
                           m_keys.push_back({message, (BYTE)wParam});
                       // Only listens: false lets DefWindowProcA handle the message too.
                       return false;
                   })
    {
        SetForegroundWindow(m_window);
        SetFocus(m_window);
        PumpUntil([this] { return GetForegroundWindow() == m_window.Get(); }, 2000);
    }
    bool HasFocus() const
    {
        return GetForegroundWindow() == m_window.Get() && GetFocus() == m_window.Get();
    }
    // Waits until a marker key, sent after whatever came before, has gone through the queue.
    void Drain()
    {
        // Input is handled in order, so once the release of F24 is recorded, the keys sent before
        // it have been as well. Clear must come before the keys to be counted, not between them
        // and Drain.
        keybd_event(VK_F24, 0, 0, 0);
        keybd_event(VK_F24, 0, KEYEVENTF_KEYUP, 0);
        PumpUntil([this] {
            return !m_keys.empty() && m_keys.back().key == VK_F24 && m_keys.back().message == WM_KEYUP;
        });
    }
    int Count(BYTE key) const
    {
        int count = 0;
        for (const Key& k : m_keys)
            count += k.key == key && k.message == WM_KEYDOWN;
        return count;
    }
    void Clear() { m_keys.clear(); }

private:
    struct Key {
        UINT message;
        BYTE key;
    };
    // Declared before m_window, so the list exists when the window's first messages arrive and
    // outlives the window on destruction.
    std::vector<Key> m_keys;
    TestWindow m_window;
};

bool IsToggledOn(BYTE key)
{
    // The low bit holds the toggle state. GetKeyState follows the messages this thread has taken
    // from its queue, so callers drain first.
    return (GetKeyState(key) & 1) != 0;
}

TEST(ToggleKeys, SwitchEachKeyAndLeaveAMatchingOneAlone)
{
    FocusedWindow window;
    if (!window.HasFocus())
        GTEST_SKIP() << "the test window could not get the keyboard focus in this session, so "
                        "synthesised keys would not reach it";

    struct {
        const char* name;
        BYTE key;
        void (*set)(int);
    } keys[] = {{"Num Lock", VK_NUMLOCK, TSU_SetNumLock},
                {"Caps Lock", VK_CAPITAL, TSU_SetCapsLock},
                {"Scroll Lock", VK_SCROLL, TSU_SetScrollLock}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        window.Drain();
        // With the key off the loop asks for 1, then 0x100; with it on, 0x100, then 1. The first
        // round flips the key and the second brings it back.
        const bool original = IsToggledOn(k.key);

        // The wanted state is the low byte of the flag: 0x100 means off.
        for (int wanted : {!original ? 1 : 0x100, original ? 1 : 0x100}) {
            window.Clear();
            k.set(wanted);
            window.Drain();
            EXPECT_EQ(1, window.Count(k.key)) << "one press to change the state";
            EXPECT_EQ((wanted & 0xFF) != 0, IsToggledOn(k.key));

            window.Clear();
            k.set(wanted);
            window.Drain();
            EXPECT_EQ(0, window.Count(k.key)) << "no key events when the state already matches";
        }
        EXPECT_EQ(original, IsToggledOn(k.key)) << "left as it was";
    }
}

}  // namespace
