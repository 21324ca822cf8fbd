/*
 * Shows message boxes that resemble the system's but can have their own font, an application name
 * in the caption, a timeout and a scrolling text. The public functions turn their arguments into a
 * template and an argument array, ShowFormatted composes the text, and a TDM_MessageBox on its
 * stack runs a modal dialog. Show must take the style, make the font and compute the layout in
 * that order, as each step uses the results of the earlier ones. The dialog procedure creates the
 * controls from that layout at the first activation and ends the dialog with the chosen button's
 * result. Application name and font definition are kept in environment variables of the process
 * and read anew for each box.
 */
#include "MessageBox.h"

#include "DlgLibrary.h"
#include "DrawScope.h"
#include "DrawUtil.h"
#include "StrUtil.h"
#include "WindowUtil.h"

#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

const char kApplicationNameVar[] = "TMD_ApplicationName";
const char kFontDefinitionVar[] = "TMD_Font_Definition";
const char kUnexpectedPrefix[] =
    "An unexpected error has occurred.\r\n\r\nWe recommend that you exit the application and try "
    "again.  If the problem persists after re-running the application we recommend restarting "
    "your computer.\r\n\r\nIf this problem continues, contact Tessel Technical Support.\r\n\r\n";

// In characters, including the terminator.
const int kTextBufferSize = 32767;
const int kEditId = 200;
// Lines break between words, and a word wider than the text area breaks where it reaches the
// edge, as in an edit control, instead of being cut off there.
const UINT kTextFormat = DT_WORDBREAK | DT_EDITCONTROL;
// Button identifiers start above IDOK and IDCANCEL, which OnCommand keeps for the keyboard, so a
// click cannot be mistaken for Enter or Esc.
const int kFirstButtonId = 101;
// Timers and child windows have separate identifiers, so sharing the number 200 with the edit does
// no harm.
const UINT_PTR kTimeoutTimer = 200;
const int kNoCancel = -1;

struct ButtonDef {
    const char* label;
    int result;
};

// The buttons from left to right; entries from count on are left empty.
struct ButtonSet {
    ButtonDef buttons[3];
    int count;
    int cancel;   // index of the button chosen by Esc
};

// Indexed by the MB_TYPEMASK bits of the style, so the rows must stay in the order of the MB_
// values 0 to 5. Where no cancel index is given, Esc does nothing, except that it chooses the only
// button of a one-button box.
const ButtonSet kButtonSets[] = {
    {{{"OK", IDOK}}, 1, kNoCancel},                                             // MB_OK
    {{{"OK", IDOK}, {"Cancel", IDCANCEL}}, 2, 1},                               // MB_OKCANCEL
    {{{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}}, 3, kNoCancel},
    {{{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}}, 3, 2},             // MB_YESNOCANCEL
    {{{"&Yes", IDYES}, {"&No", IDNO}}, 2, kNoCancel},                           // MB_YESNO
    {{{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}}, 2, 1},                        // MB_RETRYCANCEL
};

struct Kind {
    UINT bits;
    const char* icon;
    const char* caption;
};

// Compared with bits 4 to 7 of the style. A style that matches no row, such as one without any
// icon flag, gets kInformation.
const Kind kKinds[] = {
    {MB_ICONERROR, IDI_ERROR, "Error"},
    {MB_ICONQUESTION, IDI_QUESTION, "Query"},
    {MB_ICONWARNING, IDI_WARNING, "Warning"},
    {TDM_MB_UNEXPECTED, IDI_APPLICATION, "Unexpected Error"},
};
const Kind kInformation = {0, IDI_INFORMATION, "Information"};

// An unset, empty or overlong variable gives an empty string. When the buffer is too small the
// call returns the size it needs: a value of 300 characters gives 301, fails the second test and
// is treated as unset.
std::string GetEnvironmentText(const char* name)
{
    char value[256];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value) : std::string();
}

// The in-memory template of every box: no items, "MS Sans Serif" 8 points; the controls are
// made at the first activation and the window is sized then.
struct BoxTemplate {
    // The dialog manager reads these members as one run of 16-bit words, so their order and types
    // are fixed. Zero for menu, class and title means no menu, the standard dialog class and an
    // empty title; point size and face must follow because DS_SETFONT is set.
    DLGTEMPLATE header;
    WORD menu, windowClass, title;
    WORD pointSize;
    // Exactly the 13 characters of "MS Sans Serif" and the terminator.
    WCHAR face[14];
};

