#pragma once
// Test-build allocator for the library's heap arrays: every block is followed by guard bytes,
// checked when the block is freed, so that a write past a report buffer is caught.

// Blocks freed so far whose guard bytes had been overwritten.
long OverrunBlocks();
