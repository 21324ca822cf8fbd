#pragma once
// The main window: the toolbar of program-wide commands, each channel's headstage group with its
// meters and mode buttons, and below them the mode sheet and the scaled-output sheet. It keeps
// its size in one of three states (full, compact, custom with scroll bars) and its placement per
// amplifier, and hears the controller's change hints.
//
// Its members are defined in several files, each named for what it holds:
//   CorvaneDlg.cpp         construction, data exchange, initialisation, rebuild, title, colours
//   CorvaneDlgSize.cpp     size states, sizing, scrolling, layout save and restore
//   CorvaneDlgCommands.cpp the toolbar commands, the manual and dropped files
//   CorvaneDlgToolTips.cpp tool-tip texts
//   CorvaneDlgModes.cpp    mode buttons, External Mode, Total Resistance, change hints
//   CorvaneDlgPoll.cpp     what the poll cycle (PollCycle.h) asks of the window, and the scope
//                          program: its command, the mode buttons' part, its closing notice
//   CorvaneDlgRouting.cpp  messages from other programs and the Dialbank: telegraph requests,
//                          knob turns, panel buttons, the panel's loss
#include <windows.h>

#include <memory>

#include "controller/DepServer.h"
#include "controller/PollCycle.h"
#include "controls/MeterUnitsWnd.h"
#include "controls/MeterWnd.h"
#include "controls/NumberWnd.h"
#include "Framework.h"
#include "TscApi.h"

// The grey frame of a headstage group: its inside has the button face.
class CGroupFrame : public CStatic
{
protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};

class CCorvaneApp;
class CQM417Controller;
class CModeSheet;
class CScldOutputSheet;
class COptionsSheet;
class CSelectDeviceSheet;

class CCorvaneDlg : public CDialog, public CDepClient, public CPollView
{
public:
    CCorvaneDlg(CCorvaneApp* pApp, CWnd* pParent = NULL);
    ~CCorvaneDlg() override;

    // A caption given on the command line; empty gives the automatic caption.
    void SetTitle(const char* pszTitle) { m_title = pszTitle ? pszTitle : ""; }

    // Re-creates everything that depends on the amplifier's state. Refused (FALSE) while a
    // rebuild is already running further up the stack.
    BOOL RebuildWindow(BOOL bReconnectTelegraph, BOOL bRestoreLayout);
    BOOL SaveLayout();
    BOOL RestoreLayout();

    // The active page of each sheet once the window is initialised, else NULL.
    CWnd* GetActiveModePage() const;
    CWnd* GetActiveScaledOutputPage() const;
    BOOL IsOptionsSheetOpen() const;
    BOOL IsOtherDialogOpen() const { return FALSE; }
    BOOL IsInitialised() const { return m_bInitialised; }

    CModeSheet* GetModeSheet() const { return m_pModeSheet.get(); }
    CScldOutputSheet* GetScaledOutputSheet() const { return m_pScaledOutputSheet.get(); }

    void OnUpdate(int nHint, int nChannel, int nMode) override;

    // Size states.
    enum { SIZE_FULL = 0, SIZE_COMPACT = 1, SIZE_CUSTOM = 2 };
    int GetSizeState() const { return m_nSizeState; }

    void UpdateDialbankButton();
    void UpdateQuickSelectButtons();

    // The toolbar buttons and Rt check boxes in m_buttons.
    enum
    {
        BUTTON_RT_1 = 14,
        BUTTON_RT_2 = 15,
        BUTTON_COUNT = 16
    };

    // The mode buttons' command, also run by the poll cycle when the amplifier switched by
    // itself: sets the mode, selects its page and updates what the other channel allows.
    void RunModeButton(UINT nId);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Enter and Escape end nothing here: only closing the window ends the program.
    void OnOK() override {}
    void OnCancel() override {}

    // Window and headstage groups.
    void CreateWarningFont();
    void SetButtonIcon(int nButton, UINT nIcon);
    void EnableItem(int nId, BOOL bEnable);
    void ShowItem(int nId, BOOL bShow);
    void PlaceSheets();
    void UpdateRoDisplay(int nChannel);
    void UpdateTitle();
    void SetAlwaysOnTop(BOOL bOn);

    // Size states and scrolling.
    void SetFullSize();
    void SetCompactSize();
    void SetCustomSize();
    void ApplySizeState();
    BOOL HasCustomSize() const;
    BOOL UpdateScrollBars(BOOL bResetPos);
    void ScrollToOrigin();
    void ScrollToSavedPosition();
    // What the bar can scroll: the part of the layout the client area cannot show.
    int ScrollRange(int nBar) const;
    // The restored layout within what the window can show: no larger than the full layout, and
    // scroll positions within their ranges.
    void ClampRestoredLayout();
    void OnWindowShown();
    void SetResizeIcon();
    void ResizeKeepingTopLeft(int nWidth, int nHeight);
    void Scroll(int nBar, UINT nCode, UINT nThumb);
    // Bottom of line 1199 in screen coordinates: the compact window's bottom edge.
    int CompactBottom() const;
    BOOL ShowsScrollBar() const;

    // Channel mode controls.
    void UpdateModeAvailability(int nChannel, int nMode, BOOL bPresent);
    void UpdateModeRadios();
    void UpdateHeadstageGroups();
    void UpdateExternalModeCaption(int nChannel);
    // The scope monitor program (the electrode voltage unless the scaled output), and its close.
    void LaunchScopeMonitor(BOOL bScaledOutput = FALSE);
    void CloseScopeMonitor();