const BoxTemplate* GetBoxTemplate()
{
    static const BoxTemplate templ = {
        {WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 0, 0, 0,
         201, 117},
        0, 0, 0, 8, L"MS Sans Serif"};
    return &templ;
}

// Carries the window found by FindTaskOwner back to Show, which clears it first, since the
// callback leaves it alone when no window fits.
HWND g_taskOwner;
BOOL CALLBACK FindTaskOwner(HWND window, LPARAM)
{
    // Popup windows are passed over with TRUE, which continues the enumeration; the first other
    // window is taken and FALSE stops it.
    if (GetWindowLongA(window, GWL_STYLE) & WS_POPUP)
        return TRUE;
    g_taskOwner = window;
    return FALSE;
}

// An object serves one box: the flags for the edit and the first activation are not reset. The
// dialog holds a plain pointer to it, so it must stay in place until Show returns. Copying is
// barred because the destructor deletes the font.
class TDM_MessageBox {
public:
    TDM_MessageBox(UINT style, int timeoutMs) : m_style(style), m_timeout(timeoutMs) {}
    virtual ~TDM_MessageBox()
    {
        // A stock font belongs to the system and is not deleted. The dialog is gone by then, so no
        // control still uses the font.
        if (m_font && !m_fontIsStock)
            DeleteObject(m_font);
    }
    TDM_MessageBox(const TDM_MessageBox&) = delete;
    TDM_MessageBox& operator=(const TDM_MessageBox&) = delete;

    void SetFirstLineBesideIcon() { m_firstLineBesideIcon = true; }
    int Show(HWND owner, const std::string& text);

private:
    struct Button {
        const char* label;
        int result;
        int controlId;
    };

    void TakeStyle();
    bool MakeFont();
    void Layout();
    void CreateControls(HWND box);
    void EndWith(HWND box, int result) { EndDialog(box, result); }
    int ButtonResultById(int controlId) const;
    INT_PTR OnCommand(HWND box, WORD id, WORD code);
    void Paint(HWND box);
    // Converts dialog units to pixels: four units make an average character width, eight a
    // character height. With 6 by 13 pixels, 50 units across are 75 pixels and 14 down are 22.
    // Layout must have set m_baseUnits.
    int HorizontalUnits(int n) const { return LOWORD(m_baseUnits) * n / 4; }
    int VerticalUnits(int n) const { return HIWORD(m_baseUnits) * n / 8; }
    static INT_PTR CALLBACK DialogProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

    HICON m_icon = NULL;
    UINT m_style;
    Button m_buttons[9] = {};
    int m_buttonWidth = 0;
    int m_buttonHeight = 0;
    int m_buttonCount = 0;
    int m_defaultButton = 0;
    int m_cancelButton = kNoCancel;
    std::string m_text;
    std::string m_caption;
    HFONT m_font = NULL;
    bool m_fontIsStock = false;
    int m_boxHeight = 0, m_boxWidth = 0;
    int m_margin = 0;
    int m_minimumWidth = 0;
    RECT m_textRect = {};
    DWORD m_baseUnits = 0;
    bool m_useEdit = false;
    bool m_activated = false;
    bool m_firstLineBesideIcon = false;
    int m_timeout;
};

// Needs m_text to be set already, as the unexpected-error style puts its introduction before it,
// and must precede Layout, which measures text, caption and buttons.
void TDM_MessageBox::TakeStyle()
{
    const UINT type = m_style & MB_TYPEMASK;
    // A button type beyond the table gets the single OK button.
    const ButtonSet& set = type < sizeof kButtonSets / sizeof kButtonSets[0] ? kButtonSets[type]
                                                                             : kButtonSets[0];
    m_buttonCount = set.count;
    m_cancelButton = set.cancel;
    // MB_DEFBUTTON2 is 0x100 and gives index 1. A default beyond the last button falls back to the
    // last one: MB_DEFBUTTON4 with two buttons gives 1, not 3.
    m_defaultButton = std::min<int>((m_style & MB_DEFMASK) >> 8, m_buttonCount - 1);
    // The default button is 101, those before it 102, 103 ..., those after it 101 + position.
    for (int i = 0; i < m_buttonCount; ++i) {
        // With three buttons and the middle one as default, the identifiers from left to right are
        // 102, 101, 103. CreateControls can thus name 101 as the default identifier whatever the
        // position.
        const int id = i == m_defaultButton  ? kFirstButtonId
                       : i < m_defaultButton ? kFirstButtonId + 1 + i
                                             : kFirstButtonId + i;
        m_buttons[i] = {set.buttons[i].label, set.buttons[i].result, id};
    }

    const Kind* kind = &kInformation;
    for (const Kind& k : kKinds)
        if ((m_style & 0xF0) == k.bits)
            kind = &k;
    // A shared system icon, which must not be destroyed.
    m_icon = LoadIconA(NULL, kind->icon);
    m_caption = kind->caption;
    if ((m_style & 0xF0) == TDM_MB_UNEXPECTED) {
        m_text = kUnexpectedPrefix + m_text;
        m_firstLineBesideIcon = true;
    }
    const std::string application = GetEnvironmentText(kApplicationNameVar);
    if (!application.empty())
        m_caption = application + " - " + m_caption;
}

