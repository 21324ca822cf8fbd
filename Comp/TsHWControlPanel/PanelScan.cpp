// The scan for panels: the USB panels first, then COM 8 down to COM 1.
#include <stdio.h>

#include "DialbankDriver.h"
#include "PortName.h"
#include "SerialProtocol.h"
#include "StrUtil.h"
#include "TsSerialManager32.h"

void CDialbankDriver::ScanInit()
{
    scanCounter = kScanUsbPhase;
    scanFound = FALSE;
    CLockScope io(ioLock);
    if (hidManager != NULL)
        hidManager->SetDeviceIds(kUsbPanelVendorId, kUsbPanelProductId);
}

bool CDialbankDriver::ScanOk()
{
    if (scanCounter != 0)
        return true;
    if (scanFound) {   // the caller's loop runs once more after the last find
        scanFound = FALSE;
        return true;
    }
    return false;
}

bool CDialbankDriver::ScanNext(char* portName, int size)
{
    while (ScanOk()) {
        char name[TSHWCP_PORT_NAME_SIZE];
        if (scanCounter == kScanUsbPhase) {
            char serial[kUsbSerialSize + 1] = {};
            {
                CLockScope io(ioLock);
                scanFound = hidManager != NULL && hidManager->FindNextDevice(serial, kUsbSerialSize);
            }
            if (!scanFound) {
                scanCounter = kScanFirstCom;
                continue;
            }
            UsbPortName(serial, name, sizeof name);
        } else if (scanCounter == 0) {
            continue;   // the extra turn after the last find
        } else {
            snprintf(name, sizeof name, "COM %d", scanCounter);
            --scanCounter;
            scanFound = ScanFor(name);
            if (!scanFound)
                continue;
        }
        if (portName != NULL && size >= 1)
            TSU_StrCopy(portName, name, size);
        return true;
    }
    return false;
}

bool CDialbankDriver::ScanFor(const char* portName)
{
    // The open panel's port may be the one asked for: the exchange waits for the poll thread's.
    CLockScope io(ioLock);
    if (!IsSerialPortName(portName))
        return FindUsbDevice(portName, false);
    int reference = -1;
    if (!OpenDialbankSerialPort(ComNumberOf(portName), &reference))
        return false;
    bool found = IdentifyDialbank(reference);
    TSSER_CloseComm(reference, NULL);
    return found;
}
