#pragma once
// Drives a modal dialog of the display from inside its loop: each step runs with the next
// dialog window (class "#32770": the display's dialogs and message boxes) that is activated,
// so a step that opens a message box is followed by a step on the box, and the step after the
// box closed runs on the dialog again. A step that presses a button which opens a box posts it.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DialogTestKit.h"

using DialogStep = std::function<void(HWND)>;

struct DialogRun {
    int result = 0;
    std::vector<std::string> captions;   // of each window a step ran on
    size_t stepsRun = 0;
};

inline std::string WindowText(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline std::string ItemText(HWND dialog, int id)
{
    return WindowText(GetDlgItem(dialog, id));
}

inline void PressButton(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

// Any dialog activated after the steps ran out is cancelled, so a test never hangs on one.
inline DialogRun RunDialogScript(const std::function<int()>& open, std::vector<DialogStep> steps)
{
    DialogRun run;
    HWND last = NULL;
    CActivationCatcher catcher([&](HWND window) {
        char cls[32] = "";
        GetClassNameA(window, cls, sizeof cls);
        if (lstrcmpA(cls, "#32770") != 0)
            return;
        // A window of another program may take the activation and give it back: the window a
        // step already ran on, activated again, is not the next stage of the script.
        if (window == last)
            return;
        last = window;
        run.captions.push_back(WindowText(window));
        if (run.stepsRun < steps.size())
            steps[run.stepsRun++](window);
        else
            PressButton(window, IDCANCEL);
    });
    run.result = open();
    return run;
}
