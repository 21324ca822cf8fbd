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
        if (scanCounter == kScanUsbPhase) {
            scanCounter = kScanFirstCom;
            scanFound = FALSE;
            continue;
        }
        if (scanCounter == 0)
            continue;   // the extra turn after the last find
        char name[TSHWCP_PORT_NAME_SIZE];
        snprintf(name, sizeof name, "COM %d", scanCounter);
        --scanCounter;
        scanFound = ScanFor(name);
        if (scanFound) {
            if (portName != NULL && size >= 1)
                TSU_StrCopy(portName, name, size);
            return true;
        }
    }
    return false;
}

bool CDialbankDriver::ScanFor(const char* portName)
{
    if (!IsSerialPortName(portName))
        return false;
    // The open panel's port may be the one asked for: the exchange waits for the poll thread's.
    CLockScope io(ioLock);
    int reference = -1;
    if (!OpenDialbankSerialPort(ComNumberOf(portName), &reference))
        return false;
    bool found = IdentifyDialbank(reference);
    TSSER_CloseComm(reference, NULL);
    return found;
}
