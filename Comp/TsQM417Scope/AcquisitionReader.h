#pragma once
// Moves sample data between one bulk pipe of the device and a ring of sample buffers on a
// worker thread of its own, and counts the samples moved. The counter and the status change
// under the reader's lock; the counter is also atomic, for readers that do not take the lock.
#include <windows.h>

#include <atomic>

#include "BufferRing.h"
#include "FileHandle.h"
#include "UsbDevice.h"
#include "WorkerThread.h"

// A place in a ring of sample buffers.
struct RingPosition {
    ShortBufferDescriptor* descriptor = nullptr;
    DWORD position = 0;

    void Set(ShortBufferDescriptor* ring, DWORD offset);
    DWORD Remaining() const { return descriptor->sampleCount - position; }
    short* Current() const { return descriptor->data + position; }
    void Advance(DWORD samples);
};

class CAcquisitionReader : public CUsbDevice, public CWorkerClient {
public:
    enum Direction { DIRECTION_OUT = 0, DIRECTION_IN = 1 };
    static constexpr DWORD kNoPipe = (DWORD)-1;
    static constexpr DWORD kMaxWritePiece = 0x10000;

    CAcquisitionReader();
    virtual ~CAcquisitionReader();

    // The first pipe of the active interface in that direction; no such pipe: status
    // 0x20000006, detached, FALSE.
    BOOL Attach(WDU_DEVICE_HANDLE handle, BYTE direction);
    BOOL StartThread(int priority);
    void Detach();
    void SetRing(ShortBufferDescriptor* ring, const char* logFile);
    // Rounded down to whole packets, at least one; without a pipe FALSE and 0.
    virtual BOOL SetTransferSize(DWORD samples);
    BOOL Resume();
    BOOL Pause();
    BOOL SetPaused(BOOL paused) { return paused ? Pause() : Resume(); }
    unsigned long long GetSampleCount();
    virtual BOOL WriteSamples(DWORD count);
    virtual void OnData(const void* buffer, DWORD bytes);

    // A whole transfer arrived since the last Resume; its sequence number counts transfers.
    bool IsBlockReady() const { return m_blockReady; }
    unsigned long long GetBlockSequence() const { return m_blockSequence; }
    unsigned long long PeekSampleCount() const { return m_counter; }
    DWORD GetPipe() const { return m_pipe; }
    DWORD GetTransferSize() const { return m_transferSize; }
    DWORD GetPacketSize() const { return m_packetSize; }
    CWorkerThread& Thread() { return m_thread; }

    // CWorkerClient.
    BOOL OnThreadStart() override;
    void Step() override;

protected:
    BOOL ReadChunk(void* buffer, DWORD bytes);
    BOOL WriteChunk(const void* buffer, DWORD bytes, DWORD* transferred);
    // Whether the thread pauses itself after each whole transfer.
    virtual bool PausesAfterTransfer() const { return false; }

private:
    CRITICAL_SECTION m_lock;
    CWorkerThread m_thread;
    DWORD m_pipe = kNoPipe;
    BYTE m_direction = DIRECTION_IN;
    RingPosition m_position;
    ShortBufferDescriptor* m_ring = nullptr;
    DWORD m_transferSize = 0;
    DWORD m_packetSize = 0;
    std::atomic<unsigned long long> m_counter{0};
    std::atomic<bool> m_blockReady{false};
    std::atomic<unsigned long long> m_blockSequence{0};
    CFileHandle m_log;
};

// The device object's reader: one block per resume, then it pauses itself.
class CSweepReader : public CAcquisitionReader {
protected:
    bool PausesAfterTransfer() const override { return true; }
};
