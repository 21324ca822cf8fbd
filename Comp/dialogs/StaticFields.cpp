// Static, formatted static and combo-edit fields.
#include "StaticFields.h"

#include "ApplyRequest.h"
#include "DialogMessages.h"
#include "FileUtil.h"
#include "MessageFormat.h"
#include "FieldValidation.h"
#include "StrUtil.h"

#include <string.h>

#include <memory>
#include <new>
#include <string>

namespace {

// Its address marks a slot that owns nothing. Slots hold either this pointer or memory from new[],
// and FreeArg tells them apart by comparing pointers, not text.
const char kEmptyArg[] = "";
// The template taken from the window, and the rendered text.
const int kTemplateSize = 255;
const int kRenderSize = 4096;
const int kResourceTextSize = 256;
// Longest text compared when the combo-edit field loses the focus.
const int kMostShownText = 254;

// The caller owns the copy and frees it with delete[]; nullptr when memory runs out. Callers rule
// out a null text beforehand.
char* CopyText(const char* text)
{
    int size = lstrlenA(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy != nullptr)
        TSU_StrCopy(copy, text, size);
    return copy;
}

// A number printed by a temporary value of its class in the given format.
template <class Value, class T>
std::string NumberText(T value, int decimals, int digits)
{
    // Returned as a std::string because the number, and with it the text it holds, ends with this
    // function.
    Value number;
    if (decimals != -1)
        number.SetFormat(0, decimals);
    else
        number.SetFormat(1, 0);
    number.SetDigits(digits);
    number.SetValue(value);
    return number.GetText() ? number.GetText() : "";
}

}  // namespace

// ---- static ----------------------------------------------------------------------------------

HENHMETAFILE TDM_Static::SetMetafile(HENHMETAFILE metafile)
{
    // STM_SETIMAGE answers with the image shown before, which lets the caller dispose of it. The
    // control needs the style matching the image kind, here SS_ENHMETAFILE.
    return (HENHMETAFILE)Send(STM_SETIMAGE, IMAGE_ENHMETAFILE, (LPARAM)metafile);
}
HENHMETAFILE TDM_Static::GetMetafile() { return (HENHMETAFILE)Send(STM_GETIMAGE, IMAGE_ENHMETAFILE); }
HBITMAP TDM_Static::SetBitmap(HBITMAP bitmap) { return (HBITMAP)Send(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap); }
HBITMAP TDM_Static::GetBitmap() { return (HBITMAP)Send(STM_GETIMAGE, IMAGE_BITMAP); }
HCURSOR TDM_Static::SetCursor(HCURSOR cursor) { return (HCURSOR)Send(STM_SETIMAGE, IMAGE_CURSOR, (LPARAM)cursor); }
HCURSOR TDM_Static::GetCursor() { return (HCURSOR)Send(STM_GETIMAGE, IMAGE_CURSOR); }

// ---- formatted static ------------------------------------------------------------------------

TDM_FormattedStatic::TDM_FormattedStatic()
{
    // Every slot needs a valid pointer from the start, since rendering passes all ten and FreeArg
    // compares them.
    for (const char*& arg : m_args)
        arg = kEmptyArg;
    SetTrackChanges(FALSE);
}

TDM_FormattedStatic::~TDM_FormattedStatic()
{
    delete[] m_template;
    for (int i = 0; i < TDM_FORMAT_ARGS; ++i)
        FreeArg(i);
}

void TDM_FormattedStatic::FreeArg(int index)
{
    // Resetting the slot afterwards makes a second call harmless and leaves a valid text if no new
    // copy follows.
    if (m_args[index] != kEmptyArg)
        delete[] m_args[index];
    m_args[index] = kEmptyArg;
}

// Renders template and arguments anew on each call; the setters end here, so the shown text
// follows them.
void TDM_FormattedStatic::UpdateControl()
{
    HWND window = GetWindow();
    // Taken once, before the rendered text is written to the window: a later reading would find
    // the arguments already filled in and no placeholders. At most 254 characters are kept.
    if (window != NULL && IsWindow(window) && m_template == nullptr) {
        m_template = new (std::nothrow) char[kTemplateSize];
        if (m_template != nullptr)
            GetWindowTextA(window, m_template, kTemplateSize);
    }
    TDM_Edit::UpdateControl();
    if (window == NULL)
        return;
    // Without a template no buffer is allocated, so a missing template and a failed allocation
    // both end in an empty display.
    std::unique_ptr<char[]> text(m_template ? new (std::nothrow) char[kRenderSize] : nullptr);
    if (text == nullptr) {
        SetDisplayText("");
        return;
    }
    // The formatter takes its arguments as pointer-sized integers; unset ones point to the shared
    // empty text.
    UINT_PTR args[TDM_FORMAT_ARGS];
    for (int i = 0; i < TDM_FORMAT_ARGS; ++i)
        args[i] = (UINT_PTR)m_args[i];
    // Cut to the buffer, however long the arguments.
    TSU_FormatArgsArray(text.get(), kRenderSize, (UINT_PTR)m_template, args);
    SetDisplayText(text.get());
}

