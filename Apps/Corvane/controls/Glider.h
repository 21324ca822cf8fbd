#pragma once
// The glider: the program's numeric input control. It shows one value as number, SI prefix and
// unit, and changes it in whole steps of an integer position: by dragging with a hidden cursor,
// by keys and wheel, from a popup menu, or by typing into an in-place edit box. The base maps
// positions to values one to one; the parameter gliders map them and bind the value to the
// amplifier through WriteValue and ReadValue.
#include <windows.h>

#include <memory>

#include "controller/ValueText.h"
#include "Framework.h"

#pragma pack(push, 4)

// Filled by a glider's owner and copied whole into the glider by Init.
struct GliderFormat
{
    int nPixelsPerStep;  // vertical drag travel of one step
    double dFineStep;    // positions per step: no modifier, Shift, Ctrl (may be fractions)
    double dMediumStep;
    double dCoarseStep;
    int nSigDigits;      // the FormatNumber arguments
    UINT uMaxDecimals;
    int nWidth;
    BOOL bFixedDecimals;
    BOOL bZeroPad;
    BOOL bKeepZeros;
    int nUnits;          // GliderUnits
    BOOL bFixedPrefix;   // show every value with fixedPrefix
    SIPrefix fixedPrefix;
    BOOL bReciprocal;    // the value is the reciprocal of the mapped position value
    BOOL bInverted;      // keys, wheel and drag run the other way; the base mapping negates
    BOOL bEditable;      // an in-place edit box (typing, double click)
    BOOL bValueMenu;     // right and double click show every value; else the sensitivity menu
    int nMenuColumn;     // items per column of the value menu, -1 for one column
};

#pragma pack(pop)

class CGliderEdit;

class CGlider : public CWnd
{
public:
    static const char* const kClassName;  // "GliderCtrl"
    static const UINT_PTR kDragTimer = 1967;
    static const UINT kDragTimerMs = 150;

    CGlider();
    ~CGlider() override;

    // Registers the window class unless it exists; FALSE (traced) when it cannot be.
    static BOOL RegisterWindowClass();

    void Init(double dLo, double dHi, int nMinPos, int nMaxPos, const GliderFormat* pFormat,
              HCURSOR hDragCursor);

    virtual void Refresh();
    // Clamps to the range, stores, redraws; with notify (once set up) writes, changed or not.
    virtual void SetPos(int nPos, BOOL bNotify);
    // The text of the value at a position: "NA" before Init, unchanged outside the range.
    virtual void FormatValue(int nPos, CString& text, BOOL bWithUnits);
    virtual double PosToValue(int nPos);
    virtual int ValueToPos(double dValue);
    virtual void UpdateDisplayFormat();
    virtual void WriteValue() {}
    virtual void ReadValue();
    virtual BOOL BuildValueMenu();
    virtual BOOL BuildSensitivityMenu();
    virtual double GetScale() { return m_format.dFineStep; }
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnPaint();

    BOOL IsSetUp() const { return m_bSetUp; }
    int GetPos() const { return m_nPos; }
    int GetMinPos() const { return m_nMinPos; }
    int GetMaxPos() const { return m_nMaxPos; }
    void SetMaxPos(int nPos) { m_nMaxPos = nPos; }
    double GetLoValue() const { return m_dLoValue; }
    void SetLoValue(double dValue) { m_dLoValue = dValue; }
    double GetHiValue() const { return m_dHiValue; }
    void SetHiValue(double dValue) { m_dHiValue = dValue; }
    int GetSensitivity() const { return m_nSensitivity; }
    void SetSensitivity(int nSensitivity) { m_nSensitivity = nSensitivity; }
    int GetSensitivityFactor() const;
    int GetPixelsPerStep() const { return m_format.nPixelsPerStep; }
    BOOL IsInverted() const { return m_format.bInverted; }
    BOOL IsDragging() const { return m_bDragging; }
    const GliderFormat& GetFormat() const { return m_format; }
    const SIPrefix& GetDisplayPrefix() const { return m_displayPrefix; }
    // The popup menu last built (owned by the glider), NULL before the first.
    HMENU GetMenu() const { return m_hMenu; }

    double GetValue();
    void SetValue(double dValue, BOOL bNotify);
    double GetDisplayValue();
    // steps x sensitivity factor x the step size (Ctrl: coarse, Shift: medium), rounded.
    void Step(int nSteps, BOOL bMedium, BOOL bCoarse);
    void BeginEdit(char cFirst);
    void EndEdit(BOOL bFocusGlider, BOOL bCancel);
    // Ends a drag in progress and gives up the mouse.
    void StopDragging();
    // Builds the menu for the format and tracks it at a client point.
    void ShowPopupMenu(CPoint point);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nId);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOther);
    afx_msg void OnKillFocus(CWnd* pOther);
    afx_msg void OnCaptureChanged(CWnd* pOther);
    afx_msg LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCancelMode(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSwallow(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void Redraw();

private:
    enum class MenuKind
    {
        None,
        Values,
        Sensitivity
    };

    void BeginDrag(CPoint point);
    void EndDrag();
    SIPrefix PrefixNearZero();
    BOOL IsMenuCommand(int nId) const;
    void ResetMenu();

    GliderFormat m_format;
    int m_nMinPos = 0;
    int m_nMaxPos = 0;
    int m_nPos = 0;
    double m_dLoValue = 0.0;
    double m_dHiValue = 0.0;
    int m_nSensitivity = 0;
    SIPrefix m_displayPrefix = SI_PICO;
    CFont m_valueFont;
    CFont m_symbolFont;
    HCURSOR m_hDragCursor = NULL;
    bool m_bDragging = false;
    CPoint m_lastPoint;
    CPoint m_dragOrigin;
    int m_nAccumulator = 0;
    std::unique_ptr<CGliderEdit> m_pEdit;
    bool m_bEditing = false;
    HMENU m_hMenu = NULL;
    MenuKind m_menuKind = MenuKind::None;
    bool m_bSetUp = false;
};

// The in-place edit box of an editable glider: Enter commits, Escape cancels, and losing the
// focus commits.
class CGliderEdit : public CEdit
{
public:
    explicit CGliderEdit(CGlider* pGlider) : m_pGlider(pGlider) {}

protected:
    afx_msg void OnKillFocus(CWnd* pOther);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CGlider* m_pGlider;
    BOOL m_bClosing = FALSE;
};
