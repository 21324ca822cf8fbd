#include "ScopeUsbDevice.h"

#include <algorithm>
#include <new>

#include "CriticalSection.h"
#include "RamwareImage.h"
#include "ScopeDeviceInfo.h"
#include "SoundEventMute.h"

namespace {

const UINT kSweepRounding = 512;
const QM417S_Protocol kDefaultProtocol = {250.0, 0, 1024, 1};

short Saturated(int value)
{
    return (short)(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
}

}  // namespace

CScopeUsbDevice::CScopeUsbDevice()
    : m_protocol(kDefaultProtocol), m_asked(kDefaultProtocol), m_block(), m_samples(new (std::nothrow) CShortBlock)
{
    InitializeCriticalSection(&m_lock);
    InitialInfo(&m_info);
    m_block.next = m_block.previous = &m_block;   // a ring of this one block
    m_watcher.AddMatch(SCOPE_VENDOR_ID, SCOPE_PRODUCT_ID);
}

CScopeUsbDevice::~CScopeUsbDevice()
{
    // No callback may reach the members that go first, nor the reader write into freed samples.
    m_watcher.Uninitialize();
    m_reader.Detach();
    DeleteCriticalSection(&m_lock);
}

void CScopeUsbDevice::Release(BOOL freeMemory)
{
    this->~CScopeUsbDevice();
    if (freeMemory)
        ::operator delete(this);
}

bool CScopeUsbDevice::Fail(int error)
{
    m_lastError = error;
    return false;
}

BOOL CScopeUsbDevice::OpenBySerial(int serial)
{
    m_info.nSerialNumber = serial;
    m_link.SetStatus(0);
    m_lastError = 0;
    CSoundEventMute mute;
    m_openWait.Start(kOpenWaitMs);
    if (!m_watcher.Initialize(this)) {
        m_lastError = (int)m_watcher.GetStatus();
        return FALSE;
    }
    {
        CCriticalSectionHold hold(m_lock);
        if (m_link.IsOpen()) {
            m_lastError = 0;   // an earlier device may have failed before this one was taken
            return TRUE;
        }
    }
    // What an attach recorded tells most; else the link's status; else nothing came.
    int error = m_lastError != 0 ? m_lastError : (int)m_link.GetStatus();
    Close();
    m_lastError = error != 0 ? error : QM417S_ERROR_DEVICE_NOT_FOUND;
    return FALSE;
}

void CScopeUsbDevice::Close()
{
    m_watcher.Uninitialize();   // outside the lock: a callback waiting for it must finish first
    CCriticalSectionHold hold(m_lock);
    m_link.ForgetHandle();
    m_reader.Detach();
    InitialInfo(&m_info);
}

BOOL CScopeUsbDevice::OnAttach(WDU_DEVICE_HANDLE handle, WDU_DEVICE*)
{
    CCriticalSectionHold hold(m_lock);
    if (m_link.IsOpen())
        return FALSE;
    CRamwareImage image;
    if (!image.Load(CompiledRamwareText(), kDefaultRamwareVersion)) {
        m_lastError = MapImageError(image.GetStatus());
        return FALSE;
    }
    if (!m_link.Open(handle, &image)) {
        if (m_link.GetState() == LINK_RENUMERATING) {
            m_openWait.Extend(kOpenWaitMs);   // the device comes back after its download
            m_lastError = 0;
        } else {
            m_lastError = (int)m_link.GetStatus();
        }
        return FALSE;
    }
    QM417S_Info record;
    ReadDeviceInfo(m_link, &record);
    if (m_info.nSerialNumber != -1 && record.nSerialNumber != m_info.nSerialNumber) {
        m_link.ForgetHandle();
        return FALSE;
    }
    // A link without a running reader would let Start wait for a thread that is not there:
    // the device is refused instead.
    if (!m_reader.Attach(handle, CAcquisitionReader::DIRECTION_IN)) {
        m_link.ForgetHandle();
        return Fail(QM417S_ERROR_NO_PIPE);
    }
    if (!m_reader.StartThread(THREAD_PRIORITY_HIGHEST)) {
        m_reader.Detach();
        m_link.ForgetHandle();
        return Fail(QM417S_ERROR_THREAD_START);
    }
    m_info = record;
    m_protocolSent = false;
    return TRUE;
}

void CScopeUsbDevice::OnDetach(WDU_DEVICE_HANDLE handle)
{
    CCriticalSectionHold hold(m_lock);
    if (handle == NULL || handle != m_link.GetHandle())
        return;
    m_link.Detach();
    m_reader.Detach();
    // The acquisition is lost with the device, also when it comes back before the next read.
    if (m_running && m_heldFailure == 0)
        m_heldFailure = QM417S_ERROR_READ_FAILED;
}

bool CScopeUsbDevice::CheckReady()
{
    if (m_link.IsOpen() && m_link.GetState() == LINK_READY)
        return true;
    // Gone since it was taken: the kit's status of the last transfer (an invalid handle) would
    // tell a user nothing.
    if (!m_link.IsOpen())
        return Fail(QM417S_ERROR_DEVICE_NOT_FOUND);
    DWORD status = m_link.GetStatus();
    return Fail(status != 0 ? (int)status : QM417S_ERROR_DEVICE_NOT_FOUND);
}

bool CScopeUsbDevice::SendControl()
{
    CCriticalSectionHold hold(m_lock);
    if (!m_link.VendorWrite(VR_SEND_CONTROL, 0, 0, VENDOR_TIMEOUT_MS, NULL, 0))
        return Fail((int)m_link.GetStatus());
    return true;
}

bool CScopeUsbDevice::GetInfo(QM417S_Info* info)
{
    CCriticalSectionHold hold(m_lock);
    *info = m_info;
    return true;
}

bool CScopeUsbDevice::GetProtocol(QM417S_Protocol* protocol)
{
    *protocol = m_protocol;
    return true;
}

bool CScopeUsbDevice::SetProtocol(const QM417S_Protocol* protocol)
{
    CCriticalSectionHold hold(m_lock);
    if (m_running)
        return Fail(QM417S_ERROR_RUNNING);   // the reader may be filling the block in use
    return ApplyProtocol(*protocol);
}

bool CScopeUsbDevice::ApplyProtocol(const QM417S_Protocol& protocol)
{
    if (!CheckReady())
        return false;
    FW_INFO fw;
    if (int error = ReadUsableFwInfo(m_link, &fw))
        return Fail(error);

    // Everything is worked out first and taken over only once the device has the settings, so
    // that the object always describes what the device holds.
    QM417S_Protocol wanted = protocol;
    UINT perSweep = std::min(wanted.uSamplesPerSweep, (UINT)m_info.uMaxSamplesPerSweep);
    perSweep -= perSweep % kSweepRounding;
    if (perSweep == 0)
        perSweep = kSweepRounding;
    UINT sweeps = std::min(wanted.uSweepsPerTransfer, (UINT)m_info.uBufferSamples / perSweep);
    if (sweeps == 0)
        sweeps = 1;
    const WORD divider = DividerOfRate(fw, wanted.dSampleRate);
    wanted.dSampleRate = RateOfDivider(fw, divider);
    wanted.uSamplesPerSweep = perSweep;
    wanted.uSweepsPerTransfer = sweeps;

    std::unique_ptr<CShortBlock> samples(new (std::nothrow) CShortBlock);
    if (samples == nullptr || !samples->Allocate((int)(perSweep * sweeps)))
        return Fail(QM417S_ERROR_OUT_OF_MEMORY);
    m_reader.Pause();   // it must not be filling the block that is replaced
    const WORD settings[3] = {divider, (WORD)(perSweep != kSweepRounding),
                              (WORD)((wanted.uFlags & QM417S_FLAG_TRIGGERED) == 0)};
    if (!m_link.VendorWrite(VR_SETTINGS, 0, 0, VENDOR_TIMEOUT_MS, settings, sizeof(settings)))
        return Fail((int)m_link.GetStatus());

    m_asked = protocol;
    m_protocol = wanted;
    m_protocolSent = true;
    m_samples = std::move(samples);
    m_block.sampleCount = (DWORD)m_samples->sampleCount;
    m_block.data = m_samples->data;
    ResetRing();
    return true;
}

void CScopeUsbDevice::ResetRing()
{
    m_sweep = 0;
    m_usedBlock = m_reader.GetBlockSequence();   // what the block holds now is no new block
    if (m_block.sampleCount == 0) {
        m_reader.SetRing(NULL, NULL);
        return;
    }
    m_reader.SetRing(&m_block, NULL);
    m_reader.SetTransferSize(m_block.sampleCount);
}

int CScopeUsbDevice::GetSampleRates(double* rates, UINT max)
{
    CCriticalSectionHold hold(m_lock);
    FW_INFO fw;
    if (rates == NULL || (int)max <= 0 || ReadUsableFwInfo(m_link, &fw) != 0)
        return 0;
    int count = std::min((int)max, fw.wMaxDivider - fw.wMinDivider + 1);
    for (int i = 0; i < count; ++i)
        rates[i] = RateOfDivider(fw, fw.wMinDivider + i);
    return count;
}

bool CScopeUsbDevice::Start()
{
    CCriticalSectionHold hold(m_lock);
    m_lastError = 0;
    m_running = false;
    m_heldFailure = 0;
    m_reader.Pause();
    // A device taken since the settings were sent (replugged, or never set) runs its own until
    // it gets them: they are worked out again from what was asked, for the device now taken.
    if (!m_protocolSent && !ApplyProtocol(m_asked))
        return false;
    ResetRing();
    if (!m_link.VendorWrite(VR_ACQUISITION, 0, ACQ_ARM, VENDOR_TIMEOUT_MS, NULL, 0))
        return Fail(QM417S_ERROR_TRIGGER_FAILED);
    if ((m_protocol.uFlags & QM417S_FLAG_TRIGGERED) == 0 &&
        !m_link.VendorWrite(VR_ACQUISITION, 0, ACQ_START, VENDOR_TIMEOUT_MS, NULL, 0))
        return Fail(QM417S_ERROR_START_FAILED);
    m_running = true;
    m_reader.Resume();
    return true;
}

bool CScopeUsbDevice::Stop()
{
    CCriticalSectionHold hold(m_lock);
    return StopLocked();
}

bool CScopeUsbDevice::StopLocked()
{
    m_running = false;
    m_reader.Pause();
    if (!m_link.VendorWrite(VR_ACQUISITION, 0, ACQ_ARM, VENDOR_TIMEOUT_MS, NULL, 0))
        return Fail((int)m_link.GetStatus());
    if (!m_link.VendorWrite(VR_ACQUISITION, 0, ACQ_STOP, VENDOR_TIMEOUT_MS, NULL, 0))
        return Fail(QM417S_ERROR_STOP_FAILED);
    if (!m_link.VendorWrite(VR_ACQUISITION, 0, ACQ_ARM, VENDOR_TIMEOUT_MS, NULL, 0))
        return Fail(QM417S_ERROR_TRIGGER_FAILED);
    return true;
}

bool CScopeUsbDevice::TriggerSweep()
{
    CCriticalSectionHold hold(m_lock);
    if (!m_running)
        return Fail(QM417S_ERROR_NOT_RUNNING);
    if (!m_link.VendorWrite(VR_ACQUISITION, 0, ACQ_START, VENDOR_TIMEOUT_MS, NULL, 0))
        return Fail(QM417S_ERROR_TRIGGER_FAILED);
    return true;
}

bool CScopeUsbDevice::HasSweepToGive() const
{
    // The reader marks a block whole after its transfer, and Resume clears the mark: a marked
    // block is complete and the reader stays paused until its sweeps are given.
    return m_running && m_reader.IsBlockReady() && m_reader.GetBlockSequence() != m_usedBlock;
}

int CScopeUsbDevice::TakeHeldFailure()
{
    int failure = m_heldFailure;
    m_heldFailure = 0;
    DWORD readerStatus = m_reader.GetStatus();
    if (failure == 0 && m_running && readerStatus != 0 && readerStatus != WD_TIME_OUT_EXPIRED)
        failure = (int)readerStatus;   // the reader stopped at a failed transfer
    return failure;
}

bool CScopeUsbDevice::ReadSweep(short* buffer, UINT count)
{
    CCriticalSectionHold hold(m_lock);
    if (buffer == NULL || count > m_protocol.uSamplesPerSweep)
        return Fail(QM417S_ERROR_READ_FAILED);
    // The device is asked for its status with a block's last sweep, and on every call that finds
    // no sweep: a failure is reported with the block in hand as before, and the ticks within a
    // block pay no transfer.
    WORD status = 0;
    if ((m_sweep + 1 >= m_protocol.uSweepsPerTransfer || !HasSweepToGive()) &&
        !m_link.VendorRead(VR_STATUS, 0, 0, VENDOR_TIMEOUT_MS, &status, sizeof(status)) && m_heldFailure == 0)
        m_heldFailure = QM417S_ERROR_READ_FAILED;
    if (!HasSweepToGive()) {
        int failure = TakeHeldFailure();
        m_lastError = failure;   // 0: no sweep yet
        if (failure != 0)
            StopLocked();
        return false;
    }

    const short* sweep = m_block.data + (size_t)m_sweep * m_protocol.uSamplesPerSweep;
    for (UINT i = 0; i < count; ++i)
        buffer[i] = Saturated(sweep[i] * 4);   // 14-bit device values
    if (++m_sweep < m_protocol.uSweepsPerTransfer)
        return true;

    // The block is used up: the device is re-armed and the reader reads the next one, unless a
    // failure is held: the next call reports it, with no block read past it.
    m_sweep = 0;
    m_usedBlock = m_reader.GetBlockSequence();
    if (m_heldFailure != 0)
        return true;
    if ((m_protocol.uFlags & QM417S_FLAG_TRIGGERED) == 0 &&
        !m_link.VendorWrite(VR_ACQUISITION, 0, ACQ_ARM, VENDOR_TIMEOUT_MS, NULL, 0)) {
        if (m_heldFailure == 0)
            m_heldFailure = QM417S_ERROR_TRIGGER_FAILED;
        return true;
    }
    // The reader paused itself before it marked the block whole: it is resumed without a pause
    // asked of it, which would wait for its thread.
    m_reader.Resume();
    return true;
}

bool CScopeUsbDevice::GetErrorText(char* buffer, int size)
{
    ScopeErrorText(m_lastError, buffer, size);
    return true;
}
