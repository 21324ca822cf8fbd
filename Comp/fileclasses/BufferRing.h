#pragma once
// Rings of sample-buffer descriptors over one contiguous sample array, in the layout the scope
// display reads: a circular doubly linked list in which each descriptor points at its own slice.
#include <windows.h>
#include <stdint.h>
#include <string.h>

#include "HeapArray.h"

// The scope display's public header defines the same two types under the same guard, so that a
// ring's descriptors are handed to the display as they are.
#ifndef TS_BUFFER_DESCRIPTORS_DEFINED
#define TS_BUFFER_DESCRIPTORS_DEFINED
struct ShortBufferDescriptor {
    DWORD sampleCount;
    DWORD reserved;              // 0
    short* data;
    BYTE* auxiliary;             // NULL for none
    ShortBufferDescriptor* next;
    ShortBufferDescriptor* previous;
};

struct FloatBufferDescriptor {
    DWORD sampleCount;
    DWORD reserved;              // 0
    float* data;
    FloatBufferDescriptor* next;
    FloatBufferDescriptor* previous;
};
#endif

template <typename Descriptor, typename Sample>
class CBufferRing {
public:
    CBufferRing() = default;
    CBufferRing(const CBufferRing&) = delete;
    CBufferRing& operator=(const CBufferRing&) = delete;

    // buffers descriptors of samplesPerBuffer samples each, linked in a circle. FALSE, with an
    // empty ring, for no buffers, fewer than one sample, more samples in all than a 32-bit
    // count holds, or a failed allocation. The samples are not initialised.
    BOOL Build(unsigned buffers, int samplesPerBuffer)
    {
        Free();
        if (buffers == 0 || samplesPerBuffer < 1 ||
            (uint64_t)buffers * (unsigned)samplesPerBuffer > UINT32_MAX)
            return FALSE;
        const unsigned perBuffer = (unsigned)samplesPerBuffer;
        if (!ResizeDescriptors(buffers) || !samples.Resize(buffers * perBuffer)) {
            Free();
            return FALSE;
        }
        Descriptor* d = descriptors.GetData();
        for (unsigned i = 0; i < buffers; ++i) {
            Descriptor* following = &d[(i + 1) % buffers];
            d[i].sampleCount = perBuffer;
            d[i].data = samples.GetData() + (size_t)i * perBuffer;
            d[i].next = following;
            following->previous = &d[i];
        }
        return TRUE;
    }

    void Free()
    {
        descriptors.Free();
        samples.Free();
    }

    // Resizes the descriptor array and zeroes every descriptor.
    BOOL ResizeDescriptors(unsigned count)
    {
        BOOL ok = descriptors.Resize(count);
        ClearDescriptors();
        return ok;
    }
    void ClearDescriptors()
    {
        if (descriptors.GetCount() != 0)
            memset(descriptors.GetData(), 0, descriptors.GetCount() * sizeof(Descriptor));
    }
    void ClearSamples()
    {
        if (samples.GetCount() != 0)
            memset(samples.GetData(), 0, samples.GetCount() * sizeof(Sample));
    }

    // The first descriptor is what the host hands to the display as the ring.
    Descriptor* GetDescriptors() const { return descriptors.GetData(); }
    unsigned GetBufferCount() const { return descriptors.GetCount(); }
    Sample* GetSamples() const { return samples.GetData(); }
    unsigned GetSampleCount() const { return samples.GetCount(); }

protected:
    CHeapArray<Descriptor> descriptors;
    CHeapArray<Sample> samples;
};

class CShortBufferRing : public CBufferRing<ShortBufferDescriptor, short> {
public:
    // The auxiliary bytes go with the ring they were made for.
    BOOL Build(unsigned buffers, int samplesPerBuffer)
    {
        auxiliary.Free();
        return CBufferRing::Build(buffers, samplesPerBuffer);
    }
    void Free()
    {
        auxiliary.Free();
        CBufferRing::Free();
    }

    // Gives each buffer samplesPerBuffer / divisor bytes of one new array; a divisor of 0 takes
    // them away. On failure no descriptor keeps an auxiliary pointer.
    BOOL SetAuxiliary(unsigned divisor);

private:
    CHeapArray<BYTE> auxiliary;
};

class CFloatBufferRing : public CBufferRing<FloatBufferDescriptor, float> {
};
