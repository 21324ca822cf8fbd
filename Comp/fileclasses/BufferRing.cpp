/*
 * Fixes the descriptor layouts at compile time and gives each buffer of a built ring its slice of
 * one auxiliary array. SetAuxiliary relies on the sample counts that Build stored; it changes only
 * the auxiliary pointers, while the ring owns the bytes behind them.
 */
#include "BufferRing.h"

#include <stddef.h>

// The display reads these records; on the 32-bit build they are its 24- and 20-byte layouts.
#ifdef _WIN64
static_assert(sizeof(ShortBufferDescriptor) == 40, "short descriptor size");
static_assert(sizeof(FloatBufferDescriptor) == 32, "float descriptor size");
#else
static_assert(sizeof(ShortBufferDescriptor) == 24, "short descriptor size");
static_assert(offsetof(ShortBufferDescriptor, sampleCount) == 0, "short descriptor layout");
static_assert(offsetof(ShortBufferDescriptor, reserved) == 4, "short descriptor layout");
static_assert(offsetof(ShortBufferDescriptor, data) == 8, "short descriptor layout");
static_assert(offsetof(ShortBufferDescriptor, auxiliary) == 12, "short descriptor layout");
static_assert(offsetof(ShortBufferDescriptor, next) == 16, "short descriptor layout");
static_assert(offsetof(ShortBufferDescriptor, previous) == 20, "short descriptor layout");
static_assert(sizeof(FloatBufferDescriptor) == 20, "float descriptor size");
static_assert(offsetof(FloatBufferDescriptor, sampleCount) == 0, "float descriptor layout");
static_assert(offsetof(FloatBufferDescriptor, reserved) == 4, "float descriptor layout");
static_assert(offsetof(FloatBufferDescriptor, data) == 8, "float descriptor layout");
static_assert(offsetof(FloatBufferDescriptor, next) == 12, "float descriptor layout");
static_assert(offsetof(FloatBufferDescriptor, previous) == 16, "float descriptor layout");
#endif

BOOL CShortBufferRing::SetAuxiliary(unsigned divisor)
{
    const unsigned buffers = descriptors.GetCount();
    ShortBufferDescriptor* d = descriptors.GetData();
    unsigned perBuffer = 0;
    // Build gives all descriptors the same count, so the first one speaks for the ring. The
    // remainder is dropped: 1000 samples with a divisor of 300 give 3 bytes.
    if (divisor != 0 && buffers != 0)
        perBuffer = d[0].sampleCount / divisor;
    // Build caps the samples at a 32-bit count, so the bytes (at most one per sample) fit too.
    BOOL ok = auxiliary.Resize(buffers * perBuffer);
    // Pointers are rewritten on failure too, so that none refers to the former array. With 3 bytes
    // per buffer, the slices start at 0, 3, 6 and so on.
    for (unsigned i = 0; i < buffers; ++i)
        d[i].auxiliary = (ok && perBuffer != 0) ? auxiliary.GetData() + (size_t)i * perBuffer : NULL;
    return ok;
}
