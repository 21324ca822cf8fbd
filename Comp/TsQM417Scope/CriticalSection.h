/*
 * Enters the section on construction and leaves it on destruction, so every way out of the scope
 * unlocks it. The section must outlive the hold.
 */
#pragma once
// A critical section held for one scope.
#include <windows.h>

class CCriticalSectionHold {
public:
    explicit CCriticalSectionHold(CRITICAL_SECTION& lock) : m_lock(lock) { EnterCriticalSection(&m_lock); }
    ~CCriticalSectionHold() { LeaveCriticalSection(&m_lock); }
    CCriticalSectionHold(const CCriticalSectionHold&) = delete;
    CCriticalSectionHold& operator=(const CCriticalSectionHold&) = delete;

private:
    CRITICAL_SECTION& m_lock;
};
