// The main dialog's acquisition: started and stopped with the periodic timer, one sweep read
// and drawn per tick, and restarted by the rate spinner.
#include <stdio.h>

#include "SampleRate.h"
#include "ScopeDlg.h"
#include "SpinnerWnd.h"
#include "resource.h"

BOOL CScopeDlg::StartAcquisition()
{
    SetDlgItemText(IDC_SWEEP_RATE, "");
    m_shownSweepRate = kNoSweepRate;
    if (!m_device)
        return FALSE;
    StopAcquisition();

    QM417S_Protocol protocol = {};
    protocol.dSampleRate = m_rate;
    protocol.uFlags = 0;
    protocol.uSamplesPerSweep = kSweepSamples;
    protocol.uSweepsPerTransfer = kSweepsPerTransfer;
    if (!m_device->SetProtocol(&protocol) || !m_device->GetProtocol(&m_protocol))
        return ShowDeviceError(0);

    // The display's time base is the rate the device really runs at.
    SetTimebase(m_protocol.dSampleRate);
    SCOPE_ResetAcqCounters(m_scope);
    SCOPE_ClearDisplay(m_scope);
    SCOPE_SetDataBuffers(m_scope, m_ring.GetDescriptors(), NULL, NULL, NULL, kRingBuffers);
    SCOPE_SetTimebases(m_scope, &m_timebase, 1);
    SCOPE_FullScaleXAxis(m_scope);
    ::UpdateWindow(m_scope);

    if (!m_timer.Start(m_hWnd, kTimerId, kTimerPeriodMs, TRUE)) {
        ::MessageBoxA(m_hWnd, "No Windows timers available!", "Error", MB_OK);
        return FALSE;
    }
    m_sweeps = 0;
    if (!m_device->Start()) {
        // The device does not run: a timer left going would only find nothing to read.
        StopTimer();
        return ShowDeviceError(0);
    }
    m_sizingError = 0;
    char text[32];
    snprintf(text, sizeof text, "%d kHz", RoundHalfUp(m_protocol.dSampleRate));
    SetDlgItemText(IDC_SAMPLE_RATE, text);
    return TRUE;
}

void CScopeDlg::StopTimer()
{
    m_timer.Stop();
    m_sweeps = m_sweepsThisSecond = m_lastSecond = 0;
}

void CScopeDlg::StopAcquisition()
{
    if (!m_timer.IsRunning())
        return;
    StopTimer();
    if (m_device)
        m_device->Stop();
}

void CScopeDlg::OnTimer(UINT_PTR)
{
    if (m_device && m_timer.IsRunning()) {
        const ShortBufferDescriptor& buffer = m_ring.GetDescriptors()[m_sweeps & 1];
        if (m_device->ReadSweep(buffer.data, kSweepSamples)) {
            SCOPE_DrawData(m_scope, kSweepSamples);
            ++m_sweeps;
            ++m_sweepsThisSecond;
        } else if (m_device->GetLastError() != 0) {
            // The device failed or is gone: the last sweeps stay on the screen, and the rate
            // says that none come.
            StopAcquisition();
            ShowSweepRate(0);
        }
        if (m_timer.IsRunning())
            OnSecondPassed();
    }
    m_timer.ClearPosted();
}

// Once a second: the sweeps of the second past, also when none came, and the display redrawn
// whole when it got any.
void CScopeDlg::OnSecondPassed()
{
    const UINT second = static_cast<UINT>(m_timer.GetElapsedMs()) / 1000;
    if (second == m_lastSecond)
        return;
    ShowSweepRate(m_sweepsThisSecond);
    if (m_sweepsThisSecond != 0) {
        SCOPE_RedrawDisplay(m_scope);
        ++m_redraws;
    }
    m_lastSecond = second;
    m_sweepsThisSecond = 0;
}

// Set only when it changes, and painted later: a static paints its new text at once, with the
// dialog's colours asked for, which made the tick of the second cost several ticks under load.
void CScopeDlg::ShowSweepRate(UINT sweeps)
{
    if (sweeps == m_shownSweepRate)
        return;
    m_shownSweepRate = sweeps;
    char text[32];
    snprintf(text, sizeof text, "%u/s", sweeps);
    HWND rate = ::GetDlgItem(m_hWnd, IDC_SWEEP_RATE);
    ::SendMessageA(rate, WM_SETREDRAW, FALSE, 0);
    ::SetWindowTextA(rate, text);
    ::SendMessageA(rate, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(rate, NULL, TRUE);
}

// Right arrow (code 1) is up; the left arrow and both Shift variants are down.
void CScopeDlg::OnRateSpinner(UINT code)
{
    if (!m_device)
        return;
    if (!StepRate(&m_rate, code == TDM_SPIN_ARROW1, m_info)) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    StartAcquisition();
}
