#pragma once
// The scope monitor's main dialog: one scope display fed with sweeps of 1024 samples from one
// scope acquisition device, read on an 8 ms periodic timer into two alternating ring buffers.
#include <windows.h>

#include <memory>

#include "BufferRing.h"
#include "Framework.h"
#include "PeriodicTimer.h"
#include "ScopeLink.h"
#include "TsQM417Scope.h"
#include "TsScope32.h"

// The program's profile name: settings live under it.
extern const char kScopeProfileName[];

class CScopeDlg : public CDialog {
public:
    enum {
        kSweepSamples = 1024,
        kRingBuffers = 2,
        kSweepsPerTransfer = 3,
        kTimerId = 666,
        kTimerPeriodMs = 8,
        WM_OPEN_DEVICE = WM_APP + 0x14D,   // posted by the first paint
    };

    // serial -1: any device (the chooser when there are several); title NULL or empty: the
    // template's caption.
    CScopeDlg(int serial, const char* title, CWnd* parent = NULL);
    ~CScopeDlg() override;

    // The link told when the dialog has gone (NULL: none).
    void SetLink(CScopeLink* link) { m_link = link; }

    // For tests and the benchmark.
    HWND GetScope() const { return m_scope; }
    double GetRate() const { return m_rate; }
    BOOL IsAcquiring() const { return m_timer.IsRunning(); }
    UINT GetSweepCount() const { return m_sweeps; }
    LONG GetMissedTicks() const { return m_timer.GetDroppedTicks(); }
    const CPeriodicTimer& GetTimer() const { return m_timer; }
    // Full redraws (one a second while acquiring) since the dialog opened.
    UINT GetRedrawCount() const { return m_redraws; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnPaint();
    afx_msg LRESULT OnOpenDevice(WPARAM, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnEnterSizeMove(WPARAM, LPARAM);
    afx_msg LRESULT OnExitSizeMove(WPARAM, LPARAM);
    afx_msg void OnDestroy();
    afx_msg void OnAutoscale();
    afx_msg void OnPersistance();
    afx_msg void OnCopy();
    afx_msg void OnAbout();
    afx_msg LRESULT OnScopeNotify(WPARAM code, LPARAM value);
    DECLARE_MESSAGE_MAP()

private:
    struct DeviceCloser {
        void operator()(QM417S_Device* device) const { QM417S_CloseDevice(device); }
    };

    // Device choice and opening (ScopeDlgDevice.cpp).
    void ChooseDevice();
    BOOL OpenDevice(int serial);
    void CloseDevice();
    // The driver's text for the error (0: the device's last error) in an "Error" box; FALSE.
    BOOL ShowDeviceError(int error);

    // Acquisition (ScopeDlgAcquisition.cpp).
    BOOL StartAcquisition();
    void StopAcquisition();
    void StopTimer();
    void SetTimebase(double rateKHz);
    void OnSecondPassed();
    void ShowSweepRate(UINT sweeps);
    void OnRateSpinner(UINT code);

    void LayOut(int cx, int cy);
    void RestartFromSizing();
    void LetShiftRightClickOpenTheMenu();
    void WriteSampleFile() const;

    HWND m_scope = NULL;
    SCOPE_Timebase m_timebase = {};
    SCOPE_Trace m_trace = {};
    CShortBufferRing m_ring;

    std::unique_ptr<QM417S_Device, DeviceCloser> m_device;
    QM417S_Info m_info = {};
    QM417S_Protocol m_protocol = {};

    int m_serial;
    char m_title[260] = {};
    double m_rate;

    CPeriodicTimer m_timer;
    UINT m_sweeps = 0;
    UINT m_sweepsThisSecond = 0;
    UINT m_lastSecond = 0;
    UINT m_redraws = 0;
    static const UINT kNoSweepRate = ~0u;
    UINT m_shownSweepRate = kNoSweepRate;   // what the sweep rate text shows

    bool m_inSizeMove = false;   // the frame is being dragged
    bool m_sizedInMove = false;  // and its size has changed
    bool m_sizing = false;       // a size change is starting acquisition
    int m_sizingError = 0;   // the failure a size change showed since acquisition last ran

    CScopeLink* m_link = NULL;
    bool m_painted = false;
    HICON m_icon = NULL;
    CAnimateCtrl m_waitAnimation;
    CButton m_autoscale, m_persistance, m_copy, m_about;

    friend class CWaitIndicator;
};
