#pragma once
// Small controls of the pages: a check box that hands its keys to a glider, the button that
// holds the electrode clearing current on while it is held, and the logarithmic volume slider.
#include <windows.h>

#include "Framework.h"

class CQM417Controller;

// The check box beside a glider: the arrow, Page, Home and End keys and the wheel go to the
// glider, which takes the focus; the space bar stays with the check box.
class CCheckBoxGliderPair : public CButton
{
public:
    void SetPartner(HWND hGlider) { m_hPartner = hGlider; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HWND m_hPartner = NULL;
};

// "Clear +" (direction 1) or "Clear -" (direction 2): clearing current while the button is held
// down by the mouse or the space bar. Losing the mouse or the focus ends it.
class CClearButton : public CButton
{
public:
    CClearButton(CQM417Controller* pController, UINT uDirection, UINT uChannel, UINT uMode);

    BOOL IsClearing() const { return m_bClearing; }

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnCaptureChanged(CWnd* pOther);
    afx_msg void OnKillFocus(CWnd* pOther);
    afx_msg LRESULT OnCancelMode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL Start();
    // Ends clearing: the button is let go before the amplifier is told, so that an error box
    // never finds it pushed and holding the mouse. FALSE when the amplifier refused.
    BOOL Stop();

    CQM417Controller* m_pController;
    UINT m_uDirection;
    UINT m_uChannel;
    UINT m_uMode;
    BOOL m_bClearing = FALSE;
};

// The audio volume: positions below L are raw values, above it 0.5 dB per position up to P,
// which gives the largest raw value N. Without room for a logarithmic part (P <= L) the slider
// is linear over 0..N.
class CVolumeSliderCtrl : public CSliderCtrl
{
public:
    explicit CVolumeSliderCtrl(int nMax);

    void Setup();
    void SetVolume(int nValue);
    int GetVolume() const;

    int GetLogStart() const { return m_nLogStart; }
    int GetMaxPosition() const { return m_nMaxPos; }
    int PositionToValue(int nPos) const;
    int ValueToPosition(int nValue) const;

private:
    int m_nMax;       // N
    int m_nMaxPos;    // P
    int m_nLogStart;  // L
    bool m_bLinear;
};
