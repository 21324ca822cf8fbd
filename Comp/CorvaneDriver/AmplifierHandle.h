#pragma once
// The object behind a TSC_HANDLE. For now it holds only its last error, the code the exports
// report; the device and the property sets join it later.
#include "TscApi.h"

// The type TSC_HANDLE points to: the handle object converts to and from it without a cast.
struct TSC_HandleObject
{
};

class CAmplifierHandle : public TSC_HandleObject
{
public:
    CAmplifierHandle() = default;
    CAmplifierHandle(const CAmplifierHandle&) = delete;
    CAmplifierHandle& operator=(const CAmplifierHandle&) = delete;

    static CAmplifierHandle* FromHandle(TSC_HANDLE h) { return static_cast<CAmplifierHandle*>(h); }
    TSC_HANDLE ToHandle() { return this; }

    // Stores the code as the last error; TRUE only for TSC_ERROR_NONE.
    BOOL SetError(int code);
    int GetLastError() const { return m_nLastError; }

    // The text of an error code; NULL when there is none.
    const char* GetErrorText(int code) const;

private:
    int m_nLastError = TSC_ERROR_NONE;
};
