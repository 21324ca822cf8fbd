#pragma once
// Keeps the Windows "DeviceConnect" and "DeviceDisconnect" sounds quiet while devices are
// counted, found or opened. A sound is put back only while it still holds the empty text this
// object wrote, so overlapping mutes never silence it for good; a named mutex keeps the save
// and the restore of different processes apart.
#include <windows.h>

class CSoundEventMute {
public:
    CSoundEventMute();
    ~CSoundEventMute();
    CSoundEventMute(const CSoundEventMute&) = delete;
    CSoundEventMute& operator=(const CSoundEventMute&) = delete;

    static const int kEvents = 2;
    static const char* const kEventNames[kEvents];

private:
    struct Saved {
        bool saved = false;
        char sound[MAX_PATH] = {};
    };
    Saved m_saved[kEvents];
};
