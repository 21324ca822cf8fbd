#pragma once
// An owned array of doubles for a value list computed at run time. The owner attaches it to a
// property with SetValueList and SetValueCount; the array must outlive that attachment.
#include <windows.h>

#include <memory>

class CValueArray {
public:
    CValueArray() = default;
    CValueArray(const CValueArray&) = delete;
    CValueArray& operator=(const CValueArray&) = delete;

    // Releases the old array and allocates count doubles (none for 0); false when that failed.
    bool Allocate(UINT count);
    double* GetData() const { return m_values.get(); }
    UINT GetCount() const { return m_count; }
    void Release();

private:
    std::unique_ptr<double[]> m_values;
    UINT m_count = 0;
};
