// Exports of the overlays. Each makes one item and hands it to the display, which draws and
// lists it: TRUE when it was added. Symbol and UU line positions are milliseconds, the raw
// lines' and both polylines' sequences of the display's time axis.
#include "display/ScopeDisplay.h"
#include "TsScope32.h"
#include "window/ScopeWindow.h"

namespace {

// `make` returns the item for the display, or NULL when it could not be made.
template <class Make>
BOOL Add(HWND scope, Make make)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) {
        CScopeDisplay* display = e.Display();
        // The item is built from the same display that receives it, so its time conversion fits
        // that display. No export here touches or deletes the item after this call.
        return display->AddOverlay(make(*display));
    });
}

// Converts at the moment of the call. The item is given the sequence, not the milliseconds.
double Sequences(const CScopeDisplay& display, float ms)
{
    return display.MStoSequences(ms);
}

// The type of the values selects the item: short for raw data, float for the UU form. The baseline
// keeps the type its caller passes, int for raw and float for UU.
template <typename Value, typename Baseline>
BOOL AddPolyline(HWND scope, int channelOffset, int colorCode, const Value* values, int start, int count,
                 Baseline baseline)
{
    return Add(scope, [&](CScopeDisplay&) {
        // The cast keeps all 32 bits, so a sequence above 2147483647, which a host can pass only
        // as a negative int, arrives whole: -2 becomes 4294967294.
        auto* item = new TDataOverlay<Value>(channelOffset, colorCode, (UINT)start, baseline);
        if (item)
            item->Copy(values, count);   // an item left without data is refused by the display
        return item;
    });
}

}  // namespace

// The value and baseline are raw, but the position is in milliseconds and is converted, unlike the
// positions of the other raw items here.
BOOL WINAPI SCOPE_DrawSymbol(HWND scope, int kind, int channelOffset, short value, float positionMs, int colorCode,
                             int baseline)
{
    return Add(scope, [&](CScopeDisplay& d) {
        return new CSymbolOverlay(kind, channelOffset, colorCode, Sequences(d, positionMs), value, baseline);
    });
}

// Differs from SCOPE_DrawSymbol in the item class and in taking value and baseline as floats.
BOOL WINAPI SCOPE_DrawSymbolUU(HWND scope, int kind, int channelOffset, float value, float positionMs,
                               int colorCode, float baseline)
{
    return Add(scope, [&](CScopeDisplay& d) {
        return new CSymbolOverlayUU(kind, channelOffset, colorCode, Sequences(d, positionMs), value, baseline);
    });
}

// The raw form has no baseline parameter and passes 0. The start is already a sequence, so no time
// conversion takes place.
BOOL WINAPI SCOPE_OverlayData(HWND scope, int channelOffset, int colorCode, const short* values, int start,
                              int count)
{
    return AddPolyline(scope, channelOffset, colorCode, values, start, count, 0);
}

BOOL WINAPI SCOPE_OverlayDataUU(HWND scope, int channelOffset, int colorCode, const float* values, int start,
                                int count, float baseline)
{
    return AddPolyline(scope, channelOffset, colorCode, values, start, count, baseline);
}

// The same value goes to both ends, which keeps the line level. x1 and x2 are used as sequences
// without conversion.
BOOL WINAPI SCOPE_DrawHLine(HWND scope, int channelOffset, short value, int x1, int x2, int colorCode,
                            int baseline)
{
    return Add(scope, [&](CScopeDisplay&) {
        return new CHLineOverlay(channelOffset, colorCode, (UINT)x1, value, (UINT)x2, value, baseline);
    });
}

// Both ends are converted separately. A value of 5.0 from 100 to 200 ms gives two points at 5.0,
// placed at the sequences of 100 ms and 200 ms.
BOOL WINAPI SCOPE_DrawHLineUU(HWND scope, int channelOffset, float value, float x1Ms, float x2Ms, int colorCode,
                              float baseline)
{
    return Add(scope, [&](CScopeDisplay& d) {
        return new CHLineOverlayUU(channelOffset, colorCode, Sequences(d, x1Ms), value, Sequences(d, x2Ms), value,
                                   baseline);
    });
}

// Needs no value or baseline, just the sequence x, so there is no separate UU form.
BOOL WINAPI SCOPE_DrawVLine(HWND scope, int kind, int channelOffset, int colorCode, int x)
{
    return Add(scope, [&](CScopeDisplay&) { return new CVLineOverlay(kind, channelOffset, colorCode, (UINT)x); });
}

// The y values come as int but the item takes short, so they must lie between -32768 and 32767 to
// arrive unchanged.
BOOL WINAPI SCOPE_DrawDiagonalLine(HWND scope, int channelOffset, int x1, int y1, int x2, int y2, int colorCode,
                                   int baseline)
{
    return Add(scope, [&](CScopeDisplay&) {
        return new CDiagonalLineOverlay(channelOffset, colorCode, (UINT)x1, (short)y1, (UINT)x2, (short)y2,
                                        baseline);
    });
}

// The parameters give both y values first and then both times, whereas the raw form alternates x
// and y. All four are floats, so the compiler will not notice a mixed-up call.
BOOL WINAPI SCOPE_DrawDiagonalLineUU(HWND scope, int channelOffset, float y1, float y2, float x1Ms, float x2Ms,
                                     int colorCode, float baseline)
{
    return Add(scope, [&](CScopeDisplay& d) {
        // Puts the arguments back into the x1, y1, x2, y2 order of the constructor.
        return new CDiagonalLineOverlayUU(channelOffset, colorCode, Sequences(d, x1Ms), y1, Sequences(d, x2Ms), y2,
                                          baseline);
    });
}
