#pragma once
// The Dialbank configuration dialog as tests see it: run modally by Configure with a script that
// a thread timer runs on the dialog once it shows (the script closes it), and its tabs, pages
// and lists read from inside that script.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DialbankInterface.h"

// The knob and button lists of a page, by knob or button number.
extern const int kKnobLists[8];
extern const int kButtonLists[8];

// The first visible dialog of this thread, or NULL.
HWND FindDialog();
// Runs `run`, which shows a dialog modally, with the script run on the dialog once it shows.
void RunWithDialogScript(const std::function<void()>& run, std::function<void(HWND)> script);
BOOL Configure(CDialbankInterface& host, std::function<void(HWND)> script, int* error);
std::string WindowText(HWND window);
std::vector<std::string> TabTitles(HWND dialog);
// The texts of a tab control's items.
std::vector<std::string> TabItemTexts(HWND tabs);
// The page windows in tab order.
std::vector<HWND> Pages(HWND dialog);
// "name=id " per line, "*" before the selected one.
std::string ListText(HWND page, int id);
// "name=id" per line.
std::vector<std::string> ListLines(HWND page, int id);
// The selected line's id, -1 for none.
int SelectedId(HWND page, int id);
void Choose(HWND page, int id, int line);
// A click on the button: it sends its own notice to the dialog.
void Press(HWND dialog, int id);
