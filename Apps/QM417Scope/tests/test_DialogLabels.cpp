// Every text of the program's dialogs fits its control in the fonts this system gives the
// templates: each dialog is made from its template with the texts the program puts in at run
// time at their longest, and each static text is measured as the control draws it.
#include "DlgLibrary.h"
#include "TsScope32.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RunTimeText {
    int id;
    const char* text;
};

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

struct Overflow {
    std::string text;
    SIZE needed, room;
};

BOOL CALLBACK CollectOverflow(HWND control, LPARAM out)
{
    char className[32] = "";
    GetClassNameA(control, className, sizeof className);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const LONG kind = style & SS_TYPEMASK;
    if (lstrcmpiA(className, "Static") != 0 || (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT))
        return TRUE;
    char text[256] = "";
    GetWindowTextA(control, text, sizeof text);
    if (text[0] == '\0')
        return TRUE;
    RECT client;
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(control, WM_GETFONT, 0, 0));
    // As the static draws it: wrapped at words to its width; a word wider than that widens the
    // measured rectangle.
    RECT needed = client;
    DrawTextA(dc, text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    if (needed.right - needed.left > client.right || needed.bottom - needed.top > client.bottom)
        reinterpret_cast<std::vector<Overflow>*>(out)->push_back(
            {text, {needed.right - needed.left, needed.bottom - needed.top}, {client.right, client.bottom}});
    return TRUE;
}

TEST(DialogLabels, EveryTextOfEveryDialogIsShownWhole)
{
    // The template's spinner class, and the display's, which its library registers once loaded.
    TDM_RegisterControlClasses(GetModuleHandleA(NULL));
    SCOPE_CheckAPIVersion(SCOPE_API_VERSION);
    const struct {
        const char* name;
        int id;
        std::vector<RunTimeText> texts;
    } dialogs[] = {
        {"main", IDD_QM417SCOPE_DIALOG, {{IDC_SAMPLE_RATE, "1000 kHz"}}},
        {"main, acquiring", IDD_QM417SCOPE_DIALOG, {{IDC_SWEEP_RATE, "125/s"}}},
        {"Choose Device", IDD_CHOOSE_DEVICE, {}},
        {"About",
         IDD_ABOUTBOX,
         {{IDC_ABOUT_FIRMWARE, "S3.1.5"},
          {IDC_ABOUT_MAX_SWEEP, "1048576"},
          {IDC_ABOUT_SERIAL, "-2147483648"},
          {IDC_ABOUT_MAX_RATE, "10000"},
          {IDC_ABOUT_MIN_RATE, "10000"}}},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        HWND dialog = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(d.id), NULL, PlainDialogProc, 0);
        ASSERT_NE(dialog, (HWND)NULL);
        for (const RunTimeText& t : d.texts)
            SetDlgItemTextA(dialog, t.id, t.text);
        std::vector<Overflow> cut;
        EnumChildWindows(dialog, CollectOverflow, reinterpret_cast<LPARAM>(&cut));
        for (const Overflow& o : cut)
            ADD_FAILURE() << "\"" << o.text << "\" needs " << o.needed.cx << "x" << o.needed.cy << " pixels, has "
                          << o.room.cx << "x" << o.room.cy;
        DestroyWindow(dialog);
    }
    TDM_UnregisterControlClasses();
}

}  // namespace