// The definition is a face name, a size or both: "Arial,10" sets both, "Arial" keeps 9 points, and
// "10" keeps the default face. A digit at the beginning marks a size.
bool TDM_MessageBox::MakeFont()
{
    CDrawDC screen(NULL);
    double points = 9;
    LOGFONTA font = {};
    TSU_StrCopy(font.lfFaceName, "MS Sans Serif", sizeof font.lfFaceName);
    const std::string definition = GetEnvironmentText(kFontDefinitionVar);
    if (!definition.empty()) {
        const size_t comma = definition.find(',');
        const std::string first = definition.substr(0, comma);
        if (!first.empty() && !TSU_IsDigit(first[0])) {
            // 31 characters and the terminator fill the face name field.
            TSU_StrCopy(font.lfFaceName, first.substr(0, 31).c_str(), sizeof font.lfFaceName);
            if (comma != std::string::npos)
                points = atof(definition.c_str() + comma + 1);
        } else {
            points = atof(definition.c_str());
        }
    }
    // A negative height asks for the character height without the internal leading. At 96 dots per
    // inch, 9 points give -12.
    font.lfHeight = -(int)(GetDeviceCaps(screen.Get(), LOGPIXELSY) * points / 72);
    font.lfWeight = FW_NORMAL;
    m_font = CreateFontIndirectA(&font);
    if (m_font == NULL) {
        m_font = (HFONT)GetStockObject(SYSTEM_FONT);
        m_fontIsStock = true;
    }
    return m_font != NULL;
}

// Starts from a client area of half the screen, measures the text within it, and then either
// shrinks the box to fit or, for text that is too high, keeps the full size and hands the text to
// a scrolling edit.
void TDM_MessageBox::Layout()
{
    CDrawDC screen(NULL);
    HDC dc = screen.Get();
    // The measurements hold only with the font the box will draw with, so it is selected before
    // any of them.
    CSelection fontSelection(dc, m_font);
    m_baseUnits = TSU_GetAverageCharSize(m_font);
    // All buttons share one width: at least 50 dialog units, or the widest label plus 8 pixels.
    m_buttonWidth = HorizontalUnits(50);
    for (int i = 0; i < m_buttonCount; ++i)
        m_buttonWidth = std::max(m_buttonWidth, TSU_GetTextWidth(dc, m_buttons[i].label) + 8);
    m_buttonHeight = VerticalUnits(14);
    m_margin = HorizontalUnits(6);
    const int m = m_margin;

    m_boxHeight = GetDeviceCaps(dc, VERTRES) / 2;
    // The row of buttons with its gaps and margins must fit whatever the text: two buttons of 75
    // pixels and a margin of 9 need 84 * 2 + 18 = 186.
    m_minimumWidth = (m_buttonWidth + m) * m_buttonCount + 2 * m;
    m_boxWidth = std::max(m_minimumWidth, GetDeviceCaps(dc, HORZRES) / 2);
    const int iconWidth = m_icon ? GetSystemMetrics(SM_CXICON) + m : 0;
    const int iconHeight = GetSystemMetrics(SM_CYICON);
    const int textWidth = m_boxWidth - 2 * m - iconWidth;
    const int textHeight = m_boxHeight - 3 * m - m_buttonHeight;

    int iconOffset = 0;
    if (m_firstLineBesideIcon && m_icon) {
        const std::string firstLine = m_text.substr(0, m_text.find('\r'));
        RECT line = {0, 0, textWidth, textHeight};
        DrawTextA(dc, firstLine.c_str(), -1, &line, DT_CALCRECT | kTextFormat);
        // Centres the first line on the icon: a line of 13 pixels beside an icon of 32 moves the
        // text down by 9. A first line that wraps to the icon's height or more stays at the
        // margin.
        if (line.bottom < iconHeight)
            iconOffset = (iconHeight - line.bottom) / 2;
    }
    const int left = m + iconWidth;
    RECT measured = {left, m + iconOffset, left + textWidth, m + iconOffset + textHeight};
    // The longer string by character count is measured, so that a short text under a long caption
    // does not make the box too narrow for the caption.
    const std::string& sample = m_text.size() > m_caption.size() ? m_text : m_caption;
    DrawTextA(dc, sample.c_str(), -1, &measured, DT_CALCRECT | kTextFormat);
    int neededHeight = measured.bottom - measured.top;
    const int neededWidth = std::min<int>(measured.right - measured.left, textWidth);

    // The edit takes the whole text area from the top margin, without the icon offset, and the box
    // keeps its initial size.
    if (neededHeight > textHeight) {
        m_useEdit = true;
        SetRect(&m_textRect, left, m, left + textWidth, m + textHeight);
        return;
    }
    int top = m + iconOffset;
    // A text lower than the icon gets the icon's height, so the buttons stay clear of the icon. It
    // is centred in that height unless the offset above has already placed it.
    if (m_icon && neededHeight < iconHeight) {
        if (!m_firstLineBesideIcon)
            top += (iconHeight - neededHeight) / 2;
        neededHeight = iconHeight;
    }
    // Removes the unused height. From a box of 540 with margin 9 and buttons of 22, a text area of
    // 491 that needs only 32 leaves 540 - 459 = 81, which is three margins, the buttons and the
    // text.
    m_boxHeight -= textHeight - neededHeight;
    m_boxWidth = std::max(m_minimumWidth, m_boxWidth - (textWidth - neededWidth));
    SetRect(&m_textRect, left, top, left + neededWidth, top + neededHeight);
}

