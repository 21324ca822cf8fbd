// Decoding the USB panel's input report against the stored button states.
#include <gtest/gtest.h>

#include <string>

#include "PanelUnderTest.h"
#include "UsbProtocol.h"

TEST(UsbProtocol, Reports)
{
    // Payload bytes 0 to 7 are signed knob turns, so 0xFE is -2, and byte 8 has one bit per
    // button. Going from 0x04 to 0x05 reports only button 0, since button 2 was already down.
    struct Case {
        const char* name;
        BYTE buttonsBefore;
        BYTE payload[kUsbPanelPayload];
        const char* events;
        BYTE buttonsAfter;
    } const cases[] = {
        {"a turn and a press, a button held", 0x04, {0, 0, 0xFE, 0, 0, 0, 0, 0, 0x05}, "K(2,-2)B(0,1)", 0x05},
        {"two releases", 0x05, {}, "B(0,0)B(2,0)", 0x00},
        {"the extreme turns", 0x00, {0x80, 0x7F}, "K(0,-128)K(1,127)", 0x00},
        {"a short report reads as zeros", 0x01, {0x01}, "K(0,1)B(0,0)", 0x00},
        {"every button at once", 0x00, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF},
         "B(0,1)B(1,1)B(2,1)B(3,1)B(4,1)B(5,1)B(6,1)B(7,1)", 0xFF},
        {"nothing new", 0x81, {0, 0, 0, 0, 0, 0, 0, 0, 0x81}, "", 0x81},
    };
    for (const Case& c : cases) {
        // A pressed button is stored as its bit value, 4 for button 2, so any nonzero state must
        // count as pressed. Decoding updates the array in place, which the last loop checks.
        int states[8];
        for (int i = 0; i < 8; ++i)
            states[i] = c.buttonsBefore & (1 << i);
        EXPECT_EQ(c.events, Describe(DecodeUsbReport(c.payload, states))) << c.name;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ((c.buttonsAfter >> i) & 1, states[i] != 0) << c.name << ", button " << i;
    }
}
