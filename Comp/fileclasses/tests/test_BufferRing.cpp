/*
 * Tests rings of short and float buffers whose descriptors form a circle over one shared sample
 * array. Build makes both arrays, SetAuxiliary adds an optional byte array, and a refused or
 * failed Build has to leave the ring empty. Leaks show as a difference from a live block count
 * that is read before the ring is built. Forced failures sit in a nested block, so the limit is
 * lifted before the checks that follow.
 */
#include "BufferRing.h"

#include "AllocSeam.h"

#include <gtest/gtest.h>

#include <set>

namespace {

template <typename Ring>
void ExpectEmpty(const Ring& ring)
{
    EXPECT_EQ(0u, ring.GetBufferCount());
    EXPECT_EQ(NULL, ring.GetDescriptors());
    EXPECT_EQ(0u, ring.GetSampleCount());
    EXPECT_EQ(NULL, ring.GetSamples());
}

// Checks what the display relies on: following next n times from the first descriptor visits
// every descriptor once, in array order, and comes back; previous does the same backwards; and
// each buffer owns its own slice of the sample array.
template <typename Ring>
void ExpectRing(const Ring& ring, unsigned buffers, int samplesPerBuffer)
{
    // Fatal, because with a wrong count the loops below could run past the array.
    ASSERT_EQ(buffers, ring.GetBufferCount());
    ASSERT_EQ(buffers * (unsigned)samplesPerBuffer, ring.GetSampleCount());
    auto* first = ring.GetDescriptors();
    auto* d = first;
    for (unsigned i = 0; i < buffers; ++i) {
        EXPECT_EQ(first + i, d) << "forward step " << i;
        EXPECT_EQ((DWORD)samplesPerBuffer, d->sampleCount);
        EXPECT_EQ(0u, d->reserved);
        EXPECT_EQ(ring.GetSamples() + i * samplesPerBuffer, d->data);
        // Checks the link back before stepping on, so a broken pair is reported at its own index.
        EXPECT_EQ(d, d->next->previous);
        d = d->next;
    }
    EXPECT_EQ(first, d);
    for (unsigned i = 0; i < buffers; ++i) {
        d = d->previous;
        // With 3 buffers the backward walk visits 2, 1, 0.
        EXPECT_EQ(first + (buffers - 1 - i), d) << "backward step " << i;
    }
    EXPECT_EQ(first, d);
}

TEST(ShortBufferRing, TwoBuffersOf1024)
{
    CShortBufferRing ring;
    ASSERT_TRUE(ring.Build(2, 1024));
    ExpectRing(ring, 2, 1024);
    ShortBufferDescriptor* d = ring.GetDescriptors();
    // 1024 shorts of 2 bytes each put the second slice 2048 bytes after the first.
    EXPECT_EQ(2048, (BYTE*)d[1].data - (BYTE*)d[0].data);
    EXPECT_EQ(&d[1], d[0].next);
    // With two buffers the same neighbour lies in both directions.
    EXPECT_EQ(&d[1], d[0].previous);
    EXPECT_EQ(&d[0], d[1].next);
    EXPECT_EQ(NULL, d[0].auxiliary);
    EXPECT_EQ(NULL, d[1].auxiliary);
}

TEST(ShortBufferRing, WalksComeBackForAnyBufferCount)
{
    // A single buffer has to link to itself both ways.
    const unsigned counts[] = {1, 2, 3, 7};
    for (unsigned n : counts) {
        SCOPED_TRACE(testing::Message() << n << " buffers");
        CShortBufferRing shorts;
        ASSERT_TRUE(shorts.Build(n, 10));
        ExpectRing(shorts, n, 10);
        CFloatBufferRing floats;
        ASSERT_TRUE(floats.Build(n, 10));
        ExpectRing(floats, n, 10);
    }
}

TEST(ShortBufferRing, RefusedSizesLeaveAnEmptyRing)
{
    struct Case {
        unsigned buffers;
        int samples;
    };
    // In 32 bits 65536 x 65537 wraps to 65536, which would pass for a valid count, and 0x10000 x
    // 0x10000 wraps to 0.
    const Case cases[] = {
        {0, 1024}, {2, 0}, {2, -1}, {65536, 65537}, {0x10000, 0x10000},   // the last two: 2^32+
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.buffers << " x " << c.samples);
        long live = LiveAllocations();
        CShortBufferRing ring;
        ASSERT_TRUE(ring.Build(3, 10));
        // The ring now holds three blocks, so the refused Build has something to release.
        ASSERT_TRUE(ring.SetAuxiliary(2));
        EXPECT_FALSE(ring.Build(c.buffers, c.samples));
        ExpectEmpty(ring);
        // The ring is still alive here, so the blocks were given back by Build and not by the
        // destructor.
        EXPECT_EQ(live, LiveAllocations());
        CFloatBufferRing floats;
        EXPECT_FALSE(floats.Build(c.buffers, c.samples));
        ExpectEmpty(floats);
    }
}