int TDM_MessageBox::Show(HWND owner, const std::string& text)
{
    m_text = text;
    TakeStyle();
    // A modal dialog disables only its owner. A task-modal box without one therefore looks for a
    // window of the current thread to own it; if there is none, the owner stays NULL.
    if ((m_style & MB_TASKMODAL) && owner == NULL) {
        g_taskOwner = NULL;
        EnumThreadWindows(GetCurrentThreadId(), FindTaskOwner, 0);
        owner = g_taskOwner;
    }
    if (!MakeFont()) {
        // The system's own box is used here because this one cannot be built without a font.
        MessageBoxA(NULL,
                    "The program is unable to continue\r\ndue to a critical deficiency in resources.",
                    "Severe Error", MB_SYSTEMMODAL | MB_ICONERROR);
        return TDM_MBR_SEVERE;
    }
    Layout();
    // Windows hides owned windows while their owner is minimized, so the owner is restored first
    // or the box could not be seen.
    if (owner && IsIconic(owner))
        ShowWindow(owner, SW_SHOWNORMAL);
    const INT_PTR result =
        DialogBoxIndirectParamA(TDM_GetLibraryModule(), &GetBoxTemplate()->header, owner,
                                DialogProc, (LPARAM)this);
    // -1 means that the dialog could not be created; other values come from EndDialog.
    if (result == -1) {
        MessageBoxA(NULL,
                    "The program is unable to continue\r\ndue to a critical deficiency in resources.",
                    "Severe Error", MB_SYSTEMMODAL | MB_ICONERROR);
        return TDM_MBR_SEVERE;
    }
    return (int)result;
}