    // The manual beside the program; FALSE when it could not be opened.
    BOOL OpenManual(const char* pszRelativePath);
    void OpenManualFromStrings();
    // Message routing: the Dialbank's notices, and what a panel button does.
    void OnDialbankDisconnect(WPARAM wParam);
    LRESULT OnDialbankKnob(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnDialbankButton(UINT message, WPARAM wParam, LPARAM lParam);
    void RunPanelButton(UINT message, int nButton, int nFunction, BOOL bPressed);
    // The message to the active mode page, then to the active scaled-output page.
    void ForwardToPages(UINT message, WPARAM wParam, LPARAM lParam);
    void SelectChannelPage(int nChannel);
    // The entry of the key in this thread's keyboard state (0x80 down, 0 up).
    static void SetModifierKey(int nVirtualKey, BYTE state);
    // The key message to the focused window when it is enabled and visible.
    static void SendKeyToFocus(UINT message, int nVirtualKey, int nRepeat, int nScan);

    // Toolbar and mode commands run only while the window takes input: never from inside a
    // dialog it opened, whoever sent them.
    BOOL AcceptsCommands() const;
    // AcceptsCommands, and the keyboard focus to the command's button.
    BOOL BeginCommand(int nButton);
    void LoadConfigurationFile(const char* pszPath);
    static int CountDropNames(HDROP hDrop);
    // The string-table ids of a control's tip and shortcut (0: none).
    void GetToolTip(int nId, UINT* pnText, UINT* pnShortcut);

    // What the poll cycle asks of the window.
    HWND GetPollWindow() override { return m_hWnd; }
    void EnableModeButtons(int nChannel, BOOL bEnable) override;
    int GetSelectedModeButton(int nChannel) override;
    void SelectModeButton(int nId) override;
    BOOL CheckCustomHeadstage(int nChannel) override;
    void RebuildForHeadstages() override;
    void ShowNoHeadstage(BOOL bShow) override;
    void ShowMeters() override;

    afx_msg void OnResizeWindow();
    afx_msg void OnAlwaysOnTop();
    afx_msg void OnLoadConfig();
    afx_msg void OnSaveConfig();
    afx_msg void OnResetDefaults();
    afx_msg void OnSelectDevice();
    afx_msg void OnConfigDialbank();
    afx_msg void OnAudioOptions();
    afx_msg void OnOptions();
    afx_msg void OnMonitorScope();
    afx_msg void OnQuickSelect(UINT nId);
    afx_msg void OnHelpManual();
    afx_msg void OnExternalMode(UINT nId);
    afx_msg void OnModeRadio(UINT nId);
    afx_msg void OnTotalResistance(UINT nId);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSizing(UINT nEdge, LPRECT pRect);
    afx_msg void OnHScroll(UINT nCode, UINT nPos, CWnd* pBar);
    afx_msg void OnVScroll(UINT nCode, UINT nPos, CWnd* pBar);
    afx_msg void OnTimer(UINT_PTR nId);
    afx_msg LRESULT OnScopeClosed(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDropFiles(HDROP hDrop);
    afx_msg BOOL OnToolTipText(UINT nId, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    HICON m_hIcon;
    CCorvaneApp* m_pApp;
    CQM417Controller* m_pController;
    std::unique_ptr<CSelectDeviceSheet> m_pSelectDeviceSheet;
    std::unique_ptr<CModeSheet> m_pModeSheet;
    std::unique_ptr<CScldOutputSheet> m_pScaledOutputSheet;
    std::unique_ptr<COptionsSheet> m_pOptionsSheet;

    CRfWnd m_ro[2];
    // Label and units of meters 0-3: 1135, 1131, 1142, 1141, 1162, 1161, 1172, 1171.
    CMeterUnitsWnd m_meterUnits[8];
    CMeterWnd m_meter0, m_meter1, m_meter2, m_meter3;
    CMeterWnd* m_meters[4];

    // What the other channel's mode allows.
    BOOL m_bExternalMode1Allowed = TRUE;
    BOOL m_bExternalMode2Allowed = TRUE;
    BOOL m_bIClamp1Allowed = TRUE;
    BOOL m_bDCCAllowed = TRUE;
    BOOL m_bDSEVCAllowed = TRUE;
    BOOL m_bHVICAllowed = TRUE;
    BOOL m_bTEVCAllowed = TRUE;
    // The mode buttons that the poll enables, found once.
    HWND m_hModeButtons[2][4] = {};

    CPollCycle m_poll;

    CStatic m_noHeadstage;
    int m_nClientHeight = 0;
    int m_nClientWidth = 0;
    int m_nHScrollPos = 0;
    int m_nVScrollPos = 0;
    // A hidden window's content does not move: the saved position waits until it shows.
    BOOL m_bScrollWhenShown = FALSE;
    RECT m_fullRect = {};
    RECT m_customRect = {};
    int m_nSizeState = SIZE_FULL;
    CString m_title;
    BOOL m_bInitialised = FALSE;
    CFont m_warningFont;
    // 132-140, 145, 141, 142, 143, 144, then the Rt check boxes 1132 and 1163.
    CButton m_buttons[BUTTON_COUNT];
    CGroupFrame m_groupFrames[2];
    CButton m_externalModeBoxes[2];
    BOOL m_bExternalMode1 = FALSE;
    BOOL m_bExternalMode2 = FALSE;
    char m_toolTipText[512] = {};

    // The function each panel button was pressed with, 0 when it is up (or its press was
    // ignored).
    int m_heldPanelButtons[8] = {};

    // Depth of RebuildWindow calls now on the stack.
    int m_nRebuilding = 0;
};
