#pragma once
// malloc-owned sample storage of the scope device driver. CShortBlock's fields lie where a short
// buffer descriptor's first four do, so the driver can embed one as a one-buffer ring.
#include <windows.h>

class CShortBlock {
public:
    CShortBlock();
    ~CShortBlock();
    CShortBlock(const CShortBlock&) = delete;
    CShortBlock& operator=(const CShortBlock&) = delete;

    // The same count keeps the block; otherwise samples and auxiliary bytes are freed and a new
    // uninitialised block is taken. FALSE, with a count of 0, on failure or a negative count.
    BOOL Allocate(int samples);
    // Replaces the auxiliary bytes.
    BOOL AllocateAux(int bytes);
    void Free();

    int sampleCount;
    DWORD reserved;
    short* data;
    BYTE* auxiliary;
};

class CDwordBlock {
public:
    CDwordBlock();
    ~CDwordBlock();
    CDwordBlock(const CDwordBlock&) = delete;
    CDwordBlock& operator=(const CDwordBlock&) = delete;

    BOOL Allocate(int count);
    void Free();

    int count;
    DWORD reserved;
    DWORD* data;
};
