#pragma once
// The sinks of the exported counting and finding calls: one counts the devices the kit reports,
// the other opens each, downloads the RAMware where needed and keeps one link per physical
// device (by key name).
#include <windows.h>

#include <memory>
#include <vector>

#include "IntervalTimer.h"
#include "ScopeUsbLink.h"
#include "UsbDeviceWatcher.h"

class CRamwareImage;

class CDeviceCounter : public CUsbDeviceSink {
public:
    CDeviceCounter() : m_wait(100) {}
    BOOL OnAttach(WDU_DEVICE_HANDLE handle, WDU_DEVICE* info) override;
    BOOL IsWaitOver() override { return m_wait.IsExpired(); }
    UINT GetCount() const { return m_count; }

private:
    UINT m_count = 0;
    CIntervalTimer m_wait;
};

class CDeviceCollector : public CUsbDeviceSink {
public:
    // Waits perDeviceMs for each expected device, plus as much for each download.
    CDeviceCollector(UINT expected, CRamwareImage* image, UINT perDeviceMs = 2000);
    BOOL OnAttach(WDU_DEVICE_HANDLE handle, WDU_DEVICE* info) override;
    BOOL IsWaitOver() override { return m_wait.IsExpired(); }

    size_t GetLinkCount() const { return m_links.size(); }
    CScopeUsbLink& GetLink(size_t i) { return *m_links[i]; }

private:
    UINT m_expected;
    std::vector<std::unique_ptr<CScopeUsbLink>> m_links;
    CIntervalTimer m_wait;
    CRamwareImage* m_image;
    UINT m_perDeviceMs;
};
