#pragma once
// Context menus built from string-table texts and shown at a point of their owner window.
#include <windows.h>

class CPopupMenu {
public:
    CPopupMenu(HWND owner, HINSTANCE module);
    virtual ~CPopupMenu();
    CPopupMenu(const CPopupMenu&) = delete;
    CPopupMenu& operator=(const CPopupMenu&) = delete;

    BOOL IsValid() const;

    BOOL Append(UINT flags, UINT_PTR id, const char* text);
    // The text is the module's string `stringId` (up to 127 characters; empty when missing).
    BOOL AppendString(UINT flags, UINT_PTR id, UINT stringId);
    BOOL AppendBitmap(UINT flags, UINT_PTR id, HBITMAP bitmap);
    BOOL AppendSeparator();
    BOOL AppendPopup(HMENU submenu, UINT stringId);
    BOOL AppendPopupText(HMENU submenu, const char* text);
    BOOL InsertItem(UINT item, BOOL byPosition, const MENUITEMINFOA* info);
    int GetItemCount() const;
    HMENU GetHandle() const { return m_menu; }

    // FALSE when the item does not exist.
    BOOL CheckItem(UINT checkFlags, UINT id);
    BOOL CheckRadioItem(UINT flags, UINT firstId, UINT lastId, UINT checkedId);
    BOOL SetDefaultItem(UINT id);

    // (x, y) in the owner's client coordinates; the result of TrackPopupMenu.
    BOOL Track(int x, int y, UINT flags);
    // The chosen command id (0 when dismissed); the owner gets no WM_COMMAND.
    UINT TrackReturnCommand(int x, int y, UINT flags);

protected:
    HINSTANCE m_module;
    HMENU m_menu;
    HWND m_owner;
};

// A popup menu whose commands, help requests and owner-draw messages reach this object through
// a hidden child window of the parent (class "TesselCPopupMenuEx", registered for the module
// while the object lives, so only one exists at a time: a second one is not valid).
class CPopupMenuEx : public CPopupMenu {
public:
    CPopupMenuEx(HWND parent, HINSTANCE module);
    ~CPopupMenuEx() override;

protected:
    // Sent on to the parent as WM_COMMAND.
    virtual void OnCommand(WORD id, LPARAM lParam, WORD notifyCode);
    // Sent on to the parent as WM_HELP with wParam 0.
    virtual void OnHelp(LPARAM lParam);
    virtual void OnMeasureItem(MEASUREITEMSTRUCT* item);
    virtual void OnDrawItem(const DRAWITEMSTRUCT* item);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL m_registered;
};

// Owner-drawn items showing an icon of the module at their right edge; a checked item shows a
// dot left of the icon.
class CIconPopupMenu : public CPopupMenuEx {
public:
    CIconPopupMenu(HWND parent, HINSTANCE module);

    void SetIconSize(int size) { m_iconSize = size; }
    BOOL AppendIcon(UINT flags, UINT_PTR id, UINT iconId);

protected:
    void OnMeasureItem(MEASUREITEMSTRUCT* item) override;
    void OnDrawItem(const DRAWITEMSTRUCT* item) override;

private:
    int m_iconSize;
};
