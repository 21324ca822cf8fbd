#pragma once
// Shows an application message box and reads what it shows from inside its modal loop.
#include "DialogTestKit.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

struct BoxButton {
    int id;
    std::string label;
    RECT rect;   // in the box's client coordinates
    bool isDefault;
};

struct BoxCapture {
    bool shown = false;
    int result = 0;
    HWND window = NULL;
    HWND owner = NULL;
    std::string caption;
    std::vector<BoxButton> buttons;   // in z-order
    int focusId = 0;                  // control ID of the focused window
    std::string editText;             // edit control 200, when the text is shown there
    bool hasEdit = false;
    RECT windowRect = {};
    LOGFONTA font = {};               // the buttons' font
    std::vector<DWORD> pixels;        // the client area
    DWORD elapsedMs = 0;
};

// Runs `show` and, once the box is up, reads it and then calls `dismiss` with the box (by
// default: a click on button 101).
BoxCapture CaptureBox(const std::function<int()>& show,
                      const std::function<void(HWND)>& dismiss = nullptr);
