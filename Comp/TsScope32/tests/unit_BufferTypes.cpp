// A host's buffer rings are handed to the display as they are: the ring descriptors and the
// display's buffer records are one type, whichever header comes first (unit_Library.cpp
// includes them the other way round).
#include <gtest/gtest.h>

#include <type_traits>

#include "BufferRing.h"
#include "TsScope32.h"

static_assert(std::is_same_v<SCOPE_ShortBuffer, ShortBufferDescriptor>, "int16 ring descriptor");
static_assert(std::is_same_v<SCOPE_FloatBuffer, FloatBufferDescriptor>, "float ring descriptor");

TEST(ScopeBufferTypes, RingsAreHandedOverWithoutACast)
{
    CShortBufferRing shorts;
    CFloatBufferRing floats;
    ASSERT_TRUE(shorts.Build(2, 1024));
    ASSERT_TRUE(floats.Build(2, 64));
    SCOPE_ShortBuffer* ring = shorts.GetDescriptors();
    SCOPE_FloatBuffer* floatRing = floats.GetDescriptors();
    EXPECT_EQ(ring, ring->next->next);
    EXPECT_EQ(1024u, ring->sampleCount);
    EXPECT_EQ(floatRing, floatRing->previous->previous);
}
