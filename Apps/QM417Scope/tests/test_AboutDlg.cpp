// The About dialog made in this process: its texts from the version resource and the device
// record, and the product line's large bold type.
#include "AboutDlg.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

std::string ItemText(HWND dialog, int id)
{
    char text[256] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

TEST(AboutDlg, ShowsTheVersionInLargeBoldArialAndTheDevicesFacts)
{
    QM417S_Info device = {};
    device.nSerialNumber = -7;
    // Texts that fill their fields to the end, without a terminator.
    memset(device.szName, 'N', sizeof device.szName);
    memcpy(device.szFirmware, "S3.1.5", 7);
    device.dMaxSampleRate = 999.9;
    device.dMinSampleRate = 100.7;
    device.uMaxSamplesPerSweep = 1024;
    CAboutDlg about(device);
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX, NULL));
    HWND dialog = about.m_hWnd;

    const struct {
        int id;
        std::string text;
    } items[] = {
        {IDC_ABOUT_NAME, std::string(sizeof device.szName, 'N')},
        {IDC_ABOUT_FIRMWARE, "S3.1.5"},
        {IDC_ABOUT_MAX_SWEEP, "1024"},
        {IDC_ABOUT_MAX_RATE, "999"},
        {IDC_ABOUT_MIN_RATE, "100"},
        {IDC_ABOUT_SERIAL, "-7"},
        // This program carries the monitor's version resource.
        {IDC_ABOUT_PRODUCT, "QM417Scope 1.0"},
        {IDC_ABOUT_APPLICATION, "QM417Scope\n1.0.0.1"},
    };
    for (const auto& item : items)
        EXPECT_EQ(ItemText(dialog, item.id), item.text) << item.id;

    HFONT font = (HFONT)SendDlgItemMessageA(dialog, IDC_ABOUT_PRODUCT, WM_GETFONT, 0, 0);
    LOGFONTA asked = {};
    ASSERT_NE(GetObjectA(font, sizeof asked, &asked), 0);
    HDC screen = GetDC(NULL);
    EXPECT_EQ(asked.lfHeight, -MulDiv(20, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(NULL, screen);
    EXPECT_EQ(asked.lfWeight, FW_BOLD);
    EXPECT_STREQ(asked.lfFaceName, "Arial");
    about.DestroyWindow();
}

}  // namespace
