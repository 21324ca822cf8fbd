#pragma once
// A sweep display over the ramp ring of DataRig, and a look for a colour around a pixel.
#include "DataRig.h"

// `span` sequences per sweep at 1 µs each; `flags` ORed into the display's.
struct SweepRig : DataRig {
    explicit SweepRig(UINT span = 1024, UINT flags = 0, unsigned buffers = 4, int perBuffer = 1024)
        : DataRig(buffers, perBuffer)
    {
        EXPECT_TRUE(SCOPE_ChangeMode(scope, SCOPE_MODE_SWEEP));
        const SCOPE_Timebase tb = {0.001, span};
        EXPECT_TRUE(SCOPE_SetTimebases(scope, &tb, 1));
        if (flags)
            SCOPE_SetFlags(scope, SCOPE_OP_OR, flags);
        SCOPE_SetFullScreenThreshold(scope, 0.0f);
        EXPECT_TRUE(SCOPE_SetDataBuffers(scope, ring.GetDescriptors(), NULL, NULL, NULL, (int)buffers));
        host.ClearNotifications();
    }
    CSweepDisplay* Sweep() const { return static_cast<CSweepDisplay*>(Display()); }
};

// The colour at the pixel or one of its eight neighbours.
inline bool ColourNear(const CDibCanvas& c, POINT p, COLORREF colour)
{
    for (int y = p.y - 1; y <= p.y + 1; ++y)
        for (int x = p.x - 1; x <= p.x + 1; ++x)
            if (c.At(x, y) == colour)
                return true;
    return false;
}
