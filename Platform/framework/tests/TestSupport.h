#pragma once
// Shared pieces of the framework tests: a dialog driven by a list of steps, message pumping,
// window pixels.
#include "Framework.h"

#include <functional>
#include <initializer_list>
#include <vector>

// Steps run one per timer tick. A step returning false is tried again at the next tick (waiting
// for a window to appear), for at most kDeadlineMs; a step may open a nested modal loop, in
// which the following steps go on.
class StepList {
public:
    using Step = std::function<bool()>;
    static const DWORD kDeadlineMs = 10000;
    std::vector<Step> steps;
    // Runs the next step; false when a step has waited past the deadline.
    bool Tick();

private:
    size_t m_next = 0;
    DWORD m_waitStart = 0;
};

// A dialog that runs its steps once it is up; a step that waits too long ends it with
// kTimedOut.
class CScriptDialog : public CDialog {
public:
    static const int kTimedOut = -2;
    explicit CScriptDialog(UINT templateId, CWnd* parent = NULL) : CDialog(templateId, parent) {}

    std::vector<StepList::Step>& steps = m_steps.steps;
    std::function<void(CDataExchange*)> exchange;
    std::function<void()> onInit;
    std::function<void()> onOK;      // replaces CDialog::OnOK when set
    bool okCalled = false;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override
    {
        if (exchange)
            exchange(dx);
    }

protected:
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    StepList m_steps;
};

// A hidden window that runs steps around a modal loop that is not a dialog of the test's own
// (a property sheet); a step that waits too long sets timedOut and ends the loop with WM_QUIT.
class CStepWindow : public CWnd {
public:
    CStepWindow();
    ~CStepWindow() override;
    std::vector<StepList::Step>& steps = m_steps.steps;
    bool timedOut = false;

protected:
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    StepList m_steps;
};

// A window class of the test program's own, with the system's default procedure.
const char* TestPanelClass();

// Dispatches this thread's messages until `done` holds or `ms` have passed.
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000);
void PumpPending();

// The visible window of this thread with the given class ("#32770" for a message box) other
// than `except`, or NULL.
HWND FindThreadWindow(const char* className, HWND except = NULL);

// Real pointer input at a screen point: a move, optionally with left-button flags
// (MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP) as further events at the same point.
void SendPointer(POINT screen, std::initializer_list<DWORD> buttonFlags = {});
// Real key input: each key pressed in order, then released in reverse order.
void SendKeys(std::initializer_list<WORD> keys);
// The centre of a window on the screen.
POINT CentreOf(HWND window);

// Pixels of a window's client area, read back from the screen through its DC.
std::vector<COLORREF> ClientPixels(HWND window);
int CountPixels(HWND window, COLORREF colour);
