#pragma once
// The label ("I", "V", "R") or the unit ("mV", "MΩ") beside a meter.
#include <windows.h>

#include "controller/ValueText.h"
#include "Framework.h"

class CMeterUnitsWnd : public CWnd
{
public:
    static const char* const kClassName;  // "MeterUnitsCtrl"

    CMeterUnitsWnd();

    // Which parts the window shows; makes its fonts.
    void Init(BOOL bShowLabel, BOOL bShowUnits);
    void SetLabel(const char* pszLabel);
    void SetUnits(const SIPrefix& prefix, int nUnits, BOOL bOverload);

    const CString& GetLabel() const { return m_label; }
    const SIPrefix& GetPrefix() const { return m_prefix; }
    int GetUnits() const { return m_nUnits; }
    int GetPaintCount() const { return m_nPaints; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CFont m_labelFont;
    CFont m_symbolFont;
    CString m_label;
    SIPrefix m_prefix = SI_NONE;
    int m_nUnits = UNITS_NONE;
    BOOL m_bOverload = FALSE;  // kept; the drawing does not change with it
    BOOL m_bShowLabel = FALSE;
    BOOL m_bShowUnits = FALSE;
    UINT m_uTextFormat = 0;
    int m_nPaints = 0;
};
