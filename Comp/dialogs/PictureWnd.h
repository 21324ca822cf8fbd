#pragma once
// A control with a window of the library's own class "TESS_TDM_PictureWndCl32", for controls
// that paint themselves. Bound to a placeholder control of a dialog template, it puts its own
// window in the placeholder's place (ID, text, font, rectangle, z-order) at the first showing.
#include "Control.h"

class TDM_PictureWnd : public TDM_Control {
public:
    TDM_PictureWnd() = default;
    ~TDM_PictureWnd() override;

    void UpdateControl() override;

    virtual BOOL RegisterWndClass(HINSTANCE module);
    virtual BOOL ReleaseWndClass(HINSTANCE module);
    virtual const char* GetWndClassName() const;
    virtual BOOL CreateWnd(const char* text, DWORD style, const RECT& rect, HWND parent, int itemId,
                           HINSTANCE module, DWORD exStyle);
    virtual LRESULT OnNcCreate(HWND window, CREATESTRUCTA* create);
    virtual BOOL OnCreate(CREATESTRUCTA* create);
    virtual void OnSize(UINT type, int width, int height);
    virtual LRESULT OnSetText(const char* text);
    virtual void OnSetFont(HFONT font, BOOL redraw);
    virtual HFONT GetDrawFont() const;
    virtual void OnPaint();
    virtual void Draw(HDC dc);
    virtual void OnDestroy();
    virtual LRESULT DefProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL ReplaceControl(HWND parent);

protected:
    const RECT& ClientRect() const { return m_clientRect; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void RefreshClientRect();

    RECT m_clientRect = {};
    HFONT m_font = NULL;
    BOOL m_replaced = FALSE;
    HWND m_createdWindow = NULL;
};
