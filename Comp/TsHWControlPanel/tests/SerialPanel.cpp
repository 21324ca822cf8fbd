// The panel under test of the serial test program: the simulated knob panel on COM3.
#include <stdio.h>

#include "PanelTestSupport.h"
#include "PanelUnderTest.h"

const char* const PanelUnderTest::kName = "COM 3";

void PanelUnderTest::Prepare()
{
}

void PanelUnderTest::Queue(const std::vector<PanelEvent>& events)
{
    // One B reply for the buttons and one K reply for the knobs; a cycle reads B before K.
    std::string buttons, knobs;
    int buttonCount = 0, knobCount = 0;
    for (const PanelEvent& e : events) {
        char entry[16];
        if (e.kind == PanelEvent::Button) {
            snprintf(entry, sizeof entry, "%d%d", e.index + 1, e.value);
            buttons += entry;
            ++buttonCount;
        } else {
            snprintf(entry, sizeof entry, "%d%6d", e.index + 1, e.value);
            knobs += entry;
            ++knobCount;
        }
    }
    char head[8];
    std::string lines;
    if (buttonCount > 0) {
        snprintf(head, sizeof head, "B%02d", buttonCount);
        lines += "COM3 queue B " + std::string(head) + buttons + "\\r>\n";
    }
    if (knobCount > 0) {
        snprintf(head, sizeof head, "K%d", knobCount);
        lines += "COM3 queue K " + std::string(head) + knobs + "\\r>\n";
    }
    SimPorts::Control(lines);
}

void PanelUnderTest::Lose()
{
    SimPorts::Control("COM3 role silent\n");
}

bool PanelUnderTest::Released()
{
    return SimPorts::Holding(kPanelPort) == "free";
}
