#pragma once
// Shared pieces of the framework tests: a dialog driven by a list of steps, message pumping,
// window pixels.
#include "Framework.h"

#include <functional>
#include <vector>

// A dialog that runs its steps one per timer tick (20 ms) once it is up. A step returning
// false is tried again at the next tick (waiting for a window to appear), for at most
// kStepDeadlineMs, after which the dialog ends with kTimedOut; a step may open a nested modal
// loop, in which the following steps go on.
class CScriptDialog : public CDialog {
public:
    using Step = std::function<bool()>;
    static const DWORD kStepDeadlineMs = 10000;
    static const int kTimedOut = -2;
    explicit CScriptDialog(UINT templateId, CWnd* parent = NULL) : CDialog(templateId, parent) {}

    std::vector<Step> steps;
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
    size_t m_next = 0;
    DWORD m_waitStart = 0;
};

// A window class of the test program's own, with the system's default procedure.
const char* TestPanelClass();

// Dispatches this thread's messages until `done` holds or `ms` have passed.
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 5000);
void PumpPending();

// The visible window of this thread with the given class ("#32770" for a message box) other
// than `except`, or NULL.
HWND FindThreadWindow(const char* className, HWND except = NULL);

// Pixels of a window's client area, read back from the screen through its DC.
std::vector<COLORREF> ClientPixels(HWND window);
int CountPixels(HWND window, COLORREF colour);
