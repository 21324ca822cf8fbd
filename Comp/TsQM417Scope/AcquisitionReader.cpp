// GCC 12 takes the constant TEB offset in mingw's NtCurrentTeb for an array overrun.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include "AcquisitionReader.h"

#include <algorithm>

#include "CriticalSection.h"
#include "ScopeProtocol.h"

// With offset 0 the ring is not followed, so a null ring is allowed here. Any other offset needs a
// real one.
void RingPosition::Set(ShortBufferDescriptor* ring, DWORD offset)
{
    descriptor = ring;
    position = 0;
    if (offset != 0)
        Advance(offset);
}

// With 10 samples left in a block, advancing by 25 goes to the next block at position 15.
// Advancing by exactly 10 also moves on, to position 0, so the position never rests at the end of
// a block. The ring must contain a block with samples, or the loop would not end.
void RingPosition::Advance(DWORD samples)
{
    while (samples >= Remaining()) {
        samples -= Remaining();
        descriptor = descriptor->next;
        position = 0;
    }
    position += samples;
}

CAcquisitionReader::CAcquisitionReader()
{
    InitializeCriticalSection(&m_lock);
}

CAcquisitionReader::~CAcquisitionReader()
{
    // The worker uses the log and the lock, so it has to be stopped before either goes.
    m_thread.Stop();
    m_log.Close();
    DeleteCriticalSection(&m_lock);
}

// Takes the first pipe of the wanted direction. The ring and the transfer size are reset, so
// SetRing and SetTransferSize have to follow before Step can move data.
BOOL CAcquisitionReader::Attach(WDU_DEVICE_HANDLE handle, BYTE direction)
{
    if (!CUsbDevice::Attach(handle)) {
        Detach();
        return FALSE;
    }
    {
        CCriticalSectionHold hold(m_lock);
        m_ring = nullptr;
        m_transferSize = 0;
        m_counter = 0;
        m_direction = direction;
        m_position = RingPosition();
    }
    const WDU_DEVICE* description = GetDescription();
    for (DWORD i = 0; description != NULL && i < description->dwNumPipes; ++i) {
        const WDU_PIPE_INFO& pipe = description->pPipes[i];
        // Both sides are truth values: for input this accepts an IN pipe, for output any pipe that
        // is not IN.
        if ((pipe.direction == WDU_DIR_IN) == (direction == DIRECTION_IN)) {
            m_pipe = pipe.dwNumber;
            m_packetSize = pipe.dwMaximumPacketSize;
            return TRUE;
        }
    }
    Detach();
    SetStatus(USB_STATUS_NO_PIPE);
    return FALSE;
}

BOOL CAcquisitionReader::StartThread(int priority)
{
    if (!m_thread.Start(this, 0))
        return FALSE;
    m_thread.SetPriority(priority);
    return TRUE;
}

void CAcquisitionReader::Detach()
{
    // The thread stops first, because a step still running would use the handle and pipe cleared
    // below.
    m_thread.Stop();
    ForgetHandle();
    m_pipe = kNoPipe;
    m_packetSize = 0;
}

// Starts over at the ring's first sample with a count of 0. The former log is closed in any case;
// a null or empty name means no log.
void CAcquisitionReader::SetRing(ShortBufferDescriptor* ring, const char* logFile)
{
    CCriticalSectionHold hold(m_lock);
    m_ring = ring;
    m_position.Set(ring, 0);
    m_counter = 0;
    m_log.Close();
    if (logFile != NULL && logFile[0] != '\0')
        m_log.Open(logFile, FALSE);
}

BOOL CAcquisitionReader::SetTransferSize(DWORD samples)
{
    // Samples take two bytes each.
    DWORD perPacket = m_packetSize / 2;
    if (m_pipe == kNoPipe || perPacket == 0) {
        m_transferSize = 0;
        return FALSE;
    }
    // Rounds down to whole packets, but never below one. With 512-byte packets, 256 samples each,
    // 1000 becomes 768 and 100 becomes 256.
    samples -= samples % perPacket;
    m_transferSize = std::max(samples, perPacket);
    return TRUE;
}

BOOL CAcquisitionReader::Resume()
{
    {
        CCriticalSectionHold hold(m_lock);
        // The old status and block mark are cleared before the thread runs, so whatever is found
        // afterwards belongs to this run.
        SetStatus(0);
        m_blockReady = false;
        if (m_ring == nullptr)
            return TRUE;
    }
    return m_thread.Resume();
}

