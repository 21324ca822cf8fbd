#pragma once
// The one body of every export that stands for a handle operation:
//
//   BOOL WINAPI TSC_GetHoldingEnable(TSC_HANDLE h, BOOL* pbEnable, UINT uChannel, UINT uMode,
//                                    int* pnError)
//   {
//       return TSC_Call(h, pnError, &CAmplifierHandle::GetHoldingEnable,
//                       TSC_BoolOut(pbEnable), uChannel, uMode);
//   }
//
// TSC_Call checks the handle (9010), runs the operation with the arguments in its order, and on
// failure hands the handle's last error to the caller. The caller's error field is written only
// on failure. Arguments that need more than passing on are wrapped:
//   TSC_BoolIn(b)     a BOOL going in: any non-zero value is TRUE;
//   TSC_BoolOut(pb)   a BOOL coming out: the operation writes a local flag, and the caller's BOOL
//                     receives exactly 0 or 1, on success only;
//   TSC_TextSize(n)   the size of a text buffer the operation cuts its text to.
// A BOOL out-pointer that is NULL, or a text size of 0, leaves no room for the answer: the call
// fails with 9011 before the operation runs, so nothing is sent and nothing written.
#include "AmplifierHandle.h"
#include "ExportWrapper.h"

inline BOOL TSC_BoolIn(BOOL value)
{
    return value != FALSE;
}

class TSC_BoolOut
{
public:
    explicit TSC_BoolOut(BOOL* target) : m_pTarget(target) {}

    bool HasRoom() const { return m_pTarget != NULL; }
    BOOL* Pass() { return &m_flag; }
    void Deliver() const { *m_pTarget = m_flag ? TRUE : FALSE; }

private:
    BOOL* m_pTarget;
    BOOL m_flag = FALSE;
};

class TSC_TextSize
{
public:
    explicit TSC_TextSize(UINT size) : m_uSize(size) {}

    // Cutting a text to no room at all would write before or past the buffer.
    bool HasRoom() const { return m_uSize != 0; }
    UINT Pass() const { return m_uSize; }
    void Deliver() const {}

private:
    UINT m_uSize;
};

namespace tsc_export {

// Plain arguments are passed on as they are.
template <class T>
bool HasRoom(const T&)
{
    return true;
}
template <class T>
const T& Pass(const T& value)
{
    return value;
}
template <class T>
void Deliver(const T&)
{
}

inline bool HasRoom(const TSC_BoolOut& out) { return out.HasRoom(); }
inline BOOL* Pass(TSC_BoolOut& out) { return out.Pass(); }
inline void Deliver(const TSC_BoolOut& out) { out.Deliver(); }

inline bool HasRoom(const TSC_TextSize& size) { return size.HasRoom(); }
inline UINT Pass(const TSC_TextSize& size) { return size.Pass(); }

}  // namespace tsc_export

template <class... Params, class... Args>
BOOL TSC_Call(TSC_HANDLE h, int* pnError, BOOL (CAmplifierHandle::*operation)(Params...),
              Args&&... args)
{
    using namespace tsc_export;
    CAmplifierHandle* handle = TSC_CheckHandle(h, pnError);
    if (handle == NULL)
        return FALSE;
    if (!(HasRoom(args) && ...)) {
        handle->SetError(TSC_ERROR_INVALID_PARAMETER);
        return TSC_FetchError(handle, pnError);
    }
    BOOL ok;
    try {
        ok = (handle->*operation)(Pass(args)...);
    } catch (...) {
        // Nothing may cross the interface; the driver's own code throws only when memory runs
        // out.
        ok = handle->SetError(TSC_ERROR_OUT_OF_MEMORY);
    }
    if (!ok)
        return TSC_FetchError(handle, pnError);
    (Deliver(args), ...);
    return TRUE;
}
