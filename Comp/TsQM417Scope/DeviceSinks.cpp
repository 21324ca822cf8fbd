/*
 * Turns attach events into a device count or into a set of opened links. The collector attaches a
 * temporary probe just to learn the key name, reuses the link already held under that name or adds
 * one, and opens it with the RAMware image.
 */
#include "DeviceSinks.h"

#include <string.h>

BOOL CDeviceCounter::OnAttach(WDU_DEVICE_HANDLE, WDU_DEVICE*)
{
    ++m_count;
    return TRUE;
}

CDeviceCollector::CDeviceCollector(UINT expected, CRamwareImage* image, UINT perDeviceMs)
    : m_expected(expected), m_wait(perDeviceMs * expected), m_image(image), m_perDeviceMs(perDeviceMs)
{
}

BOOL CDeviceCollector::OnAttach(WDU_DEVICE_HANDLE handle, WDU_DEVICE*)
{
    CUsbDevice probe;
    if (!probe.Attach(handle))
        return FALSE;
    CScopeUsbLink* link = NULL;
    for (auto& held : m_links) {
        if (strcmp(held->GetKeyName(), probe.GetKeyName()) == 0)
            link = held.get();
    }
    if (link == NULL) {
        if (m_links.size() >= m_expected)
            return FALSE;
        m_links.emplace_back(new CScopeUsbLink);
        link = m_links.back().get();
    }
    if (!link->Open(handle, m_image)) {
        // The device is about to attach again after its download, so the wait is lengthened. Its
        // link stays in the list, where the next attach finds it by key name.
        if (link->GetState() == LINK_RENUMERATING)
            m_wait.Extend(m_perDeviceMs);
        return FALSE;
    }
    bool allReady = m_links.size() == m_expected;
    for (auto& held : m_links)
        allReady = allReady && held->GetState() == LINK_READY;
    if (allReady)
        m_wait.Start(100);   // the last expected device is ready: end soon
    return TRUE;
}