void TDM_FormattedStatic::SetDisplayText(const char* text)
{
    // Virtual, so a derived class can put the rendered text elsewhere.
    SetText(text);
}

BOOL TDM_FormattedStatic::SetTemplate(const char* text)
{
    if (m_template == nullptr)
        return TRUE;
    delete[] m_template;
    m_template = text ? CopyText(text) : nullptr;
    // Reached for a null text as well as for a failed copy; the window then keeps what it shows.
    if (m_template == nullptr)
        return FALSE;
    UpdateControl();
    return TRUE;
}

BOOL TDM_FormattedStatic::SetArg(int index, const char* text)
{
    if (text == nullptr)
        return TRUE;
    if (index < 0 || index >= TDM_FORMAT_ARGS)
        return FALSE;
    FreeArg(index);
    char* copy = CopyText(text);
    // If the copy failed, the slot keeps the empty text and is still rendered, so the display
    // matches the slots although the result is FALSE.
    if (copy != nullptr)
        m_args[index] = copy;
    UpdateControl();
    return copy != nullptr;
}

BOOL TDM_FormattedStatic::SetArgResource(int index, HINSTANCE module, UINT id)
{
    // Starts empty, so a string that cannot be loaded gives an empty argument, not an error.
    // Longer strings are cut to 255 characters.
    char text[kResourceTextSize] = "";
    LoadStringA(module, id, text, sizeof text);
    return SetArg(index, text);
}

BOOL TDM_FormattedStatic::SetArgInt(int index, INT32 value)
{
    TDM_IntValue number;
    number.SetValue(value);
    // SetArg makes its own copy, so the text may end with the local number.
    return SetArg(index, number.GetText() ? number.GetText() : "");
}

BOOL TDM_FormattedStatic::SetArgLong(int index, INT32 value)
{
    return SetArgInt(index, value);
}

BOOL TDM_FormattedStatic::SetArgFloat(int index, float value, int decimals, int digits)
{
    return SetArg(index, NumberText<TDM_FloatValue>(value, decimals, digits).c_str());
}

BOOL TDM_FormattedStatic::SetArgDouble(int index, double value, int decimals, int digits)
{
    return SetArg(index, NumberText<TDM_DoubleValue>(value, decimals, digits).c_str());
}

void TDM_FormattedStatic::SetTextColor(COLORREF color)
{
    // The flag, not the colour, decides whether OnCtlColor steps in.
    m_colorSet = color != CLR_INVALID;
    m_color = color;
    if (GetWindow() != NULL)
        InvalidateRect(GetWindow(), NULL, TRUE);
}

COLORREF TDM_FormattedStatic::GetTextColor() const
{
    return m_colorSet ? m_color : GetSysColor(COLOR_WINDOWTEXT);
}

void TDM_FormattedStatic::SetPathText(const char* path)
{
    // Bypasses template and arguments; the next UpdateControl renders the template again.
    if (GetWindow() != NULL)
        TSU_SetWindowTextCompactPath(GetWindow(), path);
}

// Called while the control is about to be painted: the colours set in dc apply to its text, and
// the returned brush fills its ground.
HBRUSH TDM_FormattedStatic::OnCtlColor(HWND dialog, HDC dc, HWND control, int kind)
{
    if (!m_colorSet)
        return TDM_Static::OnCtlColor(dialog, dc, control, kind);
    ::SetTextColor(dc, m_color);
    // The dialog's own ground, so that only the text colour changes.
    HBRUSH brush = (HBRUSH)DefWindowProcA(GetOwnerWindow(), WM_CTLCOLORSTATIC, 0, (LPARAM)control);
    LOGBRUSH logBrush;
    // Text is drawn on a ground of its own, so it takes the brush's colour; otherwise the letters
    // could stand in a differently coloured box. The size check confirms that the brush could be
    // read.
    if (brush != NULL && GetObjectA(brush, sizeof logBrush, &logBrush) == sizeof logBrush)
        SetBkColor(dc, logBrush.lbColor);
    return brush;
}

