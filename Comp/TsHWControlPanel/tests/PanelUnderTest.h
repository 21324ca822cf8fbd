#pragma once
// The panel that a test program drives: the test programs of the serial and of the USB panel each
// link one implementation, so that the cases written against it run on both links.
#include <string>
#include <vector>

#include "PanelEvents.h"

namespace PanelUnderTest {
extern const char* const kName;   // its port name
// Before each test: the panel answers, with nothing queued.
void Prepare();
// Makes the panel report these events (button states 0 or 1), in order.
void Queue(const std::vector<PanelEvent>& events);
// The panel is lost: it stops answering, or leaves the bus.
void Lose();
// Whether the driver has let go of the panel's port or device.
bool Released();
}  // namespace PanelUnderTest

inline PanelEvent KnobTurn(int knob, int turn)
{
    return {PanelEvent::Knob, knob, turn};
}

inline PanelEvent ButtonState(int button, int state)
{
    return {PanelEvent::Button, button, state};
}

// "K(2,-5)B(0,1)": events as a text that a failed comparison shows whole.
inline std::string Describe(const PanelEvents& events)
{
    std::string text;
    for (const PanelEvent& e : events)
        text += (e.kind == PanelEvent::Knob ? "K(" : "B(") + std::to_string(e.index) + "," +
                std::to_string(e.value) + ")";
    return text;
}
