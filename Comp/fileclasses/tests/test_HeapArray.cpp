#include "HeapArray.h"

#include "AllocSeam.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

namespace {

TEST(HeapArray, SameCountKeepsBlockAndContents)
{
    CHeapArray<short> samples;
    ASSERT_TRUE(samples.ResizeShort(16));
    short* block = samples.GetData();
    for (int i = 0; i < 16; ++i)
        block[i] = (short)(i * 3);
    EXPECT_TRUE(samples.ResizeShort(16));
    EXPECT_EQ(block, samples.GetData());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i * 3, samples.GetData()[i]);
}

TEST(HeapArray, ResizeSequence)
{
    // Each step from the state the previous one left.
    struct Step {
        unsigned count;
        BOOL result;
        unsigned countAfter;
        bool hasData;
    };
    const Step steps[] = {
        {0, TRUE, 0, false},   // empty stays empty
        {8, TRUE, 8, true},
        {3, TRUE, 3, true},
        {0, TRUE, 0, false},   // 0 frees the block
        {1, TRUE, 1, true},
    };
    long liveBefore = LiveAllocations();
    {
        CHeapArray<BYTE> bytes;
        for (const Step& s : steps) {
            EXPECT_EQ(s.result, bytes.ResizeByte(s.count)) << "count " << s.count;
            EXPECT_EQ(s.countAfter, bytes.GetCount());
            EXPECT_EQ(s.hasData, bytes.GetData() != NULL);
            EXPECT_EQ(liveBefore + (s.hasData ? 1 : 0), LiveAllocations());
        }
    }
    EXPECT_EQ(liveBefore, LiveAllocations());   // the destructor gives the block back
}

TEST(HeapArray, FailedAllocationLeavesItEmpty)
{
    CHeapArray<DWORD> words;
    ASSERT_TRUE(words.ResizeDword(4));
    long liveBefore = LiveAllocations();
    {
        ScopedAllocFailure fail(0);
        EXPECT_FALSE(words.ResizeDword(5));
    }
    EXPECT_EQ(0u, words.GetCount());
    EXPECT_EQ(NULL, words.GetData());
    EXPECT_EQ(liveBefore - 1, LiveAllocations());   // the old block went, no new one came
    // The same count as the (empty) array: nothing to do.
    EXPECT_TRUE(words.ResizeDword(0));
}

TEST(HeapArray, FreeEmpties)
{
    CHeapArray<short> a;
    ASSERT_TRUE(a.Resize(10));
    a.Free();
    EXPECT_EQ(0u, a.GetCount());
    EXPECT_EQ(NULL, a.GetData());
    a.Free();   // twice is harmless
}

TEST(HeapMemory, ElementCountThatWrapsIsRefused)
{
    struct Case {
        size_t count;
        size_t size;
        bool allocates;
    };
    const Case cases[] = {
        {SIZE_MAX / 2 + 1, 2, false},   // wraps to 0 bytes
        {SIZE_MAX / 4 + 2, 4, false},   // wraps to 4 bytes
        {SIZE_MAX, 24, false},
        {16, 24, true},
        {0, 4, true},
    };
    for (const Case& c : cases) {
        void* block = AllocElements(c.count, c.size);
        EXPECT_EQ(c.allocates, block != NULL) << c.count << " x " << c.size;
        FreeMemory(block);
    }
}

}  // namespace