void TDM_MessageBox::CreateControls(HWND box)
{
    HINSTANCE module = TDM_GetLibraryModule();
    if (m_useEdit) {
        HWND edit = CreateWindowExA(0, "EDIT", m_text.c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                                    m_textRect.left, m_textRect.top,
                                    m_textRect.right - m_textRect.left,
                                    m_textRect.bottom - m_textRect.top, box,
                                    (HMENU)(INT_PTR)kEditId, module, NULL);
        SendMessageA(edit, WM_SETFONT, (WPARAM)m_font, FALSE);
    }
    const int m = m_margin;
    // Layout computed in client coordinates, so the buttons stand one margin above the bottom edge
    // of the client area.
    const int y = m_boxHeight - m - m_buttonHeight;
    // Centres the row; one margin is added back because the last button has no gap after it. A
    // width of 400 with two buttons of 75 and margin 9 gives (409 - 168) / 2 = 120.
    int x = (m_boxWidth + m - (m + m_buttonWidth) * m_buttonCount) / 2;
    HWND defaultButton = NULL;
    for (int i = 0; i < m_buttonCount; ++i) {
        const bool isDefault = i == m_defaultButton;
        HWND button = CreateWindowExA(
            0, "BUTTON", m_buttons[i].label,
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x,
            y, m_buttonWidth, m_buttonHeight, box, (HMENU)(INT_PTR)m_buttons[i].controlId, module,
            NULL);
        SendMessageA(button, WM_SETFONT, (WPARAM)m_font, FALSE);
        if (isDefault)
            defaultButton = button;
        x += m_buttonWidth + m;
    }
    // Enter picks the default button; the focus goes to it once the activation is over (the
    // dialog manager sets its own focus after this first activation).
    SendMessageA(box, DM_SETDEFID, kFirstButtonId, 0);
    PostMessageA(box, WM_NEXTDLGCTL, (WPARAM)defaultButton, TRUE);

    if (m_style & MB_SETFOREGROUND)
        SetForegroundWindow(box);
    // Adds frame and caption to the client size from Layout. The position is ignored here and set
    // by the centring that follows, which needs the final size. The stacking order changes only
    // for a topmost box.
    SetWindowPos(box, (m_style & MB_TOPMOST) ? HWND_TOPMOST : NULL, 0, 0,
                 m_boxWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME),
                 m_boxHeight + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME),
                 SWP_NOMOVE | ((m_style & MB_TOPMOST) ? 0 : SWP_NOZORDER));
    TSU_CenterWindow(box);
    SetWindowTextA(box, m_caption.c_str());
}

// 0 means that the identifier belongs to none of the buttons; the results in the tables are all
// nonzero.
int TDM_MessageBox::ButtonResultById(int controlId) const
{
    for (int i = 0; i < m_buttonCount; ++i)
        if (m_buttons[i].controlId == controlId)
            return m_buttons[i].result;
    return 0;
}

// IDOK and IDCANCEL come from the dialog manager for the keyboard and for closing the window, not
// from the buttons, whose identifiers start at 101.
INT_PTR TDM_MessageBox::OnCommand(HWND box, WORD id, WORD code)
{
    if (id == IDOK) {
        EndWith(box, m_buttons[m_defaultButton].result);
    } else if (id == IDCANCEL) {
        // Esc gives IDCANCEL where there is a Cancel button and IDOK in a box with OK alone. In a
        // Yes/No box it is ignored, so the user has to choose.
        if (m_cancelButton != kNoCancel)
            EndWith(box, m_buttons[m_cancelButton].result);
        else if (m_buttonCount == 1)
            EndWith(box, m_buttons[0].result);
    } else if (code == BN_CLICKED && ButtonResultById(id) != 0) {
        EndWith(box, ButtonResultById(id));
    }
    return 0;
}

void TDM_MessageBox::Paint(HWND box)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(box, &ps);
    if (m_icon)
        DrawIcon(dc, m_margin, m_margin, m_icon);
    // With an edit, the text is drawn by that control and only the icon is painted here.
    if (!m_useEdit) {
        CSelection fontSelection(dc, m_font);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        RECT rect = m_textRect;
        // The format must be the one Layout measured with, or the lines could break elsewhere and
        // leave the rectangle.
        DrawTextA(dc, m_text.c_str(), -1, &rect, kTextFormat);
    }
    EndPaint(box, &ps);
}

INT_PTR CALLBACK TDM_MessageBox::DialogProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Stores the object for all later messages. Those that arrive before this one find NULL
        // below and get the default handling.
        SetWindowLongPtrA(box, DWLP_USER, lParam);
        // Posted, not sent, so the box does not wait for the other windows to answer.
        PostMessageA(HWND_BROADCAST, TDM_GetAppCommandMessage(), 7, 0);
        auto* self = (TDM_MessageBox*)lParam;
        // A negative timeout means none; 0 still starts a timer and ends the box almost at once.
        if (self->m_timeout >= 0)
            SetTimer(box, kTimeoutTimer, self->m_timeout, NULL);
        return TRUE;
    }
    auto* self = (TDM_MessageBox*)GetWindowLongPtrA(box, DWLP_USER);
    if (self == NULL)
        return FALSE;
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !self->m_activated) {
            // Set before the controls are made, because bringing the box to the foreground in
            // there can activate it again and would otherwise create a second set.
            self->m_activated = true;
            self->CreateControls(box);
        }
        return TRUE;
    case WM_PAINT:
        if (self->m_icon == NULL && self->m_useEdit)
            return FALSE;
        self->Paint(box);
        return TRUE;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(box, &client);
        FillRect((HDC)wParam, &client, GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
    }
    case WM_COMMAND:
        return self->OnCommand(box, LOWORD(wParam), HIWORD(wParam));
    case WM_TIMER:
        if (wParam == kTimeoutTimer)
            self->EndWith(box, TDM_MBR_TIMEOUT);
        return TRUE;
    case WM_DESTROY:
        if (self->m_timeout >= 0)
            KillTimer(box, kTimeoutTimer);
        return FALSE;
    }
    return FALSE;
}

