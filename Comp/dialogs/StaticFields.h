#pragma once
// Fields beside the number fields: a static control (text, icon or picture); a static that shows
// a text built from a template with the arguments %0..%9, optionally in its own colour; and an
// editable combo box bound to a text value that validates what is typed or picked.
#include "Edit.h"
#include "ListControls.h"
#include "Value.h"

class TDM_Static : public TDM_Edit {
public:
    HENHMETAFILE SetMetafile(HENHMETAFILE metafile);
    HENHMETAFILE GetMetafile();
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap();
    HCURSOR SetCursor(HCURSOR cursor);
    HCURSOR GetCursor();
};

const int TDM_FORMAT_ARGS = 10;

// The template is the control's text in the dialog template, taken at the first update with a
// window; set arguments re-render at once when a window is bound.
class TDM_FormattedStatic : public TDM_Static {
public:
    TDM_FormattedStatic();
    ~TDM_FormattedStatic() override;

    void UpdateControl() override;
    void OnCommand(HWND dialog, int id, HWND control, UINT code) override;
    HBRUSH OnCtlColor(HWND dialog, HDC dc, HWND control, int kind) override;
    virtual void SetDisplayText(const char* text);

    // Takes effect only once the template has been taken from the window: before, TRUE and
    // nothing changes.
    BOOL SetTemplate(const char* text);
    // FALSE for an index outside 0..9; a NULL text changes nothing.
    BOOL SetArg(int index, const char* text);
    BOOL SetArgResource(int index, HINSTANCE module, UINT id);
    BOOL SetArgInt(int index, INT32 value);
    BOOL SetArgLong(int index, INT32 value);
    // decimals -1: significant digits; else fixed decimals.
    BOOL SetArgFloat(int index, float value, int decimals, int digits);
    BOOL SetArgDouble(int index, double value, int decimals, int digits);
    // CLR_INVALID returns to the default colours.
    void SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    // The path, compacted with "\..." to the control's width; the template is not involved.
    void SetPathText(const char* path);

private:
    void FreeArg(int index);

    char* m_template = nullptr;
    const char* m_args[TDM_FORMAT_ARGS];   // the shared empty text, or an owned copy
    BOOL m_colorSet = FALSE;
    COLORREF m_color = CLR_INVALID;
};

// Letters, numbers and path forms of a text typed or picked in an editable combo box.
class TDM_ComboEditField : public TDM_ComboBox {
public:
    void SetRequired() { m_value.SetRequired(); }
    BOOL SetAllowedCharacters(const char* text) { return m_value.SetAllowedCharacters(text); }
    void SetPrintable() { m_value.SetPrintable(); }
    void SetNumber() { m_value.SetNumber(); }
    void SetLetters() { m_value.SetLetters(); }
    void SetFileName() { m_value.SetFileName(); }
    void SetDirectory() { m_value.SetDirectory(); }
    void SetFilePath() { m_value.SetFilePath(); }

    // The value's text, shown in the edit part.
    void SetText(const char* text) override;
    using TDM_ComboBox::GetText;
    // Reads the window first; owned by the field.
    const char* GetText();

    void UpdateControl() override;
    void UpdateValue() override;
    // A picked line's text becomes the value.
    void SyncSelection() override;
    void SaveBaseline() override;
    // Case-sensitive comparison with the baseline text.
    BOOL IsChanged() override;
    BOOL Validate(BOOL quiet, TDM_Control** failing) override;
    BOOL OnControlEvent(TDM_Control* source, int id, int event, LPARAM data) override;
    BOOL IsCharAllowed(HWND window, UINT c) override;

private:
    void ShowValue();

    TDM_TextValue m_value;
    TDM_TextValue m_baselineValue;
};
