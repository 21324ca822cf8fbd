/*
 * Checks how the sample and DWORD blocks allocate, reuse and release their memory. The same count
 * again keeps the buffer, another count replaces it, and a negative count or a failed allocation
 * leaves the block empty. LiveAllocations is compared with a count taken at the start of a test to
 * find leaks, and ScopedAllocFailure makes allocations fail while it is in scope.
 */
#include "SampleBlocks.h"

#include "AllocSeam.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortBlock, AllocateSequence)
{
    // Each step from the state the previous one left.
    struct Step {
        int samples;
        BOOL result;
        int countAfter;
        // False is not tested as a different pointer, since the allocator may hand out the address
        // just freed.
        bool keepsBlock;   // the same data pointer as before the step
    };
    const Step steps[] = {
        {0, TRUE, 0, true},
        {100, TRUE, 100, false},
        {100, TRUE, 100, true},
        {-1, FALSE, 0, false},   // refused, and the old block is gone
        {0, TRUE, 0, true},
        {8, TRUE, 8, false},
    };
    CShortBlock block;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "Allocate(" << s.samples << ")");
        short* before = block.data;
        EXPECT_EQ(s.result, block.Allocate(s.samples));
        EXPECT_EQ(s.countAfter, block.sampleCount);
        EXPECT_EQ(s.countAfter != 0, block.data != NULL);
        if (s.keepsBlock) {
            EXPECT_EQ(before, block.data);
        }
        if (block.data != NULL)
            block.data[block.sampleCount - 1] = 7;   // the whole block is there
    }
}

TEST(ShortBlock, NewCountFreesTheAuxiliaryBytes)
{
    long live = LiveAllocations();
    {
        CShortBlock block;
        ASSERT_TRUE(block.Allocate(16));
        ASSERT_TRUE(block.AllocateAux(4));
        ASSERT_TRUE(block.AllocateAux(8));   // replaces, does not leak
        EXPECT_EQ(live + 2, LiveAllocations());
        // A new count drops the auxiliary bytes with the old samples, so of the two live
        // allocations one remains: the new data.
        ASSERT_TRUE(block.Allocate(32));
        EXPECT_EQ(NULL, block.auxiliary);
        EXPECT_EQ(live + 1, LiveAllocations());
        ASSERT_TRUE(block.AllocateAux(8));
        block.Free();
        EXPECT_EQ(0, block.sampleCount);
        EXPECT_EQ(NULL, block.data);
        EXPECT_EQ(NULL, block.auxiliary);
        EXPECT_EQ(live, LiveAllocations());
        // Filled again so that the destructor has both buffers to release at the closing brace.
        ASSERT_TRUE(block.Allocate(4));
        ASSERT_TRUE(block.AllocateAux(4));
    }
    EXPECT_EQ(live, LiveAllocations());   // the destructor frees both
}

TEST(ShortBlock, FailedAllocationLeavesCountZero)
{
    CShortBlock block;
    ASSERT_TRUE(block.Allocate(16));
    ScopedAllocFailure fail(0);
    // The 16 samples held before are given up too: a failed change of size ends with no block, not
    // the old one.
    EXPECT_FALSE(block.Allocate(32));
    EXPECT_EQ(0, block.sampleCount);
    EXPECT_EQ(NULL, block.data);
    EXPECT_FALSE(block.AllocateAux(4));
    EXPECT_EQ(NULL, block.auxiliary);
}

TEST(DwordBlock, AllocateAndFree)
{
    long live = LiveAllocations();
    CDwordBlock block;
    ASSERT_TRUE(block.Allocate(10));
    DWORD* data = block.data;
    data[9] = 0xDEADBEEF;
    EXPECT_TRUE(block.Allocate(10));
    EXPECT_EQ(data, block.data);
    EXPECT_FALSE(block.Allocate(-4));
    EXPECT_EQ(0, block.count);
    EXPECT_EQ(live, LiveAllocations());
    {
        // The inner scope ends the forced failure, so the Allocate(3) after it can succeed.
        ScopedAllocFailure fail(0);
        EXPECT_FALSE(block.Allocate(3));
    }
    EXPECT_EQ(0, block.count);
    ASSERT_TRUE(block.Allocate(3));
    block.Free();
    EXPECT_EQ(0, block.count);
    EXPECT_EQ(NULL, block.data);
    EXPECT_EQ(live, LiveAllocations());
}

}  // namespace
