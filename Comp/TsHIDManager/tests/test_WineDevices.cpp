// The library against Wine's two virtual HID devices: a mouse (845E:0001, input report 2 bytes)
// and a keyboard (845E:0002, input report 14 bytes), both with serial "0000" and no output report.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "HidTestSupport.h"

namespace {

const int kWineVendor = 0x845E;
const int kWineMouse = 0x0001;
const int kWineKeyboard = 0x0002;

// A manager that has found the given device, and the device opened on it.
struct FoundDevice
{
    HidManagerPtr manager;
    OpenedHidDevice opened;
    std::string serial;
};

FoundDevice FindAndOpen(int productId)
{
    FoundDevice found;
    found.manager = OpenHidManager();
    if (!found.manager)
        return found;
    found.manager->SetDeviceIds(kWineVendor, productId);
    char serial[32] = "?";
    if (found.manager->FindNextDevice(serial, sizeof serial)) {
        found.serial = serial;
        found.opened = OpenHidDevice(found.manager.get());
    }
    return found;
}

TEST(HidWineDevices, SearchBeforeTheIdsAreSetIsRefused)
{
    HidManagerPtr manager = OpenHidManager();
    ASSERT_TRUE(manager);
    char serial[32];
    EXPECT_FALSE(manager->FindNextDevice(serial, sizeof serial));
    EXPECT_EQ(TSHID_ERROR_INVALID_PARAMETERS, manager->GetLastError());
}

TEST(HidWineDevices, SearchFindsTheKeyboardOnlyAndRunsOutUntilRestarted)
{
    HidManagerPtr manager = OpenHidManager();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(manager->SetDeviceIds(kWineVendor, kWineKeyboard));
    char serial[32] = "?";
    ASSERT_TRUE(manager->FindNextDevice(serial, sizeof serial));
    EXPECT_STREQ("0000", serial);
    for (int call = 0; call < 3; ++call) {
        EXPECT_FALSE(manager->FindNextDevice(serial, sizeof serial));
        EXPECT_EQ(TSHID_ERROR_DEVICE_NOT_FOUND, manager->GetLastError());
    }
    ASSERT_TRUE(manager->SetDeviceIds(kWineVendor, kWineKeyboard));
    EXPECT_TRUE(manager->FindNextDevice(serial, sizeof serial));
    // What was found is the keyboard, not the mouse: its input payload is 13 bytes.
    OpenedHidDevice opened = OpenHidDevice(manager.get());
    ASSERT_TRUE(opened.device);
    EXPECT_EQ(13u, opened.inputPayload);
}

TEST(HidWineDevices, OpeningNeedsAFoundDeviceAndAManager)
{
    HidManagerPtr manager = OpenHidManager();
    ASSERT_TRUE(manager);
    OpenedHidDevice opened = OpenHidDevice(manager.get());
    EXPECT_FALSE(opened.device);
    EXPECT_EQ(TSHID_ERROR_UNKNOWN, opened.error);
    EXPECT_EQ(TSHID_ERROR_UNKNOWN, manager->GetLastError());

    opened = OpenHidDevice(NULL);
    EXPECT_FALSE(opened.device);
    EXPECT_EQ(TSHID_ERROR_NO_MANAGER, opened.error);

    // The error argument may be left out.
    EXPECT_EQ(NULL, TSHID_OpenDevice(NULL, NULL, NULL, NULL));
    EXPECT_EQ(NULL, TSHID_OpenDevice(manager.get(), NULL, NULL, NULL));
}

TEST(HidWineDevices, OpenedDevicesReportTheirPayloadLengths)
{
    struct Case
    {
        int product;
        unsigned input, output;
    };
    for (const Case& c : {Case{kWineMouse, 1, 0}, Case{kWineKeyboard, 13, 0}}) {
        SCOPED_TRACE(c.product);
        FoundDevice found = FindAndOpen(c.product);
        ASSERT_TRUE(found.opened.device) << found.opened.error;
        EXPECT_EQ(0, found.opened.error);
        EXPECT_EQ(c.input, found.opened.inputPayload);
        EXPECT_EQ(c.output, found.opened.outputPayload);
    }
}

TEST(HidWineDevices, StringsUpToFifteenCharactersAreRead)
{
    FoundDevice mouse = FindAndOpen(kWineMouse);
    ASSERT_TRUE(mouse.opened.device);
    TSHID_HIDDevice* device = mouse.opened.device.get();
    char text[64];
    ASSERT_TRUE(device->GetString(TSHID_STRING_SERIAL_NUMBER, text, sizeof text));
    EXPECT_STREQ("0000", text);
    ASSERT_TRUE(device->GetString(TSHID_STRING_PRODUCT, text, sizeof text));
    EXPECT_STREQ("Wine HID mouse", text);

    for (int index : {0, 4}) {
        EXPECT_FALSE(device->GetString(index, text, sizeof text));
        EXPECT_EQ(TSHID_ERROR_INVALID_PARAMETERS, device->GetLastError());
    }

    // The keyboard's product (17 characters) and manufacturer (16) do not fit the 32-byte buffer.
    FoundDevice keyboard = FindAndOpen(kWineKeyboard);
    ASSERT_TRUE(keyboard.opened.device);
    for (int index : {TSHID_STRING_PRODUCT, TSHID_STRING_MANUFACTURER}) {
        EXPECT_FALSE(keyboard.opened.device->GetString(index, text, sizeof text));
        EXPECT_EQ(TSHID_ERROR_UNKNOWN, keyboard.opened.device->GetLastError());
    }
}

TEST(HidWineDevices, ReadTimesOutAndTheNextReadArmsAgain)
{
    FoundDevice found = FindAndOpen(kWineKeyboard);
    ASSERT_TRUE(found.opened.device);
    TSHID_HIDDevice* device = found.opened.device.get();
    char buffer[13];
    EXPECT_EQ(0, device->Read(buffer, sizeof buffer, 0));
    EXPECT_EQ(TSHID_ERROR_READ_TIMEOUT, device->GetLastError());

    const DWORD start = GetTickCount();
    EXPECT_EQ(0, device->Read(buffer, sizeof buffer, 50));
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(TSHID_ERROR_READ_TIMEOUT, device->GetLastError());
    EXPECT_GE(elapsed, 50u);   // the loop ends only once the time-out has passed
    printf("a 50 ms read time-out took %lu ms\n", static_cast<unsigned long>(elapsed));

    // After a time-out the read is armed again, not reported as failed.
    EXPECT_EQ(0, device->Read(buffer, sizeof buffer, 0));
    EXPECT_EQ(TSHID_ERROR_READ_TIMEOUT, device->GetLastError());
}

TEST(HidWineDevices, WriteWithoutOutputReportFailsByThePreviousError)
{
    FoundDevice found = FindAndOpen(kWineKeyboard);
    ASSERT_TRUE(found.opened.device);
    TSHID_HIDDevice* device = found.opened.device.get();
    const char payload[4] = {1, 2, 3, 4};
    char buffer[13];

    // After a time-out a failed write means the device has gone.
    ASSERT_EQ(0, device->Read(buffer, sizeof buffer, 0));
    EXPECT_FALSE(device->Write(payload, sizeof payload));
    EXPECT_EQ(TSHID_ERROR_DISCONNECTED, device->GetLastError());

    // After an error of the caller's own it is a write error.
    char text[16];
    ASSERT_FALSE(device->GetString(4, text, sizeof text));
    EXPECT_FALSE(device->Write(payload, sizeof payload));
    EXPECT_EQ(TSHID_ERROR_WRITE, device->GetLastError());
}

TEST(HidWineDevices, ClosingWithAReadArmedOrAFoundDeviceHeldReleasesEverything)
{
    // Warm up the libraries and caches so that only this test's handles are counted.
    FindAndOpen(kWineKeyboard);
    DWORD before = 0, after = 0;
    ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &before));
    {
        FoundDevice found = FindAndOpen(kWineKeyboard);
        ASSERT_TRUE(found.opened.device);
        char buffer[13];
        found.opened.device->Read(buffer, sizeof buffer, 0);   // a time-out, then armed again
        found.opened.device->StartRead(NULL);
        // The second manager still holds the pair it found.
        HidManagerPtr holder = OpenHidManager();
        holder->SetDeviceIds(kWineVendor, kWineMouse);
        char serial[16];
        ASSERT_TRUE(holder->FindNextDevice(serial, sizeof serial));
    }
    ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
    EXPECT_EQ(before, after);
}

TEST(HidWineDevices, ADeviceCanBeClosedOnAnotherThreadThanItsReader)
{
    FoundDevice found = FindAndOpen(kWineMouse);
    ASSERT_TRUE(found.opened.device);
    TSHID_HIDDevice* device = found.opened.device.release();
    // The read armed on this thread is still pending when another thread closes the device.
    std::thread closer([device] { TSHID_CloseDevice(device); });
    closer.join();
}

} // namespace
