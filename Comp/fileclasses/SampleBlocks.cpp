/*
 * Owns samples as bare heap blocks whose count and pointer change together. Both Allocate methods
 * return at once when the count already matches; otherwise they free everything first and go
 * through Reallocate, and the destructors end in the same Free. On the short block, samples must
 * be sized before the auxiliary bytes, since a new sample count discards those.
 */
#include "SampleBlocks.h"

#include <stddef.h>

#include "BufferRing.h"
#include "HeapMemory.h"

static_assert(offsetof(CShortBlock, sampleCount) == offsetof(ShortBufferDescriptor, sampleCount),
              "block and descriptor disagree");
static_assert(offsetof(CShortBlock, reserved) == offsetof(ShortBufferDescriptor, reserved),
              "block and descriptor disagree");
static_assert(offsetof(CShortBlock, data) == offsetof(ShortBufferDescriptor, data),
              "block and descriptor disagree");
static_assert(offsetof(CShortBlock, auxiliary) == offsetof(ShortBufferDescriptor, auxiliary),
              "block and descriptor disagree");

namespace {

// Frees *block and takes count elements in its place; a negative count is refused, 0 leaves
// no block.
template <typename T>
BOOL Reallocate(T*& block, int count)
{
    FreeMemory(block);
    block = NULL;
    // The old block is already gone here, even for a refused negative count. Testing before the
    // cast keeps -1 from turning into a huge size_t.
    if (count <= 0)
        return count == 0;
    block = static_cast<T*>(AllocElements((size_t)count, sizeof(T)));
    return block != NULL;
}

}  // namespace

CShortBlock::CShortBlock() : sampleCount(0), reserved(0), data(NULL), auxiliary(NULL)
{
}

CShortBlock::~CShortBlock()
{
    Free();
}

BOOL CShortBlock::Allocate(int samples)
{
    if (samples == sampleCount)
        return TRUE;
    Free();
    if (!Reallocate(data, samples))
        return FALSE;
    // Set only after success: a failed request leaves 0, so asking for the same count again really
    // allocates.
    sampleCount = samples;
    return TRUE;
}

BOOL CShortBlock::AllocateAux(int bytes)
{
    return Reallocate(auxiliary, bytes);
}

void CShortBlock::Free()
{
    FreeMemory(data);
    FreeMemory(auxiliary);
    data = NULL;
    auxiliary = NULL;
    sampleCount = 0;
}

CDwordBlock::CDwordBlock() : count(0), reserved(0), data(NULL)
{
}

CDwordBlock::~CDwordBlock()
{
    Free();
}

BOOL CDwordBlock::Allocate(int newCount)
{
    if (newCount == count)
        return TRUE;
    Free();
    if (!Reallocate(data, newCount))
        return FALSE;
    count = newCount;
    return TRUE;
}

void CDwordBlock::Free()
{
    FreeMemory(data);
    data = NULL;
    count = 0;
}
