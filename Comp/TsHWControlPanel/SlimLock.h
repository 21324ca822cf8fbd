/*
 * Gives exclusive locking through a Windows SRW lock, which the scope object releases on every way
 * out of its block. The lock is not recursive: a thread must not enter it again while holding it.
 */
#pragma once
// A slim reader/writer lock used exclusively, and the scope that holds it.
#include <windows.h>

class CSlimLock {
public:
    CSlimLock() { InitializeSRWLock(&lock_); }
    CSlimLock(const CSlimLock&) = delete;
    CSlimLock& operator=(const CSlimLock&) = delete;
    void Enter() { AcquireSRWLockExclusive(&lock_); }
    void Leave() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK lock_;
};

class CLockScope {
public:
    explicit CLockScope(CSlimLock& lock) : lock_(lock) { lock_.Enter(); }
    ~CLockScope() { lock_.Leave(); }
    CLockScope(const CLockScope&) = delete;
    CLockScope& operator=(const CLockScope&) = delete;

private:
    CSlimLock& lock_;
};
