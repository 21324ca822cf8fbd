#pragma once
// The open scope device behind QM417S_Device: the kit registration that delivers its attach and
// detach events, the link to its control pipe, the reader on its bulk IN pipe, and one sample
// block that the reader fills and ReadSweep hands out sweep by sweep.
//
// The kit's callbacks run on kit threads while the caller's thread runs the operations; the
// device lock keeps a detach or a re-attach from changing the link and the reader in the middle
// of an operation.
#include <windows.h>

#include <memory>

#include "AcquisitionReader.h"
#include "BufferRing.h"
#include "IntervalTimer.h"
#include "SampleBlocks.h"
#include "ScopeUsbLink.h"
#include "TsQM417Scope.h"
#include "UsbDeviceWatcher.h"

class CScopeUsbDevice : public QM417S_Device, public CUsbDeviceSink {
public:
    static const UINT kOpenWaitMs = 2000;

    CScopeUsbDevice();
    ~CScopeUsbDevice();
    CScopeUsbDevice(const CScopeUsbDevice&) = delete;
    CScopeUsbDevice& operator=(const CScopeUsbDevice&) = delete;

    // Waits the open time for the device with this serial (-1: any) to attach and be taken.
    BOOL OpenBySerial(int serial);
    void Close();

    // QM417S_Device.
    void Release(BOOL freeMemory) override;
    bool SendControl() override;
    bool GetInfo(QM417S_Info* info) override;
    bool SetProtocol(const QM417S_Protocol* protocol) override;
    bool GetProtocol(QM417S_Protocol* protocol) override;
    int GetSampleRates(double* rates, UINT max) override;
    bool Start() override;
    bool Stop() override;
    bool IsRunning() override { return m_running; }
    bool TriggerSweep() override;
    bool ReadSweep(short* buffer, UINT count) override;
    bool GetErrorText(char* buffer, int size) override;
    int GetLastError() override { return m_lastError; }

    // CUsbDeviceSink.
    BOOL OnAttach(WDU_DEVICE_HANDLE handle, WDU_DEVICE* info) override;
    void OnDetach(WDU_DEVICE_HANDLE handle) override;
    BOOL OnPowerChange(WDU_DEVICE_HANDLE, DWORD) override { return TRUE; }
    BOOL IsWaitOver() override { return m_openWait.IsExpired(); }

private:
    bool Fail(int error);
    // Works the protocol out for the device, sends its settings and takes it over as the one
    // in effect; on failure nothing changes.
    bool ApplyProtocol(const QM417S_Protocol& protocol);
    bool StopLocked();
    // Whether the link can take requests; otherwise the last error says why.
    bool CheckReady();
    // The reader's ring and transfer size over the sample block, from sample 0.
    void ResetRing();
    bool HasSweepToGive() const;
    // A failure met while sweeps were still to give, reported once they are given.
    int TakeHeldFailure();

    volatile bool m_running = false;
    CUsbDeviceWatcher m_watcher;
    CScopeUsbLink m_link;
    CSweepReader m_reader;
    CIntervalTimer m_openWait;
    QM417S_Info m_info;
    QM417S_Protocol m_protocol;
    QM417S_Protocol m_asked;       // the record m_protocol was worked out from
    bool m_protocolSent = false;   // the device taken last holds the protocol's settings
    ShortBufferDescriptor m_block;
    std::unique_ptr<CShortBlock> m_samples;
    UINT m_sweep = 0;
    volatile int m_lastError = 0;

    CRITICAL_SECTION m_lock;
    // The reader's block whose sweeps were all given (its sequence number), and a failure held
    // until they were.
    unsigned long long m_usedBlock = 0;
    int m_heldFailure = 0;
};
