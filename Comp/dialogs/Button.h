#pragma once
// Buttons of a library dialog: push buttons and buttons with a check state, three-state check
// boxes, and radio groups (a set of radio buttons whose value is the index of the checked one).
#include "Control.h"

class TDM_Dialog;

class TDM_Button : public TDM_Control {
public:
    TDM_Button() = default;
    explicit TDM_Button(int state) : m_checkState(state), m_baseline(state) {}

    void UpdateControl() override;
    void UpdateValue() override;
    void SaveBaseline() override { m_baseline = m_checkState; }
    BOOL IsChanged() override;
    void OnCommand(HWND dialog, int itemId, HWND control, UINT code) override;
    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;

    void SetCheckState(int state);
    int GetCheckState();
    void SetCheck(int state) { SetCheckState(state); }
    int GetCheck() { return GetCheckState(); }
    UINT GetState() const;
    void SetStyle(DWORD style, BOOL redraw);
    void SetHighlight(BOOL on);
    HANDLE SetIcon(HICON icon) { return SetImage(IMAGE_ICON, icon); }
    HICON GetIcon() const { return (HICON)GetImage(IMAGE_ICON); }
    HANDLE SetBitmap(HBITMAP bitmap) { return SetImage(IMAGE_BITMAP, bitmap); }
    HBITMAP GetBitmap() const { return (HBITMAP)GetImage(IMAGE_BITMAP); }
    HANDLE SetCursorImage(HCURSOR cursor) { return SetImage(IMAGE_CURSOR, cursor); }
    HCURSOR GetCursorImage() const { return (HCURSOR)GetImage(IMAGE_CURSOR); }

private:
    HANDLE SetImage(UINT type, HANDLE image);
    HANDLE GetImage(UINT type) const;
    int m_checkState = BST_UNCHECKED;
    int m_baseline = BST_UNCHECKED;
};

class TDM_CheckBox : public TDM_Button {
public:
    using TDM_Button::TDM_Button;
    void UpdateControl() override { TDM_Button::UpdateControl(); }
    // 0, 1 or 2 (unchecked, checked, indeterminate); other values change nothing.
    void SetTriState(int state);
    int GetTriState();
};

// Raises the button events 600..605 for the button notifications; FALSE for other codes.
BOOL TDM_ButtonCodeToEvent(UINT code, int* event);

// A set of radio buttons held as one control without a window of its own (item ID -3).
class TDM_RadioGroup : public TDM_Control {
public:
    static const int kMaxValues = 32;

    TDM_RadioGroup();
    ~TDM_RadioGroup() override;

    void UpdateControl() override;
    void UpdateValue() override;
    void SaveBaseline() override { m_baseline = m_selection; }
    BOOL IsChanged() override;
    BOOL HasWindow(HWND window) override;
    void OnCommand(HWND dialog, int itemId, HWND control, UINT code) override;
    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override;
    void Show(int showCommand) override { ShowButton(-1, showCommand); }
    void Enable(BOOL enable) override { EnableButton(-1, enable); }

    // FALSE for last < first.
    BOOL SetRange(int firstId, int lastId);
    BOOL SetList(int count, const int* ids);
    BOOL AttachRange(TDM_Dialog* dialog, int firstId, int lastId);
    // At most kMaxValues values are copied.
    BOOL AttachRange(TDM_Dialog* dialog, int firstId, int lastId, int valueCount, const int* values);
    BOOL AttachList(TDM_Dialog* dialog, int count, const int* ids);
    BOOL AttachList(TDM_Dialog* dialog, int count, const int* ids, int valueCount, const int* values);

    void SetSelection(int index);
    int GetSelection();
    // Positions 0..31; others are refused (0).
    BOOL SetUserValue(int position, int value);
    int GetUserValue(int position) const;
    int GetSelectedUserValue();
    BOOL SelectByUserValue(int value);

    void EnableButton(int index, BOOL enable);
    void ShowButton(int index, int showCommand);
    BOOL SetButtonText(int index, const char* text);
    BOOL GetButtonText(int index, char* buffer, int size);
    int GetButtonCount() const { return m_count; }

private:
    struct Entry {
        int itemId;
        HWND window;
    };
    HWND DialogWindow() const;
    void CopyValues(int valueCount, const int* values);
    template <class Fn>
    void ForButtons(int index, Fn fn);

    TDM_Dialog* m_dialog = NULL;
    int m_count = 0;
    Entry* m_entries = NULL;
    BOOL m_windowsResolved = FALSE;
    int m_baseline = -1;
    int m_selection = 0;
    int m_userValues[kMaxValues] = {};
};
