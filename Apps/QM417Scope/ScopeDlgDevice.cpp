// The main dialog's device: chosen, opened, its errors shown, closed.
#include "ChooseDeviceDlg.h"
#include "SampleRate.h"
#include "ScopeDlg.h"
#include "WaitIndicator.h"

void CScopeDlg::ChooseDevice()
{
    CloseDevice();
    int serial = -1;
    {
        CWaitIndicator wait(*this);
        const int count = QM417S_CountDevices();
        if (count != 1) {
            CChooseDeviceDlg chooser(count, this);
            if (chooser.DoModal() != IDOK)
                return;
            serial = chooser.GetSerial();
        }
    }
    OpenDevice(serial);
}

BOOL CScopeDlg::OpenDevice(int serial)
{
    CWaitIndicator wait(*this);
    int error = 0;
    m_device.reset(QM417S_OpenDevice(serial, &error));
    if (!m_device)
        return ShowDeviceError(error);
    if (!m_device->GetInfo(&m_info))
        return ShowDeviceError(0);
    // A stored rate outside what this device can do would be shown, used and saved as it is.
    m_rate = LimitToDevice(m_rate, m_info);
    return StartAcquisition();
}

void CScopeDlg::CloseDevice()
{
    StopAcquisition();
    m_device.reset();
}

BOOL CScopeDlg::ShowDeviceError(int error)
{
    if (error == 0 && m_device)
        error = m_device->GetLastError();
    if (error == 0)
        return FALSE;
    if (m_sizing) {
        if (error == m_sizingError)
            return FALSE;
        m_sizingError = error;   // before the box, whose loop can size the dialog again
    }
    char text[256] = {};
    QM417S_GetErrorText(error, text, sizeof text);
    ::MessageBoxA(m_hWnd, text, "Error", MB_OK);
    return FALSE;
}
