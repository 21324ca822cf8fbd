/*
 * Holds at most one DLL: a load first frees the one held, and the destructor frees the last, so an
 * export's address must not be used after either.
 */
#include "DynamicLibrary.h"

CDynamicLibrary::CDynamicLibrary(const char* name)
    : m_module(NULL)
{
    if (name != NULL)
        Load(name);
}

CDynamicLibrary::~CDynamicLibrary()
{
    Free();
}

BOOL CDynamicLibrary::Load(const char* name)
{
    Free();
    if (name == NULL)
        return FALSE;
    // A missing optional library is an answer, not something to show the user.
    UINT previousMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    m_module = LoadLibraryA(name);
    // Read before SetErrorMode can change it, then put back for the caller.
    DWORD error = GetLastError();
    SetErrorMode(previousMode);
    SetLastError(error);
    return m_module != NULL;
}

void CDynamicLibrary::Free()
{
    if (m_module != NULL) {
        FreeLibrary(m_module);
        // Keeps a second Free, or the destructor, from releasing it twice.
        m_module = NULL;
    }
}

FARPROC CDynamicLibrary::GetProcAddress(const char* name) const
{
    if (m_module == NULL || name == NULL)
        return NULL;
    return ::GetProcAddress(m_module, name);
}
