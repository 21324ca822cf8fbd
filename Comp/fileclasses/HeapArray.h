#pragma once
// An owning array of plain elements on the heap: the report buffers of the HID manager, the
// descriptors and samples of the buffer rings.
#include <windows.h>

#include <type_traits>

#include "HeapMemory.h"

template <typename T>
class CHeapArray {
    static_assert(std::is_trivial<T>::value, "elements are left uninitialised");

public:
    CHeapArray() : data(NULL), count(0) {}
    ~CHeapArray() { Free(); }
    CHeapArray(const CHeapArray&) = delete;
    CHeapArray& operator=(const CHeapArray&) = delete;

    // The same count keeps the block and its contents. Any other count frees the block and,
    // above 0, takes a new uninitialised one; on failure the array is left empty.
    BOOL Resize(unsigned newCount)
    {
        if (newCount == count)
            return TRUE;
        Free();
        if (newCount == 0)
            return TRUE;
        T* block = static_cast<T*>(AllocElements(newCount, sizeof(T)));
        if (block == NULL)
            return FALSE;
        data = block;
        count = newCount;
        return TRUE;
    }

    // The named forms check the element size at compile time.
    BOOL ResizeByte(unsigned newCount)
    {
        static_assert(sizeof(T) == 1, "not a byte array");
        return Resize(newCount);
    }
    BOOL ResizeShort(unsigned newCount)
    {
        static_assert(sizeof(T) == 2, "not a 16-bit array");
        return Resize(newCount);
    }
    BOOL ResizeDword(unsigned newCount)
    {
        static_assert(sizeof(T) == 4, "not a 32-bit array");
        return Resize(newCount);
    }

    void Free()
    {
        FreeMemory(data);
        data = NULL;
        count = 0;
    }

    T* GetData() const { return data; }
    unsigned GetCount() const { return count; }

private:
    T* data;
    unsigned count;
};
