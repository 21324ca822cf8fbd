#pragma once
// The sweep display of the keyboard, scroll-bar and menu tests: 640 x 400, three int16 traces,
// sweeps of 1000 sequences of 0.1 ms shown whole, the event display on trace 0 in mode 3 (the
// threshold, the pretrigger marker and the cursors shown), cursors 2-5 enabled at 100, 200, 300
// and 400 with pair 1 (cursors 2 and 3) locked. Keys that reach the host window are recorded.
#include <gtest/gtest.h>

#include <vector>

#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"

struct HostKey {
    UINT message;
    WPARAM key;
    LPARAM data;
};

struct KeyboardRig {
    enum { SWEEP = 1000 };
    int sweepMode = 1;
    CScopeHost host;
    HWND scope;

    KeyboardRig() : host(CScopeHost::Made::CreateScope, &sweepMode, 640, 400), scope(host.Scope())
    {
        const std::vector<SCOPE_Trace> traces = MakeTraces(3);
        EXPECT_TRUE(SCOPE_SetTraces(scope, traces.data(), (int)traces.size()));
        const SCOPE_Timebase timebase = {0.1, SWEEP};
        EXPECT_TRUE(SCOPE_SetTimebases(scope, &timebase, 1));
        EXPECT_TRUE(SCOPE_SetDisplayLimits(scope, 0.0f, (float)SWEEP, NULL));
        EXPECT_TRUE(SCOPE_SetEventDisplay(scope, 3, 0));
        EXPECT_TRUE(SCOPE_SetCursorFlags(scope, 0x3C));
        for (int i = 2; i <= 5; ++i)
            EXPECT_TRUE(SCOPE_SetScopeCursor(scope, 0, 100 * (i - 1), i));
        EXPECT_TRUE(SCOPE_CursorLockToPartner(scope, 2, TRUE));
        s_keys = &m_keys;
        m_hostProc = (WNDPROC)SetWindowLongPtrA(host.Window(), GWLP_WNDPROC, (LONG_PTR)RecordKeys);
        host.ClearNotifications();
    }
    ~KeyboardRig()
    {
        SetWindowLongPtrA(host.Window(), GWLP_WNDPROC, (LONG_PTR)m_hostProc);
        s_keys = NULL;
    }
    CScopeDisplay* Display() const { return DisplayOf(scope); }
    CScopeCursorSet& Cursors() const { return Display()->Cursors(); }
    const RECT& Data() const { return Display()->GetDataRect(); }
    const CSampleMapper& Mapper() const { return *Display()->Panes().GetPane(0)->Mapper(); }
    int Pixel(int position) const { return Mapper().SampleToPixel((float)position); }
    // The sequence that a move to column x gives.
    int SequenceAt(int x) const { return (int)(Mapper().PixelToSample(x) + 0.5f); }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const ScopeNotification& n : host.Notifications())
            codes.push_back(n.code);
        return codes;
    }
    const std::vector<HostKey>& HostKeys() const { return m_keys; }
    void Clear()
    {
        host.ClearNotifications();
        m_keys.clear();
    }
    void GetLimits(float* xMin, float* xMax) const { ASSERT_TRUE(SCOPE_GetDisplayLimits(scope, xMin, xMax)); }

private:
    static LRESULT CALLBACK RecordKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if ((message == WM_KEYDOWN || message == WM_KEYUP) && s_keys)
            s_keys->push_back({message, wParam, lParam});
        return CallWindowProcA(s_hostProc, window, message, wParam, lParam);
    }
    static inline std::vector<HostKey>* s_keys = NULL;
    static inline WNDPROC s_hostProc = NULL;
    WNDPROC& m_hostProc = s_hostProc;
    std::vector<HostKey> m_keys;
};
