/*
 * Swaps in a zero-filled array; the count is set last, so a failed allocation leaves the object
 * empty.
 */
#include "ValueArray.h"

#include <new>

bool CValueArray::Allocate(UINT count)
{
    Release();
    if (count == 0)
        return true;
    m_values.reset(new (std::nothrow) double[count]());
    if (!m_values)
        return false;
    m_count = count;
    return true;
}

void CValueArray::Release()
{
    m_values.reset();
    m_count = 0;
}
