#pragma once
// Checks the sweeps a reader hands out from the simulated device's sequence waveform (samples
// as the driver gives them: device values times 4). Each sweep must be whole, from one block and
// in order; each block must give its sweeps once, all of them, and come after the block before.
#include "SimScopeControl.h"

class CSweepOrder {
public:
    explicit CSweepOrder(unsigned sweepsPerBlock) : m_perBlock(sweepsPerBlock) {}

    // A sweep of count samples that began at a multiple of 256 samples in its block.
    void Add(const short* sweep, unsigned count)
    {
        ++sweeps;
        int block = BlockOf(sweep, count);
        if (block < 0) {
            ++torn;
            return;
        }
        if (block == m_block) {
            if (++m_run > m_perBlock)
                ++repeated;
            return;
        }
        if (m_block >= 0) {
            if (m_run < m_perBlock)
                ++incomplete;
            if (((block - m_block) & 0x3F) >= 32)   // block numbers have 6 bits
                ++stale;
        }
        m_block = block;
        m_run = 1;
        ++blocks;
    }
    // The last block may still be giving its sweeps.
    bool AllInOrder() const { return torn == 0 && repeated == 0 && stale == 0 && incomplete == 0; }

    unsigned sweeps = 0, blocks = 0;
    unsigned torn = 0;         // samples of more than one block, or out of order
    unsigned repeated = 0;     // more sweeps of a block than it holds
    unsigned stale = 0;        // a block older than the one before
    unsigned incomplete = 0;   // a block left before all its sweeps were given

private:
    static int BlockOf(const short* sweep, unsigned count)
    {
        const unsigned block = SimScopeSampleBlock((short)(sweep[0] / 4));
        for (unsigned i = 0; i < count; ++i) {
            short value = (short)(sweep[i] / 4);
            if (SimScopeSampleBlock(value) != block || SimScopeSampleIndex(value) != (i & 0xFF))
                return -1;
        }
        return (int)block;
    }

    unsigned m_perBlock;
    int m_block = -1;
    unsigned m_run = 0;
};