int ShowFormatted(HWND owner, HINSTANCE module, UINT_PTR templ, UINT style, int timeout,
                  const UINT_PTR args[TSU_FORMAT_ARG_COUNT], bool firstLineBesideIcon = false)
{
    if (templ == 0)
        return TDM_MBR_FAILED;
    // Too large to put on the stack comfortably. The nothrow form turns a failed allocation into a
    // result code instead of an exception.
    std::unique_ptr<char[]> text(new (std::nothrow) char[kTextBufferSize]);
    if (!text)
        return TDM_MBR_FAILED;
    TSU_FormatArgsArrayFromModule(module, text.get(), kTextBufferSize, templ, args);
    TDM_MessageBox box(style, timeout);
    if (firstLineBesideIcon)
        box.SetFirstLineBesideIcon();
    return box.Show(owner, text.get());
}

}  // namespace

int TDM_ShowMessageBoxArray(HWND owner, HINSTANCE module, UINT_PTR templ, UINT style,
                            const UINT_PTR args[TSU_FORMAT_ARG_COUNT])
{
    return ShowFormatted(owner, module, templ, style, -1, args);
}

int TDM_MessageBoxFromResourcesArray(HWND owner, HINSTANCE module, UINT first, UINT last,
                                     UINT style, const UINT_PTR args[TSU_FORMAT_ARG_COUNT])
{
    if (module == NULL || last < first)
        return TDM_MBR_FAILED;
    // The strings are joined in the order of their identifiers without separators, and identifiers
    // that do not load are skipped. If none loads, the template is empty but not null, so a box is
    // still shown.
    std::string templ;
    for (UINT id = first; id <= last; ++id) {
        char part[257];
        if (LoadStringA(module, id, part, sizeof part) > 0)
            templ += part;
        // Without this, the counter would wrap from the highest identifier to 0 and the loop would
        // never end.
        if (id == 0xFFFFFFFFu)
            break;
    }
    return ShowFormatted(owner, module, (UINT_PTR)templ.c_str(), style, -1, args);
}

int TDM_TimedMessageBoxArray(HWND owner, int timeoutMs, UINT_PTR templ, UINT style,
                             const UINT_PTR args[TSU_FORMAT_ARG_COUNT])
{
    // The module is that of the owner window, since the caller passes none.
    HINSTANCE module = owner ? (HINSTANCE)GetWindowLongPtrA(owner, GWLP_HINSTANCE) : NULL;
    return ShowFormatted(owner, module, templ, style, timeoutMs, args);
}

// The composed text travels as the one argument of "%0", so that a "%" in a file name or a
// system error text is shown as it is.
int TDM_ShowErrorText(HWND owner, const char* text, const char* heading, UINT style)
{
    std::string message = heading ? heading : "";
    if (heading && text)
        message += "\r\n\r\n";
    if (text)
        message += text;
    // The remaining arguments are zero. The pointer stays valid because the box is modal and
    // message outlives the call.
    const UINT_PTR args[TSU_FORMAT_ARG_COUNT] = {(UINT_PTR)message.c_str()};
    return ShowFormatted(owner, NULL, (UINT_PTR) "%0", style, -1, args, true);
}

// NULL removes the variable, after which captions carry no application name. A name of more than
// 255 characters is treated as unset when read.
void TDM_SetApplicationName(const char* name)
{
    SetEnvironmentVariableA(kApplicationNameVar, name);
}

// Takes effect with the next box, as MakeFont reads the variable each time; NULL restores the
// default font.
void TDM_SetFontDefinition(const char* definition)
{
    SetEnvironmentVariableA(kFontDefinitionVar, definition);
}