void TDM_FormattedStatic::OnCommand(HWND, int, HWND, UINT code)
{
    // Notification codes outside this table raise no event. A static control sends these only with
    // the SS_NOTIFY style.
    static const struct {
        UINT code;
        int event;
    } kEvents[] = {
        {STN_CLICKED, TDM_EV_CLICK},
        {STN_DBLCLK, TDM_EV_DBLCLK},
        {STN_ENABLE, TDM_EV_STATIC_ENABLE},
        {STN_DISABLE, TDM_EV_STATIC_DISABLE},
    };
    for (const auto& e : kEvents) {
        if (e.code == code) {
            RaiseEvent(e.event);
            return;
        }
    }
}

// ---- combo-edit field ------------------------------------------------------------------------

void TDM_ComboEditField::ShowValue()
{
    // Calls the base version by name: this class's SetText would store the value and come back
    // here without end.
    if (m_value.GetText() != nullptr)
        TDM_Control::SetText(m_value.GetText());
}

void TDM_ComboEditField::SetText(const char* text)
{
    m_value.SetText(text);
    ShowValue();
}

const char* TDM_ComboEditField::GetText()
{
    // The window's text wins over the stored one; with no window the stored text is returned.
    UpdateValue();
    return m_value.GetText();
}

void TDM_ComboEditField::UpdateControl()
{
    TDM_ComboBox::UpdateControl();
    ShowValue();
}

void TDM_ComboEditField::UpdateValue()
{
    TDM_ComboBox::UpdateValue();
    if (GetWindow() == NULL)
        return;
    // One more for the terminating zero. If the allocation fails, the value keeps its former text.
    int size = GetWindowTextLengthA(GetWindow()) + 1;
    std::unique_ptr<char[]> text(new (std::nothrow) char[size]);
    if (text == nullptr)
        return;
    GetWindowTextA(GetWindow(), text.get(), size);
    m_value.SetText(text.get());
}

// Takes the text from the list, not the edit part, which still shows the former text while a
// CBN_SELCHANGE is handled.
void TDM_ComboEditField::SyncSelection()
{
    TDM_ComboBox::UpdateValue();
    if (GetWindow() == NULL)
        return;
    std::string line;
    if (m_selection >= 0) {
        LRESULT length = Send(CB_GETLBTEXTLEN, m_selection);
        // CB_ERR is negative, so it fails this test along with empty lines, and the value becomes
        // empty.
        if (length > 0) {
            // The length excludes the terminating zero that CB_GETLBTEXT writes: for "abc" the
            // string grows to 4 and is cut back to 3 below.
            line.resize(length + 1);
            if (Send(CB_GETLBTEXT, m_selection, (LPARAM)&line[0]) == CB_ERR)
                line[0] = '\0';
            line.resize(strlen(line.c_str()));
        }
    }
    m_value.SetText(line.c_str());
}

void TDM_ComboEditField::SaveBaseline()
{
    // A value without text leaves the earlier baseline in place.
    if (m_value.GetText() != nullptr)
        m_baselineValue.SetText(m_value.GetText());
}

BOOL TDM_ComboEditField::IsChanged()
{
    const char* text = m_value.GetText();
    if (!GetTrackChanges() || text == nullptr)
        return FALSE;
    const char* baseline = m_baselineValue.GetText();
    // With no baseline saved, any non-empty text counts as a change.
    if (baseline == nullptr)
        return text[0] != '\0';
    return strcmp(text, baseline) != 0;
}

BOOL TDM_ComboEditField::Validate(BOOL quiet, TDM_Control**)
{
    // Validates what the window shows now, not the value last read.
    UpdateValue();
    return TDM_ValidateField(this, m_value, quiet);
}

BOOL TDM_ComboEditField::OnControlEvent(TDM_Control* source, int id, int event, LPARAM data)
{
    // Typing asks for a delayed apply.
    if (source == this && event == TDM_EV_COMBO_EDITCHANGE)
        TDM_RequestApply(this, WM_TDM_APPLYLATER, event);
    if (source == this && event == TDM_EV_KILLFOCUS && GetWindow() != NULL) {
        UpdateValue();
        char shown[kMostShownText + 1];
        GetWindowTextA(GetWindow(), shown, sizeof shown);
        // Rewrites the edit part only if the value's text differs from what was typed. A text over
        // 254 characters never equals the cut copy and is written again.
        if (m_value.GetText() != nullptr && strcmp(m_value.GetText(), shown) != 0)
            ShowValue();
    }
    return TDM_Control::OnControlEvent(source, id, event, data);
}

BOOL TDM_ComboEditField::IsCharAllowed(HWND, UINT c)
{
    // Control characters pass unchecked, since Backspace and Ctrl+C also arrive as characters and
    // must keep working.
    if (!TSU_IsPrint((char)c) || m_value.IsCharAcceptable((char)c))
        return TRUE;
    MessageBeep(MB_OK);
    return FALSE;
}
