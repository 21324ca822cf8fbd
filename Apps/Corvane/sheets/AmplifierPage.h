#pragma once
// The common base of the pages in the main window's sheets (the mode pages and the scaled-output
// pages): each hears the controller's change hints, reports failed driver calls through the
// controller's error box, shows its own text when an automatic function could not be done, names
// its controls' shortcut keys in their tool tips, and turns the Dialbank's knobs and buttons into
// glider steps and key presses on its own controls.
#include <windows.h>

#include "controller/DepServer.h"
#include "Framework.h"

class CCorvaneApp;
class CGlider;
class CQM417Controller;

class CAmplifierPage : public CPropertyPage, public CDepClient
{
public:
    // A row of a page's lookup tables: a Dialbank variable or function, or a control id, and what
    // it stands for.
    template <class T>
    struct Target
    {
        int key;
        T value;
    };
    template <class T, size_t N>
    static T LookUp(const Target<T> (&table)[N], int nKey, T none)
    {
        for (const Target<T>& row : table) {
            if (row.key == nKey)
                return row.value;
        }
        return none;
    }

    ~CAmplifierPage() override;

    // The Dialbank assignment page whose knobs and buttons reach this page: 0 current clamp,
    // 1 voltage clamp.
    virtual int GetDialbankPage() const = 0;
    // A knob turned (0-7, by the accumulated delta) and a button pressed (1) or released (0) on
    // the Dialbank. The registered knob and button messages sent to the page run these; both
    // are consumed (1) whatever the knob or button is assigned to.
    LRESULT OnDialbankKnob(WPARAM wParam, LPARAM lParam);
    LRESULT OnDialbankButton(WPARAM wParam, LPARAM lParam);

    // The text of the last tool-tip request.
    const char* GetToolTipText() const { return m_szToolTip; }

protected:
    CAmplifierPage(CCorvaneApp* pApp, UINT uTemplateId, UINT uCaptionId);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnToolTipText(UINT nId, NMHDR* pHeader, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The page's Dialbank targets: the glider of a knob variable, the control of a button
    // function; NULL or 0 for none.
    virtual CGlider* GetKnobGlider(int nVariable) = 0;
    virtual int GetButtonControl(int nFunction) const = 0;
    // The tip and shortcut string ids of a control; FALSE for a control without a tip.
    virtual BOOL GetToolTipIds(int nControl, UINT* puTip, UINT* puShortcut);

    // A failed controller call is shown, and the call's result passed on.
    BOOL Report(BOOL bResult);
    // The result of an automatic function. When the amplifier could not do it (9021) the page
    // shows its own text as a warning instead of the driver's, and clears the error, so that a
    // later, unrelated error box does not show it again.
    BOOL RunAutomatic(BOOL bResult, UINT uFailureText);

    CCorvaneApp* m_pApp;
    CQM417Controller* m_pController;

private:
    char m_szToolTip[512] = "";
};
