#pragma once
// What a program's own resources say, read from its file as data: where its dialog template puts a
// control, measured as the template's font lays it out on this screen, and which of its icons a
// button shows, told by the pixels on the screen (icon handles do not cross processes).
#include <windows.h>

#include <initializer_list>
#include <string>

class CProgramResources
{
public:
    explicit CProgramResources(const std::string& programPath);
    ~CProgramResources();
    CProgramResources(const CProgramResources&) = delete;
    CProgramResources& operator=(const CProgramResources&) = delete;

    bool Loaded() const { return m_module != NULL; }
    // A control's rectangle in the dialog's client area, in pixels; empty when the template or
    // the control is missing. Measured on a hidden copy of the template without its controls.
    RECT ItemRect(int dialog, int id) const;
    // The size of the dialog's window as its template makes it.
    SIZE WindowSize(int dialog) const;
    // Which of the icons the button shows (the closest match of its pixels); 0 for none.
    int ShownIcon(HWND button, std::initializer_list<int> icons) const;

private:
    HMODULE m_module = NULL;
};
