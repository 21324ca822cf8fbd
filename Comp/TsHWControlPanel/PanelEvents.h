#pragma once
// Knob and button events as the wire formats yield them, before the driver delivers them.
#include <vector>

struct PanelEvent {
    enum Kind { Knob, Button } kind;
    int index;   // 0 to 7
    int value;   // knob: signed turn count; button: state value
    bool operator==(const PanelEvent& o) const
    {
        return kind == o.kind && index == o.index && value == o.value;
    }
};

using PanelEvents = std::vector<PanelEvent>;
