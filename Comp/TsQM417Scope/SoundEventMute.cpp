/*
 * Blanks the default sounds of the device events for the lifetime of an object. The constructor
 * and the destructor each take a CMuteLock of their own, so the mutex is free in between and
 * several mutes can overlap.
 */
#include "SoundEventMute.h"

#include "ShellEvents.h"

namespace {

// The machine-wide lock of mutes, held for one save or one restore.
class CMuteLock {
public:
    CMuteLock() : m_mutex(CreateMutexA(NULL, FALSE, "TsQM417Scope.SoundEventMute"))
    {
        // After 5 seconds the work goes on without the mutex. An abandoned mutex counts as held,
        // because that wait does pass ownership.
        if (m_mutex != NULL)
            m_held = WaitForSingleObject(m_mutex, 5000) != WAIT_TIMEOUT;
    }
    ~CMuteLock()
    {
        if (m_held)
            ReleaseMutex(m_mutex);
        if (m_mutex != NULL)
            CloseHandle(m_mutex);
    }
    CMuteLock(const CMuteLock&) = delete;
    CMuteLock& operator=(const CMuteLock&) = delete;

private:
    HANDLE m_mutex;
    bool m_held = false;
};

}  // namespace

const char* const CSoundEventMute::kEventNames[kEvents] = {"DeviceConnect", "DeviceDisconnect"};

CSoundEventMute::CSoundEventMute()
{
    CMuteLock lock;
    for (int i = 0; i < kEvents; ++i) {
        // An event whose sound cannot be read is left alone, and the destructor skips it.
        if (GetDefaultEventSound(kEventNames[i], m_saved[i].sound, sizeof(m_saved[i].sound))) {
            m_saved[i].saved = true;
            SetDefaultEventSound(kEventNames[i], "");
        }
    }
}

CSoundEventMute::~CSoundEventMute()
{
    CMuteLock lock;
    for (int i = 0; i < kEvents; ++i) {
        if (!m_saved[i].saved)
            continue;
        char now[MAX_PATH];
        GetDefaultEventSound(kEventNames[i], now, sizeof(now));
        if (now[0] == '\0')
            SetDefaultEventSound(kEventNames[i], m_saved[i].sound);
    }
}
