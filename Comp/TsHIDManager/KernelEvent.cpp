/*
 * Creates and closes the event handle, keeping m_event NULL while none is held so that Close can
 * be repeated.
 */
#include "KernelEvent.h"

#include "StrUtil.h"

BOOL CKernelEvent::Create(BOOL manualReset, const char* name)
{
    Close();
    char cut[kMaxNameLength + 1];
    if (name != NULL)
        TSU_StrCopy(cut, name, sizeof cut);
    m_event = CreateEventA(NULL, manualReset, FALSE, name != NULL ? cut : NULL);
    return m_event != NULL;
}

void CKernelEvent::Close()
{
    if (m_event != NULL)
        CloseHandle(m_event);
    m_event = NULL;
}
