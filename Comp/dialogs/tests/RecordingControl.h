#pragma once
// A control that records the calls the dialog and its own operations make on it.
#include "Control.h"

#include <vector>

struct RecordedEvent {
    TDM_Control* source;
    int itemId;
    int event;
    LPARAM data;
};

class RecordingControl : public TDM_Control {
public:
    void UpdateControl() override
    {
        ++updateControlCalls;
        updateWindows.push_back(GetWindow());
    }
    BOOL OnControlEvent(TDM_Control* source, int itemId, int event, LPARAM data) override
    {
        events.push_back({source, itemId, event, data});
        return TDM_Control::OnControlEvent(source, itemId, event, data);
    }

    int updateControlCalls = 0;
    std::vector<HWND> updateWindows;
    std::vector<RecordedEvent> events;
};
