/*
 * Fills the About dialog once, when it opens. OnInitDialog lets the base class finish first and
 * then writes two groups of labels: ShowVersion takes its texts from the program's version
 * resource, and ShowDevice takes them from m_device, the record handed to the constructor. The
 * large font is kept in a member because the label goes on using its handle after WM_SETFONT.
 */
#include "AboutDlg.h"

#include <stdio.h>

#include "DeviceInfoText.h"
#include "FileVersionInfo.h"
#include "resource.h"

CAboutDlg::CAboutDlg(const QM417S_Info& device, CWnd* parent)
    : CDialog(IDD_ABOUTBOX, parent), m_device(device)
{
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ShowVersion();
    ShowDevice();
    return TRUE;
}

// "<InternalName> <major>.<minor>" in large bold type, and the name over the file version.
void CAboutDlg::ShowVersion()
{
    CFileVersionInfo version(static_cast<HMODULE>(NULL));
    char name[32] = "", fileVersion[32] = "";
    version.QueryString("InternalName", name, sizeof name);
    version.QueryString("FileVersion", fileVersion, sizeof fileVersion);
    DWORD high = 0;
    version.GetFileVersion(&high, NULL);

    char text[96];
    // The upper half holds the major number and the lower half the minor: 0x00020001 prints as
    // 2.1.
    snprintf(text, sizeof text, "%s %d.%d", name, HIWORD(high), LOWORD(high));
    SetDlgItemText(IDC_ABOUT_PRODUCT, text);
    snprintf(text, sizeof text, "%s\n%s", name, fileVersion);
    SetDlgItemText(IDC_ABOUT_APPLICATION, text);

    HDC screen = ::GetDC(NULL);
    LOGFONTA font = {};
    // A negative height asks for the character height without internal leading; 20 points at 96
    // dots per inch give -27.
    font.lfHeight = -MulDiv(20, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    font.lfWeight = FW_BOLD;
    lstrcpynA(font.lfFaceName, "Arial", sizeof font.lfFaceName);
    ::ReleaseDC(NULL, screen);
    if (m_productFont.CreateFontIndirect(&font))
        ::SendDlgItemMessageA(m_hWnd, IDC_ABOUT_PRODUCT, WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(m_productFont)),
                              FALSE);
}

void CAboutDlg::ShowDevice()
{
    char number[32];
    SetDlgItemText(IDC_ABOUT_NAME, FieldText(m_device.szName).c_str());
    SetDlgItemText(IDC_ABOUT_FIRMWARE, FieldText(m_device.szFirmware).c_str());
    const struct {
        int id;
        int value;
    } numbers[] = {
        {IDC_ABOUT_MAX_SWEEP, m_device.uMaxSamplesPerSweep},
        {IDC_ABOUT_MAX_RATE, static_cast<int>(m_device.dMaxSampleRate)},
        {IDC_ABOUT_MIN_RATE, static_cast<int>(m_device.dMinSampleRate)},
        {IDC_ABOUT_SERIAL, m_device.nSerialNumber},
    };
    for (const auto& n : numbers) {
        snprintf(number, sizeof number, "%d", n.value);
        SetDlgItemText(n.id, number);
    }
}
