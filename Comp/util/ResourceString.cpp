#include "ResourceString.h"

#include <stdio.h>

#include <new>

namespace {
// Each attempt replaces the buffer by one this much larger; the old contents are not kept.
const size_t kGrowStep = 256;
}

CResourceString::CResourceString(HMODULE module, UINT_PTR idOrText)
{
    if (IS_INTRESOURCE(idOrText)) {
        if (idOrText != 0)
            Load(module, (UINT)idOrText);
    } else {
        m_text = reinterpret_cast<const char*>(idOrText);
    }
}

CResourceString::~CResourceString()
{
    Free();
}

void CResourceString::Free()
{
    delete[] m_owned;
    m_owned = nullptr;
    m_ownedSize = 0;
    m_text = nullptr;
}

BOOL CResourceString::Allocate(size_t size)
{
    Free();
    m_owned = new (std::nothrow) char[size];
    if (m_owned == nullptr)
        return FALSE;
    m_ownedSize = size;
    m_owned[0] = '\0';
    return TRUE;
}

BOOL CResourceString::Load(HMODULE module, UINT id)
{
    Free();
    for (size_t size = kGrowStep;; size += kGrowStep) {
        if (!Allocate(size))
            return FALSE;
        int count = LoadStringA(module, id, m_owned, (int)size);
        if (count <= 0) {
            Free();
            return FALSE;
        }
        // LoadStringA cuts silently: only a count below size - 1 proves the whole string came.
        if ((size_t)count < size - 1)
            break;
    }
    m_owned[m_ownedSize - 1] = '\0';
    m_text = m_owned;
    return TRUE;
}

BOOL CResourceString::FormatV(HMODULE module, UINT id, va_list args)
{
    CResourceString format(module, (UINT_PTR)LOWORD(id));
    Free();
    if (format.Text() == nullptr)
        return FALSE;
    for (size_t size = kGrowStep;; size += kGrowStep) {
        if (!Allocate(size))
            return FALSE;
        // A va_list may be walked only once: each attempt formats from a fresh copy.
        va_list attempt;
        va_copy(attempt, args);
        int n = _vsnprintf(m_owned, size, format.Text(), attempt);
        va_end(attempt);
        // msvcrt gives -1 when it cuts and no terminator on an exact fit, so a result of
        // size - 1 is retried too.
        if (n >= 0 && (size_t)n < size - 1)
            break;
    }
    m_owned[m_ownedSize - 1] = '\0';
    m_text = m_owned;
    return TRUE;
}

BOOL CResourceString::Format(HMODULE module, UINT id, ...)
{
    va_list args;
    va_start(args, id);
    BOOL ok = FormatV(module, id, args);
    va_end(args);
    return ok;
}
