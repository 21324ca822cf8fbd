// The kinds of outside input: records, rings, overlays, settings, window messages and the pure
// parts. Each builds one random input and hands it over; the answers are not judged here (the
// component tests do that) but nothing may fault, trap or hang.
#include "FuzzRig.h"

#include <math.h>
#include <string.h>

#include <memory>
#include <string>

#include "drawing/SampleMapper.h"
#include "drawing/TraceRecord.h"
#include "panes/TickEngine.h"
#include "Profile.h"
#include "StrUtil.h"
#include "window/SavedSettings.h"

// The profile and section of the round trip in FuzzSettings: the display saves to them, single
// keys are altered, and the display loads them again.
const char FUZZ_PROFILE[] = "fuzz";
const char FUZZ_SECTION[] = "Scope";

// Draws from four sources with equal chance: small numbers around zero, the listed edges, any 32
// bits, and a middling range. The first two are needed because a plain 32-bit draw would hit one
// given value, such as 0, about once in four billion calls.
int CFuzzRandom::Int()
{
    static const int EDGES[] = {0, 1, -1, 2, 3, 17, 18, 19, 255, 256, 1023, 1024, 1025, 32767, -32768, 65535,
                                65536, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    switch (Below(4)) {
    case 0: return Between(-4, 40);
    case 1: return EDGES[Below(sizeof(EDGES) / sizeof(EDGES[0]))];
    case 2: return (int)Bits();
    default: return Between(-2000, 5000);
    }
}

// Like Int, a mix of four sources: listed edges, fractions, raw bit patterns and whole numbers.
// Callers have to expect NaN and infinities from it, so a comparison on the result can be false
// both ways.
float CFuzzRandom::Float()
{
    static const float EDGES[] = {0.0f, -0.0f, NAN, -NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 3.4e38f, -3.4e38f,
                                  1e-30f, 1.4e-45f, 1.0f, -1.0f, 0.5f, 2.0f, 32767.0f, -32768.0f, 2147483648.0f,
                                  -2147483904.0f, 4294967296.0f};
    switch (Below(4)) {
    case 0: return EDGES[Below(sizeof(EDGES) / sizeof(EDGES[0]))];
    // The divisor runs from 1 to 100, so this case gives finite values only.
    case 1: return (float)Between(-40000, 40000) / (float)(1 + Below(100));
    case 2: {
        const uint32_t bits = Bits();
        float f;
        // Copying the bits makes each 32-bit pattern possible, denormals included. A pattern whose
        // exponent bits are all set is a NaN or an infinity, about one draw in 256 here.
        memcpy(&f, &bits, sizeof(f));
        return f;
    }
    default: return (float)Between(-1000, 1000);
    }
}

// Fills a field of the given size, sometimes to the last byte without a terminator, as a careless
// caller might. Code that needs a real string passes one byte less than its buffer and sets the
// last byte itself, as SettingValue does. A size of 0 writes nothing.
void CFuzzRandom::Text(char* text, size_t size)
{
    if (size == 0)
        return;
    static const char* const WORDS[] = {"", "nan", "inf", "-inf", "1e999", "-1e999", "0x7fffffff", "4294967297",
                                        "-2147483649", "1.5", "abc", ",", ",,,,", " ", "1,2,3,4,5,6,7,8,9,10",
                                        "-0", "1e-45", "99999999999999999999"};
    size_t n = 0;
    const uint32_t form = Below(4);
    while (n < size) {
        if (form == 0) {   // any bytes
            // Zero is left out, as it would end the text early and hide the bytes after it.
            text[n++] = (char)(1 + Below(255));
        } else {           // words and separators
            const char* w = WORDS[Below(sizeof(WORDS) / sizeof(WORDS[0]))];
            for (; *w && n < size; ++w)
                text[n++] = *w;
            if (n < size)
                text[n++] = Chance(2) ? ',' : ' ';
        }
        // Form 3 stops only once in 200 rounds and so tends to run to the end of the field, which
        // the unterminated exit below needs. The other forms stop after about 12 rounds on
        // average, if the field is long enough.
        if (Chance(form == 3 ? 200 : 12))
            break;
    }
    // Unterminated one time in four: the whole field full.
    if (Chance(4) && n == size)
        return;
    // A field that is full loses its last character to the terminator.
    text[n < size ? n : size - 1] = 0;
}

namespace {

// ---- records

void SaneTrace(SCOPE_Trace* t, UINT index)
{
    // A record that passes AreTraceRecordsUsable and that RepairTraceRecord leaves as it is:
    // stride 1 with first value 0, ranges that are neither empty nor reversed, texts that end.
    // RandomTrace damages such a record, so a bad field mostly stands among good ones and is not
    // hidden behind an earlier refusal.
    memset(t, 0, sizeof(*t));
    TSU_StrPrintf(t->name, sizeof(t->name), "trace %u", index);
    strcpy(t->units, "mV");
    t->stride = 1;
    t->color = RGB(200, 0, 0);
    t->lineWidth = 1;
    t->heightShare = 1.0f;
    t->yMax = t->fullScaleMax = 32767.0f;
    t->yMin = t->fullScaleMin = -32768.0f;
    t->scale = 1.0f;
    t->position = (int)index;
}

// A record with a few fields bad in the ways a caller gets them wrong.
void RandomTrace(CFuzzRandom& r, SCOPE_Trace* t, UINT index)
{
    SaneTrace(t, index);
    // No changes at all is a wanted outcome: valid records have to get through too. A case drawn
    // twice simply overwrites its earlier values.
    const int changes = r.Between(0, 5);
    for (int c = 0; c < changes; ++c) {
        switch (r.Below(14)) {
        case 0: t->stride = r.Chance(3) ? 0 : (UINT)r.Int(); break;
        // Aims at the first values outside the stride: a stride of 4 gives 4, 5 or 6, and 4 is
        // already refused by AreTraceRecordsUsable.
        case 1: t->firstValue = r.Chance(2) ? t->stride + r.Below(3) : (UINT)r.Int(); break;
        case 2: r.Text(t->name, sizeof(t->name)); break;
        case 3: r.Text(t->units, sizeof(t->units)); break;
        case 4: t->lineWidth = (UINT)r.Int(); break;
        case 5: t->drawDots = r.Int(); t->flags = r.Int(); break;
        case 6: t->heightShare = r.Float(); break;
        // Equal limits make the zero span that RepairTraceRecord fills from the full-scale range.
        case 7: t->yMax = r.Float(); t->yMin = r.Chance(2) ? t->yMax : r.Float(); break;
        case 8: t->scale = r.Float(); t->offset = r.Float(); break;
        case 9:   // zero or inverted full scale
            t->fullScaleMax = r.Float();
            t->fullScaleMin = r.Chance(2) ? t->fullScaleMax : r.Float();
            break;
        case 10: t->floatData = r.Int(); t->anchoredZoom = r.Int(); break;
        case 11: t->position = r.Int(); break;
        case 12: t->color = r.Bits(); break;
        // A proper interleaved layout, for instance value 2 of 5. The stride is set first because
        // the first value is drawn below it.
        default: t->stride = 1 + r.Below(8); t->firstValue = r.Below(t->stride); break;
        }
    }
}

// Gives a count of 1 to 8 in five draws of eight, and otherwise -1, 0 or something from 9 to 1000.
// FuzzSetProperties stores the result unsigned, where -1 becomes 4294967295.
int TraceCount(CFuzzRandom& r)
{
    switch (r.Below(8)) {
    case 0: return -1;
    case 1: return 0;
    case 2: return r.Between(9, 1000);
    default: return r.Between(1, 8);
    }
}

void FuzzSetTraces(FuzzRig& rig, CFuzzRandom& r)
{
    const int count = TraceCount(r);
    // For a count of -1 or 0 there is still one record, so the pointer is a real one and the call
    // is about the count alone. The null array is a separate case, one call in fifty.
    std::vector<SCOPE_Trace> traces(count > 0 ? count : 1);
    for (UINT i = 0; i < traces.size(); ++i)
        RandomTrace(r, &traces[i], i);
    SCOPE_SetTraces(rig.scope, r.Chance(50) ? NULL : traces.data(), count);
}

void FuzzUpdateTrace(FuzzRig& rig, CFuzzRandom& r)
{
    SCOPE_Trace t;
    const int n = SCOPE_GetNumTraces(rig.scope);
    // The near range is 0 to n + 1, so it holds the valid indices and the first two past the end.
    // The + 2 also keeps the bound above zero when there are no traces. The same n serves the move
    // further down.
    const UINT index = r.Chance(4) ? (UINT)r.Int() : r.Below((UINT)n + 2);
    RandomTrace(r, &t, index);
    SCOPE_UpdateTrace(rig.scope, index, r.Chance(50) ? NULL : &t);
    if (r.Chance(3))
        SCOPE_MoveTrace(rig.scope, r.Below((UINT)n + 2), r.Chance(4) ? (UINT)r.Int() : r.Below((UINT)n + 2));
}

void RandomFont(CFuzzRandom& r, LOGFONTA* f)
{
    memset(f, 0, sizeof(*f));
    // Half the draws give a negative height, which asks for a character height of up to 30 units.
    // Most of the fields below split the same way, an ordinary value or a wild one, so that many
    // fonts have just a few odd fields.
    f->lfHeight = r.Chance(2) ? -r.Between(1, 30) : r.Int();
    f->lfWidth = r.Chance(2) ? 0 : r.Int();
    f->lfEscapement = r.Chance(2) ? 0 : r.Int();
    f->lfOrientation = r.Chance(2) ? 0 : r.Int();
    f->lfWeight = r.Chance(2) ? FW_NORMAL : r.Int();
    f->lfItalic = (BYTE)r.Bits();
    f->lfUnderline = (BYTE)r.Bits();
    f->lfStrikeOut = (BYTE)r.Bits();
    f->lfCharSet = r.Chance(2) ? ANSI_CHARSET : (BYTE)r.Bits();
    f->lfOutPrecision = (BYTE)r.Bits();
    f->lfClipPrecision = (BYTE)r.Bits();
    f->lfQuality = (BYTE)r.Bits();
    f->lfPitchAndFamily = (BYTE)r.Bits();
    // The random face name gets the whole field and can lack its terminator.
    if (r.Chance(2))
        strcpy(f->lfFaceName, r.Chance(2) ? "Arial" : "MS Sans Serif");
    else
        r.Text(f->lfFaceName, sizeof(f->lfFaceName));
}

void FuzzSetProperties(FuzzRig& rig, CFuzzRandom& r)
{
    const int n = SCOPE_GetNumTraces(rig.scope);
    SCOPE_Properties p;
    std::vector<SCOPE_Trace> traces(n > 0 ? n : 1);
    // Starting from the display's present state means that a changed field meets values the
    // display already holds. If they cannot be read, a zeroed structure takes their place, so no
    // uninitialised bytes are passed on.
    if (!SCOPE_GetProperties(rig.scope, &p, traces.data(), (UINT)traces.size(), NULL))
        memset(&p, 0, sizeof(p));
    const int changes = r.Between(0, 6);
    for (int c = 0; c < changes; ++c) {
        switch (r.Below(12)) {
        case 0: p.mode = r.Chance(2) ? (int)r.Below(2) : r.Int(); break;
        case 1: p.flags = r.Bits(); break;
        case 2: p.colors[r.Below(SCOPE_COLOR_COUNT)] = r.Bits(); break;
        // Half the draws make the X range empty by setting both ends to the same value.
        case 3: p.xMin = r.Float(); p.xMax = r.Chance(2) ? p.xMin : r.Float(); break;
        case 4: p.yAxisWidth = r.Int(); break;
        case 5: RandomFont(r, &p.font); break;
        case 6: p.traceCount = (UINT)TraceCount(r); break;
        case 7: {
            static const UINT COUNTS[] = {0, 1, 2, 3, UINT_MAX};
            p.timebaseCount = COUNTS[r.Below(5)];
            break;
        }
        case 8: {
            SCOPE_Timebase& tb = p.timebases[r.Below(2)];
            tb.interval = r.Chance(2) ? -r.Double() : r.Double();
            tb.count = r.Chance(2) ? r.Below(4) : (UINT)r.Int();
            break;
        }
        case 9: p.eraseStrategy = r.Int(); break;
        case 10: p.cursorShowMask = r.Bits(); p.cursorLockMask = r.Bits(); break;
        default: memset(p.reserved1, (int)r.Bits(), sizeof(p.reserved1)); break;
        }
    }
    // The array holds as many records as the count says, up to 1000 (a caller's own mistake
    // beyond that is not the library's to survive).
    const UINT held = p.traceCount <= 1000 ? p.traceCount : 1000;
    // Case 6 may have changed the count after the array was read, so the array is fitted to it
    // again. With 2 traces in the display and a count of 5, records 2 to 4 are made here, and 0
    // and 1 are replaced one time in three. A count of 4294967295 gets 1000 records.
    traces.resize(held ? held : 1);
    for (UINT i = 0; i < traces.size(); ++i) {
        if (i >= (UINT)n || r.Chance(3))
            RandomTrace(r, &traces[i], i);
    }
    SCOPE_SetProperties(rig.scope, r.Chance(50) ? NULL : &p, r.Chance(50) ? NULL : traces.data(), NULL);
}

void FuzzCloneProperties(FuzzRig& rig, CFuzzRandom& r)
{
    int error = 0;
    // Besides the two displays there are the host window, a null handle and a random number. Each
    // side keeps its proper window in at least three calls of four, and both sides can end up with
    // the same window.
    const HWND handles[] = {rig.scope, rig.other, rig.host, NULL, (HWND)(UINT_PTR)r.Bits()};
    const HWND to = r.Chance(4) ? handles[r.Below(5)] : rig.scope;
    const HWND from = r.Chance(4) ? handles[r.Below(5)] : rig.other;
    if (r.Chance(2))
        FuzzSetTraces(rig, r);
    SCOPE_CloneProperties(to, from, r.Chance(2) ? &error : NULL);
    // Copying back now and then carries the odd state of the first display over to the second, so
    // later copies do not start from the same source each time.
    if (r.Chance(2))
        SCOPE_CloneProperties(rig.other, rig.scope, &error);
}

void FuzzTimebases(FuzzRig& rig, CFuzzRandom& r)
{
    static const int COUNTS[] = {0, 1, 2, 3, -1};
    const int count = r.Chance(3) ? r.Int() : COUNTS[r.Below(5)];
    // A count from 1 to 16 gets an array of that length. Any other count comes with two records,
    // so a callee that trusted a count of 1000 would run off the array.
    const int held = count > 0 && count <= 16 ? count : 2;
    std::vector<SCOPE_Timebase> tb(held);
    for (auto& t : tb) {
        const uint32_t form = r.Below(4);
        // One draw in four is any double, one is zero or a negative whole number, and the other
        // two are ordinary intervals from 0.001 to 0.1.
        t.interval = form == 0 ? r.Double() : form == 1 ? -(double)r.Below(3) : 0.001 * (1 + r.Below(100));
        t.count = r.Chance(3) ? (UINT)r.Int() : r.Below(4) * 512;
    }
    SCOPE_SetTimebases(rig.scope, r.Chance(50) ? NULL : tb.data(), count);
    SCOPE_Timebase back[SCOPE_MAX_TIMEBASES + 1];
    const UINT first = r.Below(4), n = r.Below(4);
    // The array has one slot above the maximum, so a request that reaches one entry too far is
    // still made with memory behind it. Both numbers are at most 3 and their sum cannot wrap.
    if (first + n <= SCOPE_MAX_TIMEBASES + 1)
        SCOPE_GetTimebases(rig.scope, back, first, n);
}

// Reads and writes cursors over a range that can start below zero or run past the last one. A
// count of zero or less comes with one record; a count above 64 ends the round without a call.
void FuzzCursors(FuzzRig& rig, CFuzzRandom& r)
{
    const int first = r.Chance(4) ? r.Int() : r.Between(-3, 20);
    const int count = r.Chance(4) ? r.Int() : r.Between(-3, 20);
    // An array as long as the count says (a longer claim than the array is the caller's fault).
    const int held = count > 0 && count <= 64 ? count : 1;
    std::vector<SCOPE_Cursor> cursors(held);
    for (auto& c : cursors) {
        c.position = r.Int();
        c.color = r.Bits();
        // Half the flags are plain 0 or 1; the rest can be any byte, which tells a test for
        // non-zero from a comparison with 1.
        c.visible = (BYTE)(r.Chance(2) ? r.Below(2) : r.Bits());
        c.locked = (BYTE)(r.Chance(2) ? r.Below(2) : r.Bits());
        c.partnerOffset = r.Int();
    }
    if (count > 64)
        return;   // not a call a caller can make with this array
    switch (r.Below(8)) {
    case 0: SCOPE_SetCursorProperties(rig.scope, r.Chance(50) ? NULL : cursors.data(), first, count); break;
    case 1: SCOPE_GetCursorProperties(rig.scope, r.Chance(50) ? NULL : cursors.data(), first, count); break;
    case 2: SCOPE_SetScopeCursor(rig.scope, r.Int(), r.Int(), r.Chance(2) ? r.Between(-2, 19) : r.Int()); break;
    case 3: SCOPE_SetActiveCursor(rig.scope, r.Chance(2) ? r.Between(-2, 19) : r.Int()); break;
    case 4: SCOPE_SetCursorsShowState(rig.scope, r.Bits()); SCOPE_SetCursorsLockedState(rig.scope, r.Bits()); break;
    case 5: SCOPE_CursorLockToPartner(rig.scope, r.Between(-2, 19), r.Int()); break;
    case 6: SCOPE_SetCursorVisibleFlag(rig.scope, r.Between(-2, 19), r.Int()); break;
    default:
        SCOPE_SetCursorFlags(rig.scope, r.Bits());
        SCOPE_ToggleAllCursorsVisible(rig.scope, r.Int());
        SCOPE_EnableDragCursor(rig.scope, r.Int());
        break;
    }
}

void FuzzFont(FuzzRig& rig, CFuzzRandom& r)
{
    LOGFONTA f;
    RandomFont(r, &f);
    SCOPE_SetFont(rig.scope, r.Chance(50) ? NULL : &f, r.Int());
    // The random font is no longer needed once SetFont has returned, so the same structure takes
    // the answer.
    SCOPE_GetFont(rig.scope, &f);
}

void FuzzColorsAndFlags(FuzzRig& rig, CFuzzRandom& r)
{
    // The near range ends two past the last colour, so the first invalid index comes up often.
    const UINT index = r.Chance(2) ? r.Below(SCOPE_COLOR_COUNT + 2) : (UINT)r.Int();
    SCOPE_SetColor(rig.scope, index, r.Bits());
    SCOPE_GetColor(rig.scope, index);
    const UINT op = r.Chance(4) ? r.Bits() : r.Below(5);
    // The bits that add and remove components and the mode bits, more often than the rest.
    const UINT bits = r.Chance(2) ? r.Bits() : (1u << r.Below(32));
    if (r.Chance(2))
        SCOPE_SetFlags(rig.scope, op, bits);
    else
        SCOPE_SetNonVisibleFlags(rig.scope, op, bits);
    if (r.Chance(4))
        SCOPE_ShowAllComponents(rig.scope, r.Int());
    if (r.Chance(3))
        SCOPE_SetEraseStrategy(rig.scope, r.Chance(2) ? r.Between(-1, 4) : r.Int());
}

void FuzzYAxisWidth(FuzzRig& rig, CFuzzRandom& r)
{
    SCOPE_SetYAxisWidth(rig.scope, r.Int());
    // The redraw puts a wild width to use at once instead of leaving it to a later kind.
    if (r.Chance(2))
        SCOPE_RedrawDisplay(rig.scope);
}

void FuzzLimitsAndZoom(FuzzRig& rig, CFuzzRandom& r)
{
    int error = 0;
    // The near range goes from two below the first trace to two past the last. The calls below
    // that take an unsigned index get the negative ones as very large numbers: -1 arrives as
    // 4294967295.
    const int trace = r.Chance(2) ? r.Between(-2, SCOPE_GetNumTraces(rig.scope) + 1) : r.Int();
    switch (r.Below(9)) {
    case 0: SCOPE_SetDisplayLimits(rig.scope, r.Float(), r.Float(), r.Chance(2) ? &error : NULL); break;
    case 1: SCOPE_XAxisAdjustZoom(rig.scope, r.Float()); break;
    case 2: SCOPE_TraceAdjustZoom(rig.scope, trace, r.Float()); break;
    case 3: SCOPE_SetThreshold(rig.scope, r.Float()); SCOPE_CenterThreshold(rig.scope); break;
    case 4: SCOPE_SetPretrigger(rig.scope, r.Int()); SCOPE_SetFullScreenThreshold(rig.scope, r.Float()); break;
    case 5: SCOPE_SequencesToMS(rig.scope, r.Float()); SCOPE_MStoSequences(rig.scope, r.Float()); break;
    case 6: SCOPE_SetEventDisplay(rig.scope, r.Chance(2) ? r.Between(-1, 4) : r.Int(), trace); break;
    case 7: {
        // These five share one signature, so a single drawn index picks the call. A new entry
        // needs the bound of the draw below raised as well.
        static BOOL (WINAPI* const TRACE_OPS[])(HWND, int) = {
            SCOPE_InvertTrace, SCOPE_FullScaleTrace, SCOPE_FullScaleMultipleTraces, SCOPE_AutoscaleTrace,
            SCOPE_AutoscaleMultipleTraces};
        TRACE_OPS[r.Below(5)](rig.scope, trace);
        break;
    }
    default:
        switch (r.Below(6)) {
        case 0: SCOPE_FullScaleXAxis(rig.scope); break;
        case 1: SCOPE_FullScaleAllAxis(rig.scope); break;
        case 2: SCOPE_MaximizeTrace(rig.scope, (UINT)trace); break;
        case 3: SCOPE_ShowTrace(rig.scope, (UINT)trace, r.Int()); break;
        case 4: SCOPE_SetActiveTrace(rig.scope, trace, r.Int()); break;
        default: SCOPE_TileTraces(rig.scope); SCOPE_UnMaximizeTrace(rig.scope); break;
        }
        break;
    }
}

void FuzzModes(FuzzRig& rig, CFuzzRandom& r)
{
    switch (r.Below(8)) {
    case 0: SCOPE_ChangeMode(rig.scope, r.Chance(2) ? (int)r.Below(2) : r.Int()); break;
    case 1: SCOPE_ResetToDefaults(rig.scope); break;
    case 2: SCOPE_ClearDisplay(rig.scope); break;
    case 3: SCOPE_FreezeLastSweep(rig.scope); break;
    case 4: SCOPE_SetPause(rig.scope, r.Int()); SCOPE_SetDisplayUpdating(rig.scope, r.Int()); break;
    case 5: SCOPE_SetSweepCount(rig.scope, r.Int()); SCOPE_SetSweepsPerRun(rig.scope, r.Int()); break;
    case 6: SCOPE_SetAutoTrigger(rig.scope, r.Int()); SCOPE_ResetAcqCounters(rig.scope); break;
    default: SCOPE_ApplyToAll(rig.scope, r.Int(), r.Int()); break;
    }
    // Rings are attached again whatever the mode call did, so the kinds that follow have data to
    // draw. The second argument is a power of two from 64 to 2048 (64 << 5).
    rig.AttachOwnRings(2 + r.Below(3), 64u << r.Below(6));
}

// ---- rings

// A ring built to be wrong in one way, its memory owned here: each element ends before an
// inaccessible page (the fuzzer's heap), so a read past an element faults.
template <typename Descriptor, typename Sample>
struct FuzzRing {
    // Descriptors hold the addresses of one another, so this vector gets its full size before the
    // links are set and must not grow afterwards. The whole object has to outlive the display's
    // use of the ring.
    std::vector<Descriptor> descriptors;
    // Each element is an allocation of its own, so its end is the end of a heap block and not the
    // start of its neighbour.
    std::vector<std::unique_ptr<std::vector<Sample>>> elements;

    // Links the descriptors into a closed double ring and then applies the one fault drawn: 0
    // varies the lengths, 1 to 4 are in the switch below, and 5 leaves the ring correct. The count
    // must be at least 1, as it serves as a divisor and as the bound of a draw.
    void Build(CFuzzRandom& r, UINT count, UINT perBuffer)
    {
        descriptors.assign(count, Descriptor());
        elements.clear();
        const uint32_t fault = r.Below(6);
        for (UINT i = 0; i < count; ++i) {
            // Unequal elements: one of them longer or shorter.
            UINT n = perBuffer;
            if (fault == 0 && r.Chance(2))
                n = r.Chance(2) ? perBuffer / (1 + r.Below(4)) : perBuffer + r.Below(100);
            // A short element can come out empty: 3 samples divided by 4 is 0. The descriptor then
            // says 0, while the vector keeps one sample so that the data pointer is not null.
            elements.emplace_back(new std::vector<Sample>(n ? n : 1));
            for (auto& s : *elements.back())
                s = (Sample)r.Between(-32768, 32767);
            descriptors[i].sampleCount = n;
            descriptors[i].data = elements.back()->data();
            descriptors[i].next = &descriptors[(i + 1) % count];
            // Adding count first keeps the unsigned sum from wrapping. For the first of 3
            // descriptors it gives 2, the last one; 0 - 1 would wrap to 4294967295, and that % 3
            // is 0.
            descriptors[i].previous = &descriptors[(i + count - 1) % count];
        }
        // The links drawn for cases 2 and 3 can be the right ones by chance, and in a ring of one
        // they are, so these faults sometimes leave the ring whole.
        const UINT k = r.Below(count);
        switch (fault) {
        case 1: descriptors[count - 1].next = NULL; break;                                 // open ring
        case 2: descriptors[k].previous = &descriptors[r.Below(count)]; break;             // wrong link back
        case 3: descriptors[k].next = &descriptors[r.Below(count)]; break;                 // short cycle
        case 4: descriptors[k].sampleCount = r.Chance(2) ? 0 : (DWORD)r.Int(); break;      // claims more
        default: break;
        }
        // A huge claim is cut to the element's size or one more, so memory for it can really be
        // supplied. An element of 256 that claims four billion ends at 256 or 257, and 257 makes
        // the element grow by one.
        if (fault == 4 && descriptors[k].sampleCount > elements[k]->size())
            descriptors[k].sampleCount = (DWORD)elements[k]->size() + (r.Chance(2) ? 0 : 1);
        if (fault == 4 && descriptors[k].sampleCount > elements[k]->size()) {
            // A claim beyond the data is the host's fault: give the element the room it claims.
            elements[k]->resize(descriptors[k].sampleCount);
            // Growing the vector may move its samples, so the pointer is taken again.
            descriptors[k].data = elements[k]->data();
        }
    }
};

void FuzzRings(FuzzRig& rig, CFuzzRandom& r)
{
    const UINT count = 1 + r.Below(5);
    // Three rings in four have power-of-two buffers from 256 to 2048 samples; the others have any
    // length from 1 to 5000.
    const UINT perBuffer = r.Chance(4) ? 1 + r.Below(5000) : 256u << r.Below(4);
    FuzzRing<SCOPE_ShortBuffer, short> shortRing, shortRing2;
    FuzzRing<SCOPE_FloatBuffer, float> floatRing, floatRing2;
    shortRing.Build(r, count, perBuffer);
    // Float rings of another length now and then.
    floatRing.Build(r, r.Chance(4) ? 1 + r.Below(5) : count, r.Chance(4) ? 1 + r.Below(5000) : perBuffer);
    shortRing2.Build(r, count, r.Chance(4) ? 1 + r.Below(5000) : perBuffer);
    floatRing2.Build(r, count, perBuffer);
    // One call in four states a count drawn without regard to the descriptors, so the number and
    // the links can disagree.
    const int claimed = r.Chance(4) ? r.Int() : (int)count;
    SCOPE_SetDataBuffers(rig.scope, r.Chance(6) ? NULL : shortRing.descriptors.data(),
                         r.Chance(2) ? NULL : shortRing2.descriptors.data(),
                         r.Chance(2) ? NULL : floatRing.descriptors.data(),
                         r.Chance(2) ? NULL : floatRing2.descriptors.data(), claimed);
    const int steps = r.Between(1, 6);
    for (int s = 0; s < steps; ++s) {
        // The usual amount goes up to three buffers and one sample, 769 for buffers of 256. One
        // draw can thus stop inside a buffer, end on its edge or go round a short ring more than
        // once.
        const UINT n = r.Chance(3) ? (UINT)r.Int() : r.Below(3 * perBuffer + 2);
        switch (r.Below(4)) {
        case 0: SCOPE_DrawData(rig.scope, n); break;
        case 1: {
            std::vector<SCOPE_Event> events(1 + r.Below(8));
            for (auto& e : events) {
                // Starts reach over four buffers and lengths over two, so events can cross buffer
                // edges, overlap, come out of order or lie beyond the samples drawn.
                e.start = r.Chance(2) ? r.Below(4 * perBuffer) : (UINT)r.Int();
                e.length = r.Chance(2) ? r.Below(2 * perBuffer) : (UINT)r.Int();
                e.reserved = r.Bits();
            }
            // With the null pointer the event count stays above zero, so the two contradict each
            // other.
            SCOPE_DrawEventData(rig.scope, n, r.Chance(8) ? NULL : events.data(), (UINT)events.size());
            break;
        }
        case 2: SCOPE_SkipData(rig.scope, n); break;
        default: SCOPE_RedrawDisplay(rig.scope); break;
        }
    }
    // The rings end here: the display lets go of them first.
    SCOPE_SetDataBuffers(rig.scope, NULL, NULL, NULL, NULL, 0);
    // The display has no buffers after the call above; the rig's own rings take over for the kinds
    // that run next.
    rig.AttachOwnRings(2 + r.Below(3), 64u << r.Below(6));
}

void FuzzDraw(FuzzRig& rig, CFuzzRandom& r)
{
    const UINT n = r.Chance(4) ? (UINT)r.Int() : r.Below(4096);
    // Two of the five cases draw, which makes plain drawing the most frequent step.
    switch (r.Below(5)) {
    case 0: SCOPE_SkipData(rig.scope, n); break;
    case 1: SCOPE_FlushData(rig.scope); break;
    case 2: SCOPE_RedrawDisplay(rig.scope); break;
    default: SCOPE_DrawData(rig.scope, n); break;
    }
}

// ---- overlays

void FuzzOverlays(FuzzRig& rig, CFuzzRandom& r)
{
    const int channel = r.Chance(2) ? r.Between(-2, 10) : r.Int();
    const int color = r.Chance(2) ? r.Between(-2, 40) : r.Int();
    const int count = r.Chance(3) ? r.Int() : r.Between(-2, 3000);
    // Holds the count when an array can be made for it, from 1 to 20000, and 0 otherwise. The two
    // data cases below use it to tell which claims they can back with memory.
    const int held = count > 0 && count <= 20000 ? count : 0;
    const int start = r.Int();
    switch (r.Below(9)) {
    case 0: SCOPE_DrawSymbol(rig.scope, r.Int(), channel, (short)r.Bits(), r.Float(), color, r.Int()); break;
    case 1: SCOPE_DrawSymbolUU(rig.scope, r.Int(), channel, r.Float(), r.Float(), color, r.Float()); break;
    case 2: {
        std::vector<short> v(held ? held : 1);
        for (auto& s : v)
            s = (short)r.Bits();
        // A usable count goes with an array of just that length. For the others, half the calls
        // pass one sample with a count of 0, and half pass the raw count with a null pointer. A
        // count of -2 or two billion is thus never paired with an array that is too short.
        if (held || r.Chance(2))
            SCOPE_OverlayData(rig.scope, channel, color, r.Chance(8) ? NULL : v.data(), start, held ? count : 0);
        else
            SCOPE_OverlayData(rig.scope, channel, color, NULL, start, count);
        break;
    }
    case 3: {
        std::vector<float> v(held ? held : 1);
        // Most samples are ordinary; about one in eight may be NaN, infinite or huge, so bad
        // values stand between good neighbours.
        for (auto& f : v)
            f = r.Chance(8) ? r.Float() : (float)r.Between(-40000, 40000);
        if (held || r.Chance(2))
            SCOPE_OverlayDataUU(rig.scope, channel, color, r.Chance(8) ? NULL : v.data(), start, held ? count : 0,
                                r.Float());
        else
            SCOPE_OverlayDataUU(rig.scope, channel, color, NULL, start, count, r.Float());
        break;
    }
    case 4: SCOPE_DrawHLine(rig.scope, channel, (short)r.Bits(), r.Int(), r.Int(), color, r.Int()); break;
    case 5: SCOPE_DrawHLineUU(rig.scope, channel, r.Float(), r.Float(), r.Float(), color, r.Float()); break;
    case 6: SCOPE_DrawVLine(rig.scope, r.Int(), channel, color, r.Int()); break;
    case 7: SCOPE_DrawDiagonalLine(rig.scope, channel, r.Int(), r.Int(), r.Int(), r.Int(), color, r.Int()); break;
    default:
        SCOPE_DrawDiagonalLineUU(rig.scope, channel, r.Float(), r.Float(), r.Float(), r.Float(), color, r.Float());
        break;
    }
    // An occasional redraw shows how the display copes with overlays already made.
    if (r.Chance(8))
        SCOPE_RedrawDisplay(rig.scope);
}

// ---- settings

// A value for one saved key: a good one from a save, mutated, or junk.
std::string SettingValue(CFuzzRandom& r, const char* saved)
{
    // A null pointer counts as an empty value; the cases that cut or change bytes then return it
    // unchanged.
    std::string v = saved ? saved : "";
    switch (r.Below(5)) {
    case 0: {   // junk or numbers that do not convert
        char text[300];
        r.Text(text, sizeof(text) - 1);
        text[sizeof(text) - 1] = 0;
        return text;
    }
    case 1:   // overlong
        // Between 256 and 20255 equal characters: one very long number, or nothing but empty
        // fields.
        return std::string(256 + r.Below(20000), r.Chance(2) ? '9' : ',');
    case 2:   // a field cut or repeated
        if (!v.empty()) {
            const size_t at = r.Below((uint32_t)v.size());
            // For "1,2,3" and position 2 this gives "1," or "1,2,32,3": fields go missing in one
            // and are joined or added in the other.
            return r.Chance(2) ? v.substr(0, at) : v + v.substr(at);
        }
        return v;
    case 3: {  // one byte changed
        if (!v.empty())
            v[r.Below((uint32_t)v.size())] = "0123456789-.,e x"[r.Below(16)];
        return v;
    }
    default: return v;
    }
}

void FuzzSettings(FuzzRig& rig, CFuzzRandom& r)
{
    int error = 0;
    // Without a fresh save the changes pile up on what earlier rounds left in the profile.
    if (r.Chance(2))
        SCOPE_SerializeToINI(rig.scope, FUZZ_SECTION, FUZZ_PROFILE, &error);
    static const char* const KEYS[] = {"Flags", "Color0", "Color19", "Color20", "YAxisWidth", "EraseStrategy",
                                       "Font", "TraceCount", "Trace0", "Trace1", "Trace2", "Trace7", "XMin",
                                       "XMax", "XRange"};
    const int changes = r.Between(1, 6);
    for (int c = 0; c < changes; ++c) {
        const char* key = KEYS[r.Below(sizeof(KEYS) / sizeof(KEYS[0]))];
        char saved[512] = "";
        // A key that is not there yields the empty default, and SettingValue then works from
        // nothing.
        TSU_GetProfileString(FUZZ_SECTION, key, "", saved, sizeof(saved), FUZZ_PROFILE);
        std::string value = SettingValue(r, saved);
        // The count gets extra attention because the trace lines depend on it. 4294967295 is the
        // largest 32-bit number and becomes -1 where it is taken as signed.
        if (!strcmp(key, "TraceCount") && r.Chance(2))
            value = r.Chance(2) ? "4294967295" : std::to_string(r.Int());
        TSU_WriteProfileString(FUZZ_SECTION, key, r.Chance(20) ? NULL : value.c_str(), FUZZ_PROFILE);
    }
    SCOPE_LoadValuesFromINI(rig.scope, FUZZ_SECTION, FUZZ_PROFILE, r.Chance(2) ? &error : NULL);
    // Also tries a section that may not exist and null names, after the regular load is done.
    if (r.Chance(10))
        SCOPE_LoadValuesFromINI(rig.scope, r.Chance(2) ? NULL : "missing", r.Chance(2) ? NULL : FUZZ_PROFILE, NULL);
}

// ---- window messages any process can send

BOOL CALLBACK AddChild(HWND child, LPARAM list)
{
    ((std::vector<HWND>*)list)->push_back(child);
    // Returning FALSE would stop the enumeration at the first child.
    return TRUE;
}

// Picks the window a message goes to: mostly the display, otherwise one of its descendants, since
// EnumChildWindows also visits children of children. The list is made afresh for each pick because
// other kinds add and remove components. Without children the display itself is the answer.
HWND Target(FuzzRig& rig, CFuzzRandom& r)
{
    if (r.Chance(3)) {
        std::vector<HWND> children;
        EnumChildWindows(rig.scope, AddChild, (LPARAM)&children);
        if (!children.empty())
            return r.Pick(children);
    }
    return rig.scope;
}

LPARAM Point(CFuzzRandom& r)
{
    if (r.Chance(4))
        return (LPARAM)(LONG_PTR)(int)r.Bits();
    // Each coordinate is packed into 16 bits: -20 goes in as 0xFFEC and is negative again only for
    // a receiver that extends the sign. The range goes a little past zero, so points outside the
    // window occur.
    return MAKELPARAM(r.Between(-20, 700), r.Between(-20, 500));
}

void FuzzCommands(FuzzRig& rig, CFuzzRandom& r)
{
    // Half the ids come from a narrow band, as single ids are rarely hit in a draw over all 65536.
    const WPARAM id = r.Chance(2) ? r.Below(65536) : r.Between(40000, 40400);
    const WPARAM code = r.Chance(2) ? 0 : r.Below(65536);
    // A zero here is what menus and accelerators send; a window handle is what a control sends
    // with its notification.
    const LPARAM control = r.Chance(4) ? (LPARAM)Target(rig, r) : 0;
    rig.Send(Target(rig, r), WM_COMMAND, MAKEWPARAM(id, code), control);
}

void FuzzPointerAndKeys(FuzzRig& rig, CFuzzRandom& r)
{
    static const UINT MOUSE[] = {WM_MOUSEMOVE,     WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_LBUTTONDBLCLK,
                                 WM_RBUTTONDOWN,   WM_RBUTTONUP,   WM_RBUTTONDBLCLK, WM_MBUTTONDOWN,
                                 WM_MBUTTONUP,     WM_MOUSEWHEEL,  WM_SETCURSOR,   WM_CAPTURECHANGED,
                                 WM_MOUSELEAVE,    WM_NCHITTEST};
    static const UINT KEYS[] = {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SETFOCUS,
                                WM_KILLFOCUS, WM_GETDLGCODE};
    static const UINT SCROLLS[] = {WM_HSCROLL, WM_VSCROLL};
    // One target serves the keys and scroll messages of the whole run, so they act on the same
    // control in sequence. Mouse messages do not use it.
    const HWND target = Target(rig, r);
    const int n = r.Between(1, 12);
    for (int i = 0; i < n; ++i) {
        switch (r.Below(3)) {
        case 0: {
            // To the display itself: a press on the system's scroll bar and spinner controls
            // tracks the real mouse in a loop of their own until its real button is released.
            const UINT m = MOUSE[r.Below(sizeof(MOUSE) / sizeof(MOUSE[0]))];
            const WPARAM keys = r.Chance(2) ? r.Below(0x20) : (WPARAM)r.Bits();
            // The wheel message carries its distance in the high word and the keys in the low
            // word; the other messages get the drawn value whole.
            rig.Send(rig.scope, m, m == WM_MOUSEWHEEL ? MAKEWPARAM(keys, r.Int()) : keys, Point(r));
            break;
        }
        case 1: {
            const UINT m = KEYS[r.Below(sizeof(KEYS) / sizeof(KEYS[0]))];
            rig.Send(target, m, r.Chance(2) ? r.Below(256) : (WPARAM)r.Bits(), (LPARAM)r.Bits());
            break;
        }
        default: {
            const UINT m = SCROLLS[r.Below(2)];
            // Half the codes are 0 to 8, the scroll requests that Windows defines.
            const WPARAM code = r.Chance(2) ? r.Below(9) : r.Below(65536);
            const LPARAM bar = r.Chance(2) ? 0 : (LPARAM)Target(rig, r);
            rig.Send(target, m, MAKEWPARAM(code, r.Bits()), bar);
            break;
        }
        }
    }
    // A press can start a drag, and a tracker takes the mouse capture when it is constructed.
    // Releasing it here keeps an unfinished drag from reaching into the next kind.
    if (GetCapture())
        ReleaseCapture();
}

void FuzzSetFont(FuzzRig& rig, CFuzzRandom& r)
{
    // Set only for a font created here, which is then deleted at the end. Stock objects and
    // made-up handles must not be.
    HFONT made = NULL;
    WPARAM handle;
    switch (r.Below(5)) {
    case 0: handle = 0; break;
    case 1: handle = (WPARAM)GetStockObject(r.Chance(2) ? DEFAULT_GUI_FONT : SYSTEM_FONT); break;
    case 2: handle = (WPARAM)GetStockObject(r.Chance(2) ? BLACK_BRUSH : WHITE_PEN); break;   // not a font
    case 3: {
        LOGFONTA f;
        RandomFont(r, &f);
        // Creation may fail for a wild description; the handle is then null and the message is the
        // same as in case 0.
        made = CreateFontIndirectA(&f);
        handle = (WPARAM)made;
        break;
    }
    default: handle = (WPARAM)(UINT_PTR)r.Bits(); break;
    }
    rig.Send(Target(rig, r), WM_SETFONT, handle, r.Int());
    rig.Send(rig.scope, WM_GETFONT, 0, 0);
    // Draws while the new handle is in force, so a bad one is used and not only stored.
    SCOPE_RedrawDisplay(rig.scope);
    if (made) {
        // The font belongs to the sender: it is taken back, and the display must not keep it.
        rig.Send(rig.scope, WM_SETFONT, 0, FALSE);
        DeleteObject(made);
    }
}

// ---- pure parts, many at a time

void FuzzTraceLines(FuzzRig&, CFuzzRandom& r)
{
    for (int i = 0; i < 50; ++i) {
        SCOPE_Trace t;
        RandomTrace(r, &t, r.Below(8));
        // Twice the size of a saved line, so a line that has grown too long can still reach the
        // parser.
        char text[2 * SAVED_TRACE_LINE_SIZE];
        // A third of the rounds skip the formatting and take junk; a record that cannot be
        // formatted ends there as well. Otherwise a real line is damaged by SettingValue.
        if (r.Chance(3) || FormatTraceLine(t, text, sizeof(text)) < 0) {
            r.Text(text, sizeof(text) - 1);
            text[sizeof(text) - 1] = 0;
        } else {
            std::string v = SettingValue(r, text);
            // SettingValue can return over 20000 characters, so the copy is bounded by the buffer.
            TSU_StrCopy(text, v.c_str(), sizeof(text));
        }
        SCOPE_Trace line;
        // Nothing sets the parsed record before this call, so matching and taking it over wait for
        // a successful parse.
        if (ParseTraceLine(text, &line)) {
            SCOPE_Trace target;
            RandomTrace(r, &target, 0);
            MatchTraceLine(line, &target, 1);
            TakeTraceLine(&target, line);
        }
        char number[40];
        // The text may fill 39 bytes without a terminator; the 40th is set below.
        r.Text(number, sizeof(number) - 1);
        number[sizeof(number) - 1] = 0;
        ParseSettingFloat(number);
    }
}

void FuzzRecordChecks(FuzzRig&, CFuzzRandom& r)
{
    for (int i = 0; i < 50; ++i) {
        SCOPE_Trace t[4];
        // From 0 to 4 records are checked, but all four are filled, because the repair picks any
        // of them. It also runs on records that the check has refused.
        const UINT n = r.Below(5);
        for (UINT k = 0; k < 4; ++k)
            RandomTrace(r, &t[k], k);
        AreTraceRecordsUsable(t, n);
        RepairTraceRecord(&t[r.Below(4)]);
    }
}

void FuzzMappers(FuzzRig&, CFuzzRandom& r)
{
    // A pane lies inside a window: its coordinates are 16-bit.
    const RECT rect = {r.Chance(4) ? r.Between(-32768, 32767) : 0, r.Chance(4) ? r.Between(-32768, 32767) : 0,
                       r.Chance(4) ? r.Between(-32768, 32767) : 400, r.Chance(4) ? r.Between(-32768, 32767) : 300};
    const UINT stride = r.Chance(4) ? (UINT)r.Int() : 1 + r.Below(4);
    // A stride of 0 is raised to 1 here, and the same is done for safeStride below, so the two can
    // be compared.
    std::unique_ptr<CSampleMapper> mapper(
        CreateSampleMapper(r.Float(), r.Chance(2) ? r.Float() : 1000.0f, &rect, stride ? stride : 1,
                           r.Chance(2) ? 0 : (UINT)r.Int(), r.Chance(2) ? 0 : (UINT)r.Int(),
                           r.Chance(2) ? 1.0f : r.Float(), r.Below(50)));
    if (!mapper)
        return;
    mapper->SetYMapping(r.Float(), r.Float());
    // Sample arrays are sized by the stride, and this limit keeps them small: at most 299 * 8 + 1
    // values. A mapper with a larger stride would read beyond them, so the comparison below ends
    // the round for it.
    const UINT safeStride = stride ? (stride > 8 ? 8 : stride) : 1;
    if (safeStride != mapper->GetStride())
        return;   // the data below is laid out for a small stride
    // The twenty calls share one mapper, so whatever it keeps from one block meets the next, with
    // samples of the other type or a reset in between.
    for (int call = 0; call < 20; ++call) {
        const UINT count = r.Below(300);
        // The extra value gives the array a valid address when the count is 0.
        std::vector<short> shorts(count * safeStride + 1);
        std::vector<float> floats(count * safeStride + 1);
        for (auto& s : shorts)
            s = (short)r.Bits();
        for (auto& f : floats)
            f = r.Float();
        // Drawn independently of the count, so 299 samples may find room for a single point. The
        // array has exactly this size, and a write past the capacity leaves it.
        const UINT capacity = 1 + r.Below(700);
        std::vector<POINT> points(capacity);
        switch (r.Below(5)) {
        case 0: mapper->MapShortBlock(points.data(), capacity, shorts.data(), count, r.Int()); break;
        case 1: mapper->MapFloatBlock(points.data(), capacity, floats.data(), count, r.Int()); break;
        case 2: mapper->MapShortSamples(points.data(), capacity, shorts.data(), count, r.Int()); break;
        case 3: mapper->MapFloatSamples(points.data(), capacity, floats.data(), count, r.Int()); break;
        default:
            mapper->SampleToPixel(r.Float());
            mapper->PixelToSample(r.Int());
            mapper->AdjustCount((UINT)r.Int());
            if (r.Chance(4))
                mapper->Reset();
            break;
        }
    }
}

void FuzzTicks(FuzzRig&, CFuzzRandom& r)
{
    for (int i = 0; i < 20; ++i) {
        AxisScale s;
        s.Init();
        s.pixelStart = r.Chance(2) ? 0 : r.Int();
        s.pixelEnd = r.Chance(2) ? r.Between(0, 1000) : r.Int();
        s.labelSpacing = r.Chance(2) ? r.Between(1, 60) : r.Int();
        s.valueStart = r.Double();
        s.valueEnd = r.Double();
        // The limit bounds the memory asked for: extreme ranges with a tiny spacing could
        // otherwise call for an enormous number of entries. Scales that fail or give no ticks are
        // not placed.
        if (s.ComputeTicks() && s.tickCount > 0 && s.tickCount < 100000) {
            std::vector<TickEntry> ticks(s.tickCount);
            s.PlaceTicks(0, ticks.data(), s.tickCount);
        }
        // The conversions run whether or not the ticks were computed, so they also meet scales
        // that ComputeTicks turned down.
        s.WorldToPixel(r.Double());
        s.PixelToWorld(r.Double());
        s.PixelToNiceValue(r.Int());
        NiceValueBetween(r.Double(), r.Double());
        NiceStep(r.Double(), r.Int());
    }
}

}  // namespace

// Pairs each kind's name with its function. The functions have internal linkage, so this table is
// the way to them from outside, and a new kind has to be entered here to be run. The table is
// built at the first call and the reference stays valid until the program ends.
const std::vector<FuzzKindEntry>& FuzzKinds()
{
    static const std::vector<FuzzKindEntry> KINDS = {
        {"traces", FuzzSetTraces},
        {"update-trace", FuzzUpdateTrace},
        {"properties", FuzzSetProperties},
        {"clone", FuzzCloneProperties},
        {"timebases", FuzzTimebases},
        {"cursors", FuzzCursors},
        {"font", FuzzFont},
        {"colours-flags", FuzzColorsAndFlags},
        {"y-axis-width", FuzzYAxisWidth},
        {"limits-zoom", FuzzLimitsAndZoom},
        {"modes", FuzzModes},
        {"rings", FuzzRings},
        {"draw", FuzzDraw},
        {"overlays", FuzzOverlays},
        {"settings", FuzzSettings},
        {"wm-command", FuzzCommands},
        {"pointer-keys-scroll", FuzzPointerAndKeys},
        {"wm-setfont", FuzzSetFont},
        {"trace-lines", FuzzTraceLines},
        {"record-checks", FuzzRecordChecks},
        {"mappers", FuzzMappers},
        {"ticks", FuzzTicks},
    };
    return KINDS;
}
