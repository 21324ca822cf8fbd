#include "AmplifierHandle.h"

#include "ErrorText.h"

BOOL CAmplifierHandle::SetError(int code)
{
    m_nLastError = code;
    return code == TSC_ERROR_NONE;
}

const char* CAmplifierHandle::GetErrorText(int code) const
{
    // Codes from TSC_ERROR_DEVICE_BASE up are the device's; without a device they have no text.
    return TSC_DriverErrorText(code);
}
