// The panel under test of the USB test program: a simulated knob panel behind the substitute
// TsHIDManager.dll, with the serial string DB0001.
#include <stdio.h>

#include "PanelUnderTest.h"
#include "SimAmplifierControl.h"
#include "UsbPanelSupport.h"

#include <gtest/gtest.h>

const char* const PanelUnderTest::kName = "USBDB0001";

namespace {

BYTE g_buttons = 0;   // the panel's buttons as its reports have shown them

}  // namespace

void PanelUnderTest::Prepare()
{
    g_buttons = 0;
    SimUsb("reset");
    SimUsb("add serial=DB0001;panel=1");
}

void PanelUnderTest::Queue(const std::vector<PanelEvent>& events)
{
    for (const PanelEvent& e : events) {
        BYTE payload[9] = {};
        if (e.kind == PanelEvent::Knob) {
            payload[e.index] = (BYTE)(signed char)e.value;
        } else if (e.value != 0) {
            g_buttons |= (BYTE)(1 << e.index);
        } else {
            g_buttons &= (BYTE) ~(1 << e.index);
        }
        payload[8] = g_buttons;
        QueueReport("DB0001", payload, sizeof payload);
    }
}

void PanelUnderTest::Lose()
{
    SimUsb("set serial=DB0001;disconnect=read");
}

bool PanelUnderTest::Released()
{
    return SimUsb("log").find("close DB0001") != std::string::npos;
}