TEST(ShortBufferRing, FailedAllocationLeavesNoDescriptors)
{
    // 0: the descriptors cannot be had; 1: the samples cannot.
    for (int successes : {0, 1}) {
        SCOPED_TRACE(testing::Message() << successes << " allocations succeed");
        long live = LiveAllocations();
        CShortBufferRing ring;
        ASSERT_TRUE(ring.Build(2, 1024));
        {
            // With one success the new descriptors are allocated before the samples fail, and must
            // be given back too.
            ScopedAllocFailure fail(successes);
            EXPECT_FALSE(ring.Build(3, 512));
        }
        ExpectEmpty(ring);
        EXPECT_EQ(live, LiveAllocations());
    }
}

TEST(ShortBufferRing, RebuildReplacesTheArrays)
{
    long live = LiveAllocations();
    CShortBufferRing ring;
    ASSERT_TRUE(ring.Build(2, 16));
    ASSERT_TRUE(ring.SetAuxiliary(4));
    // One block each for descriptors, samples and auxiliary bytes.
    EXPECT_EQ(live + 3, LiveAllocations());
    ASSERT_TRUE(ring.Build(5, 8));
    ExpectRing(ring, 5, 8);
    EXPECT_EQ(live + 2, LiveAllocations());   // the auxiliary bytes went with the old ring
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_EQ(NULL, ring.GetDescriptors()[i].auxiliary);
    ring.Free();
    ExpectEmpty(ring);
    EXPECT_EQ(live, LiveAllocations());
}

TEST(ShortBufferRing, AuxiliaryBytesPerBuffer)
{
    struct Case {
        unsigned divisor;
        int bytesPerBuffer;   // -1: no auxiliary array, null pointers
    };
    // Bytes per buffer are the 10 samples divided by the divisor, rounded down: 10 / 4 = 2 and 10
    // / 3 = 3. Divisor 0, or 11 with 10 / 11 = 0, means no array, which still counts as success.
    const Case cases[] = {{4, 2}, {1, 10}, {3, 3}, {0, -1}, {11, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "divisor " << c.divisor);
        long live = LiveAllocations();
        CShortBufferRing ring;
        ASSERT_TRUE(ring.Build(3, 10));
        EXPECT_TRUE(ring.SetAuxiliary(c.divisor));
        ShortBufferDescriptor* d = ring.GetDescriptors();
        if (c.bytesPerBuffer < 0) {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(NULL, d[i].auxiliary);
            EXPECT_EQ(live + 2, LiveAllocations());
            continue;
        }
        ASSERT_NE((BYTE*)NULL, d[0].auxiliary);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i * c.bytesPerBuffer, d[i].auxiliary - d[0].auxiliary);
        EXPECT_EQ(live + 3, LiveAllocations());
    }
}

TEST(ShortBufferRing, FailedAuxiliaryLeavesNoPointers)
{
    CShortBufferRing ring;
    ASSERT_TRUE(ring.Build(3, 10));
    ASSERT_TRUE(ring.SetAuxiliary(2));
    {
        ScopedAllocFailure fail(0);
        // The bytes per buffer go from 10 / 2 = 5 to 10 / 4 = 2, so a new block is needed.
        EXPECT_FALSE(ring.SetAuxiliary(4));   // a new size: the old bytes are gone
    }
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(NULL, ring.GetDescriptors()[i].auxiliary);
    // Losing the auxiliary bytes must not disturb the links or the samples.
    ExpectRing(ring, 3, 10);
}

TEST(ShortBufferRing, ClearingSamplesAndDescriptors)
{
    CShortBufferRing ring;
    ASSERT_TRUE(ring.Build(2, 4));
    // Starts at 1 so that no sample is zero before the clearing.
    for (unsigned i = 0; i < ring.GetSampleCount(); ++i)
        ring.GetSamples()[i] = (short)(i + 1);
    ring.ClearSamples();
    for (unsigned i = 0; i < ring.GetSampleCount(); ++i)
        EXPECT_EQ(0, ring.GetSamples()[i]);

    // Zeroes the links and data pointers as well, so the ring cannot be walked until it is built
    // again.
    ring.ClearDescriptors();
    const ShortBufferDescriptor zero = {};
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(0, memcmp(&zero, &ring.GetDescriptors()[i], sizeof zero));

    // Fills the descriptors again, so the zeros found below come from ResizeDescriptors and not
    // from the clearing above.
    ASSERT_TRUE(ring.Build(2, 4));
    EXPECT_TRUE(ring.ResizeDescriptors(3));
    EXPECT_EQ(3u, ring.GetBufferCount());
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(0, memcmp(&zero, &ring.GetDescriptors()[i], sizeof zero));
}

}  // namespace