BOOL CAcquisitionReader::Pause()
{
    if (!m_thread.IsStarted())
        return FALSE;
    // Read before pausing, since afterwards the state no longer tells whether the thread had been
    // running.
    bool wasRunning = m_thread.GetPauseState() == CWorkerThread::RUNNING;
    BOOL paused = m_thread.Pause();
    // The log is closed only when another thread asks. A worker pausing itself leaves it open.
    if (wasRunning && !m_thread.IsOwnThread()) {
        CCriticalSectionHold hold(m_lock);
        m_log.Close();
    }
    return paused;
}

unsigned long long CAcquisitionReader::GetSampleCount()
{
    // The count has 64 bits, which a 32-bit program reads in two halves; the lock keeps the worker
    // from changing it in between.
    CCriticalSectionHold hold(m_lock);
    return m_counter;
}

BOOL CAcquisitionReader::ReadChunk(void* buffer, DWORD bytes)
{
    if (!BulkRead(m_pipe, buffer, bytes))
        return FALSE;
    if (m_log.IsOpen())
        OnData(buffer, bytes);
    return TRUE;
}

BOOL CAcquisitionReader::WriteChunk(const void* buffer, DWORD bytes, DWORD* transferred)
{
    BOOL ok = BulkWrite(m_pipe, buffer, bytes, transferred);
    // A write that fails may still have moved some bytes, so the log takes what was transferred
    // whatever the result.
    if (m_log.IsOpen() && *transferred != 0)
        OnData(buffer, *transferred);
    return ok;
}

void CAcquisitionReader::OnData(const void* buffer, DWORD bytes)
{
    m_log.Write(buffer, bytes);
}

// Writes on the calling thread, without the worker. The count is set to 0 first and raised once
// all pieces are out, so after a failure it remains 0.
BOOL CAcquisitionReader::WriteSamples(DWORD count)
{
    m_counter = 0;
    DWORD rest = count;
    while (rest != 0) {
        // A piece ends at the block's end, at the end of the request or at the size limit,
        // whichever comes first.
        DWORD piece = std::min(std::min(m_position.Remaining(), rest), kMaxWritePiece);
        DWORD moved = 0;
        if (!WriteChunk(m_position.Current(), piece * 2, &moved))
            return FALSE;
        m_position.Advance(piece);
        rest -= piece;
    }
    CCriticalSectionHold hold(m_lock);
    m_counter += count;
    return TRUE;
}

BOOL CAcquisitionReader::OnThreadStart()
{
    // A name for debuggers, in the thread's arbitrary user pointer when nothing else uses it.
    NT_TIB* tib = (NT_TIB*)NtCurrentTeb();
    if (tib->ArbitraryUserPointer == NULL)
        tib->ArbitraryUserPointer = (PVOID)(m_direction == DIRECTION_IN ? "USB2: InputPipe" : "USB2: OutputPipe");
    return TRUE;
}

// One round of the worker: a single transfer at the ring position, then the bookkeeping under the
// lock. Without a ring or a transfer size it pauses instead of spinning.
void CAcquisitionReader::Step()
{
    if (m_ring == nullptr || m_transferSize == 0) {
        m_thread.Pause();
        return;
    }
    // A transfer does not cross into the next block: with 500 samples left and a size of 768, it
    // moves 500 samples, or 1000 bytes.
    DWORD samples = std::min(m_position.Remaining(), m_transferSize);
    DWORD bytes = samples * 2;
    if (m_direction == DIRECTION_IN) {
        if (!ReadChunk(m_position.Current(), bytes)) {
            // A time-out is repeated: triggered blocks and slow rates wait for data. Any other
            // failure would repeat at once, so the reader keeps the status and pauses.
            if (GetStatus() != WD_TIME_OUT_EXPIRED)
                m_thread.Pause();
            return;
        }
    } else {
        DWORD moved = 0;
        if (!WriteChunk(m_position.Current(), bytes, &moved)) {
            if (GetStatus() != WD_TIME_OUT_EXPIRED)
                m_thread.Pause();
            return;
        }
        // Output advances by what the device really took, which may be less than was offered.
        bytes = moved;
    }
    // The pause is asked for before the block is marked whole: whoever sees the mark may resume
    // the thread at once, and that resume must not come before this pause.
    if (PausesAfterTransfer())
        m_thread.Pause();
    // Count, position, sequence and mark change together under the lock.
    CCriticalSectionHold hold(m_lock);
    m_counter += bytes / 2;
    m_position.Advance(bytes / 2);
    ++m_blockSequence;
    m_blockReady = true;
}
