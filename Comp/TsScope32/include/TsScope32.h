#pragma once
// TsScope32.dll: a real-time data display window for host programs.
//
// A host makes a display with SCOPE_CreateScope (or as a dialog control of the window class
// SCOPE_WINDOW_CLASS) and drives it through the SCOPE_ functions, each taking the display window
// first. The display reports what the user did with the registered message SCOPE_NOTIFY_MESSAGE
// sent to its notify window: wParam the notification code, lParam its value.
//
// Every function uses the standard Windows calling convention; on i686 the DLL exports the
// decorated names ("_SCOPE_ChangeMode@8"). A handle that is not a display window of this library
// gives FALSE or 0 (error SCOPE_ERROR_BAD_HANDLE where the function has an error field).
#include <windows.h>

#define SCOPE_API_VERSION "1.0.0.43"
#define SCOPE_WINDOW_CLASS "TESS_ScopeDisplayClass32"
#define SCOPE_NOTIFY_MESSAGE "TESS_ScopeDLLMsg"

#ifdef __cplusplus
extern "C" {
#endif

// Error codes (texts by SCOPE_BuildErrorText).
enum {
    SCOPE_ERROR_OUT_OF_MEMORY = 1000,
    SCOPE_ERROR_BAD_HANDLE = 1001,
    SCOPE_ERROR_X_ZOOM_IN = 1002,
    SCOPE_ERROR_X_ZOOM_OUT = 1003,
    SCOPE_ERROR_Y_ZOOM_IN = 1004,
    SCOPE_ERROR_Y_ZOOM_OUT = 1005
};

// Notification codes (wParam of SCOPE_NOTIFY_MESSAGE).
enum {
    SCOPE_NOTIFY_SCALE_CHANGED = 100,
    SCOPE_NOTIFY_XSPAN_CHANGED = 101,
    SCOPE_NOTIFY_DESTROYED = 102,
    SCOPE_NOTIFY_THRESHOLD_SET = 103,
    SCOPE_NOTIFY_PRETRIGGER_SET = 104,
    SCOPE_NOTIFY_LAYOUT_CHANGED = 105,
    SCOPE_NOTIFY_CLEARED = 106,
    SCOPE_NOTIFY_ACTIVE_TRACE = 107,
    SCOPE_NOTIFY_SCREEN_FILLED = 108,
    SCOPE_NOTIFY_FOCUS = 109,
    SCOPE_NOTIFY_EDIT_PROTOCOL = 110,
    SCOPE_NOTIFY_LAB_BENCH = 111,
    SCOPE_NOTIFY_CURSOR_MOVED = 112,   // + cursor index 0-17
    SCOPE_NOTIFY_LBUTTONDOWN = 200,
    SCOPE_NOTIFY_LBUTTONUP = 201,
    SCOPE_NOTIFY_RBUTTONDOWN = 202,
    SCOPE_NOTIFY_RBUTTONUP = 203,
    SCOPE_NOTIFY_LBUTTONDBLCLK = 204,
    SCOPE_NOTIFY_RBUTTONDBLCLK = 205,
    SCOPE_NOTIFY_MOUSEMOVE = 206
};

// Display modes.
enum { SCOPE_MODE_CONTINUOUS = 0, SCOPE_MODE_SWEEP = 1 };

// Display flags (SCOPE_SetFlags).
#define SCOPE_FLAG_OVERLAP                0x00000001u
#define SCOPE_FLAG_NO_REDRAW_DURING_ACQ   0x00000002u
#define SCOPE_FLAG_AUTOZERO               0x00000004u
#define SCOPE_FLAG_CLIP                   0x00000008u
#define SCOPE_FLAG_NO_HGRID               0x00000010u
#define SCOPE_FLAG_NO_VGRID               0x00000020u
#define SCOPE_FLAG_FULL_SCREEN_UPDATE     0x00000040u
#define SCOPE_FLAG_NO_XAXIS               0x00000080u
#define SCOPE_FLAG_NO_YAXIS               0x00000100u
#define SCOPE_FLAG_NO_HSCROLL             0x00000200u
#define SCOPE_FLAG_NO_VSCROLL             0x00000400u
#define SCOPE_FLAG_NO_NAME_UNITS          0x00000800u
#define SCOPE_FLAG_ZOOM_AREA              0x00001000u
#define SCOPE_FLAG_XZOOM_CENTRED          0x00002000u
#define SCOPE_FLAG_NO_XSPINNER            0x00004000u
#define SCOPE_FLAG_NO_FULL_SCREEN_UPDATE  0x00008000u
#define SCOPE_FLAG_PERSISTENT             0x00010000u
#define SCOPE_FLAG_ROLLING                0x00020000u
#define SCOPE_FLAG_NO_ACTIVITY_PIE        0x00040000u
#define SCOPE_FLAG_NO_PROPERTIES          0x00080000u
#define SCOPE_FLAG_NO_PRETRIGGER_MARKER   0x00100000u
#define SCOPE_FLAG_ONE_LINE_NAME          0x00200000u
#define SCOPE_FLAG_DRAW_ALL_SWEEPS        0x00400000u
#define SCOPE_FLAG_PRINT_WHEN_FILLED      0x00800000u
#define SCOPE_FLAG_NO_SIZE_GRIP           0x01000000u
#define SCOPE_FLAG_HIDE_Y_SPINNER         0x02000000u
#define SCOPE_FLAG_APPLY_TO_ALL           0x04000000u
#define SCOPE_FLAG_NO_EDIT_PROTOCOL       0x08000000u
#define SCOPE_FLAG_NO_LAB_BENCH           0x10000000u
#define SCOPE_FLAG_HIDE_PRINT_OPTION      0x20000000u
#define SCOPE_FLAG_NO_AVERAGE             0x40000000u
#define SCOPE_FLAG_NO_Y_ZOOM_LIMITS       0x80000000u
// The "Items to Display" group that SCOPE_ShowAllComponents sets or clears.
#define SCOPE_FLAGS_COMPONENTS            0x00000F80u

// Non-visible flags (SCOPE_SetNonVisibleFlags).
#define SCOPE_NVFLAG_ACQUIRING            0x00000001u

// Flag operations.
enum { SCOPE_OP_SET = 0, SCOPE_OP_OR = 1, SCOPE_OP_ANDNOT = 2, SCOPE_OP_XOR = 3 };

// Colour indices (SCOPE_SetColor, SCOPE_GetColor).
enum {
    SCOPE_COLOR_PANE_BACKGROUND = 0,
    SCOPE_COLOR_GRIDS = 1,
    SCOPE_COLOR_AXIS_BACKGROUND = 2,
    SCOPE_COLOR_ACTIVE_PANE = 3,
    SCOPE_COLOR_PANE_SEPARATORS = 4,
    SCOPE_COLOR_TEXT = 5,
    SCOPE_COLOR_THRESHOLDS = 6,
    SCOPE_COLOR_EVENTS = 7,
    SCOPE_COLOR_AVERAGED_SWEEP = 8,
    SCOPE_COLOR_PERSISTENT_SWEEP = 9,
    SCOPE_COLOR_STORED_SWEEP = 10,
    SCOPE_COLOR_CURSOR0 = 11,           // cursor pairs 0-7: 11-18; the baseline pair: 19
    SCOPE_COLOR_BASELINE_CURSORS = 19,
    SCOPE_COLOR_COUNT = 20
};

// Erase strategies.
enum { SCOPE_ERASE_NONE = 0, SCOPE_ERASE_SWEEP = 1, SCOPE_ERASE_RUN = 2, SCOPE_ERASE_TRIAL = 3 };

enum { SCOPE_CURSOR_COUNT = 18, SCOPE_MAX_TIMEBASES = 2 };

#pragma pack(push, 4)

typedef struct SCOPE_Timebase {
    double interval;   // milliseconds per sequence
    UINT count;        // sequences at this interval
} SCOPE_Timebase;

// Trace flags.
#define SCOPE_TRACE_NOT_SHOWN       0x1
#define SCOPE_TRACE_HIDDEN          0x2
#define SCOPE_TRACE_KEEP_ON_MAXIMIZE 0x4

typedef struct SCOPE_Trace {
    char name[32];
    char units[32];
    UINT firstValue;     // index of the trace's first value inside a sequence
    UINT stride;         // values from one sample of the trace to the next
    COLORREF color;
    UINT lineWidth;
    int drawDots;
    int flags;           // SCOPE_TRACE_ bits
    float heightShare;
    float yMax;
    float yMin;
    float scale;         // user value = raw * scale + offset
    float offset;
    float fullScaleMax;
    float fullScaleMin;
    int floatData;       // 0: int16 rings, else float rings
    int anchoredZoom;    // nonzero: zoom about the Y minimum
    int position;        // place in the display order
} SCOPE_Trace;

typedef struct SCOPE_Properties {
    int mode;
    UINT flags;
    COLORREF colors[SCOPE_COLOR_COUNT];
    BYTE reserved1[16];
    float xMin;          // X display limits in sequences
    float xMax;
    int yAxisWidth;
    LOGFONTA font;
    UINT traceCount;
    UINT timebaseCount;
    SCOPE_Timebase timebases[SCOPE_MAX_TIMEBASES];
    int eraseStrategy;
    UINT cursorShowMask;
    UINT cursorLockMask;
    BYTE reserved2[12];
} SCOPE_Properties;

typedef struct SCOPE_Cursor {
    int position;        // sequences from the start of the sweep or screen
    COLORREF color;
    BYTE visible;
    BYTE locked;         // locked to its partner
    BYTE unused[2];
    int partnerOffset;   // partner's position minus this cursor's, taken when locked
} SCOPE_Cursor;

// One event of SCOPE_DrawEventData.
typedef struct SCOPE_Event {
    UINT start;          // first value in the interleaved int16 stream since the counters' reset
    UINT length;         // values
    UINT reserved;
} SCOPE_Event;

#pragma pack(pop)

// Ring descriptors: one buffer of a host's circular list of buffers. The layout is that of the
// host-side buffer rings' descriptors, which are these same types.
#ifndef TS_BUFFER_DESCRIPTORS_DEFINED
#define TS_BUFFER_DESCRIPTORS_DEFINED
typedef struct ShortBufferDescriptor {
    DWORD sampleCount;
    DWORD reserved;              // sweep modes: nonzero when the sweep was auto-triggered
    short* data;
    BYTE* auxiliary;             // host's per-sequence bytes; not read by the display
    struct ShortBufferDescriptor* next;
    struct ShortBufferDescriptor* previous;
} ShortBufferDescriptor;

typedef struct FloatBufferDescriptor {
    DWORD sampleCount;
    DWORD reserved;
    float* data;
    struct FloatBufferDescriptor* next;
    struct FloatBufferDescriptor* previous;
} FloatBufferDescriptor;
#endif
typedef ShortBufferDescriptor SCOPE_ShortBuffer;
typedef FloatBufferDescriptor SCOPE_FloatBuffer;

#ifdef __cplusplus
static_assert(sizeof(SCOPE_Timebase) == 12, "SCOPE_Timebase layout");
static_assert(sizeof(SCOPE_Trace) == 128, "SCOPE_Trace layout");
static_assert(sizeof(SCOPE_Properties) == 232, "SCOPE_Properties layout");
static_assert(sizeof(SCOPE_Cursor) == 16, "SCOPE_Cursor layout");
static_assert(sizeof(SCOPE_Event) == 12, "SCOPE_Event layout");
#if !defined(_WIN64)
static_assert(sizeof(SCOPE_ShortBuffer) == 24, "SCOPE_ShortBuffer layout");
static_assert(sizeof(SCOPE_FloatBuffer) == 20, "SCOPE_FloatBuffer layout");
#endif
#endif

// Library and window.
BOOL WINAPI SCOPE_Initialize(HINSTANCE module);
BOOL WINAPI SCOPE_Cleanup(void);
BOOL WINAPI SCOPE_CheckAPIVersion(const char* version);
HWND WINAPI SCOPE_CreateScope(HWND parent, DWORD style, const RECT* rect, UINT id, void* createParameter);
BOOL WINAPI SCOPE_ChangeMode(HWND scope, int mode);
int WINAPI SCOPE_GetMode(HWND scope);
BOOL WINAPI SCOPE_BuildErrorText(int code, char* buffer, UINT size);
LRESULT WINAPI SCOPE_SendNotification(HWND scope, int code, LPARAM value);
HWND WINAPI SCOPE_SetHWNDNotify(HWND scope, HWND notify);
BOOL WINAPI SCOPE_SetDlgParent(HWND scope, HWND owner);
HWND WINAPI SCOPE_GetDlgParent(HWND scope);
BOOL WINAPI SCOPE_SetHelpContext(HWND scope, HWND window);
BOOL WINAPI SCOPE_IsHelpAvailable(HWND scope);
BOOL WINAPI SCOPE_GetContextHelp(HWND scope, const char* helpFile, int topic);
int WINAPI SCOPE_PropertiesDialog(HWND scope, int tab);
int WINAPI SCOPE_GetPropTab(HWND scope);
BOOL WINAPI SCOPE_SetPropTab(HWND scope, int tab);

// Properties and settings.
BOOL WINAPI SCOPE_GetProperties(HWND scope, SCOPE_Properties* props, SCOPE_Trace* traces, UINT maxTraces, int* error);
BOOL WINAPI SCOPE_SetProperties(HWND scope, const SCOPE_Properties* props, const SCOPE_Trace* traces, int* error);
BOOL WINAPI SCOPE_CloneProperties(HWND destination, HWND source, int* error);
BOOL WINAPI SCOPE_ResetToDefaults(HWND scope);
BOOL WINAPI SCOPE_SerializeToINI(HWND scope, const char* section, const char* profile, int* error);
BOOL WINAPI SCOPE_LoadValuesFromINI(HWND scope, const char* section, const char* profile, int* error);

// Traces.
BOOL WINAPI SCOPE_SetTraces(HWND scope, const SCOPE_Trace* traces, int count);
BOOL WINAPI SCOPE_UpdateTrace(HWND scope, UINT index, const SCOPE_Trace* trace);
BOOL WINAPI SCOPE_MoveTrace(HWND scope, UINT from, UINT to);
BOOL WINAPI SCOPE_GetTraces(HWND scope, SCOPE_Trace* traces, UINT first, UINT count);
int WINAPI SCOPE_GetNumTraces(HWND scope);
int WINAPI SCOPE_GetNumVisibleTraces(HWND scope);
BOOL WINAPI SCOPE_ShowTrace(HWND scope, UINT trace, BOOL show);
BOOL WINAPI SCOPE_ShowAllTrace(HWND scope);
BOOL WINAPI SCOPE_TileTraces(HWND scope);
BOOL WINAPI SCOPE_UnMaximizeTrace(HWND scope);
BOOL WINAPI SCOPE_ResizeAllTrace(HWND scope);
BOOL WINAPI SCOPE_MaximizeTrace(HWND scope, UINT trace);
BOOL WINAPI SCOPE_ApplyToAll(HWND scope, int ignored, BOOL on);
BOOL WINAPI SCOPE_IsApplyToAll(HWND scope);
BOOL WINAPI SCOPE_SetActiveTrace(HWND scope, int trace, BOOL notify);
int WINAPI SCOPE_GetActiveTrace(HWND scope);
BOOL WINAPI SCOPE_ChooseActiveTrace(HWND scope);

// Time base and X axis.
BOOL WINAPI SCOPE_SetTimebases(HWND scope, const SCOPE_Timebase* timebases, int count);
BOOL WINAPI SCOPE_GetTimebases(HWND scope, SCOPE_Timebase* timebases, UINT first, UINT count);
int WINAPI SCOPE_GetNumTimebases(HWND scope);
BOOL WINAPI SCOPE_SetDisplayLimits(HWND scope, float xMin, float xMax, int* error);
BOOL WINAPI SCOPE_GetDisplayLimits(HWND scope, float* xMin, float* xMax);
BOOL WINAPI SCOPE_XAxisAdjustZoom(HWND scope, float factor);
BOOL WINAPI SCOPE_FullScaleXAxis(HWND scope);
BOOL WINAPI SCOPE_FullScaleAllAxis(HWND scope);
BOOL WINAPI SCOPE_SetXAxisUnits(HWND scope, const char* units);
char* WINAPI SCOPE_GetXAxisUnits(HWND scope, char* buffer, int size);
double WINAPI SCOPE_SequencesToMS(HWND scope, float sequences);
double WINAPI SCOPE_MStoSequences(HWND scope, float milliseconds);
int WINAPI SCOPE_GetSeqLength(HWND scope);
int WINAPI SCOPE_GetIntegerSequenceLength(HWND scope);
int WINAPI SCOPE_GetFloatSeqLength(HWND scope);
int WINAPI SCOPE_GetFloatSequenceLength(HWND scope);

// Y axes.
BOOL WINAPI SCOPE_TraceAdjustZoom(HWND scope, int trace, float factor);
BOOL WINAPI SCOPE_InvertTrace(HWND scope, int trace);
BOOL WINAPI SCOPE_FullScaleTrace(HWND scope, int trace);
BOOL WINAPI SCOPE_FullScaleMultipleTraces(HWND scope, int trace);
BOOL WINAPI SCOPE_AutoscaleTrace(HWND scope, int trace);
BOOL WINAPI SCOPE_AutoscaleMultipleTraces(HWND scope, int trace);

// Appearance.
BOOL WINAPI SCOPE_SetColor(HWND scope, UINT index, COLORREF color);
COLORREF WINAPI SCOPE_GetColor(HWND scope, UINT index);
BOOL WINAPI SCOPE_SetFont(HWND scope, const LOGFONTA* font, BOOL redraw);
BOOL WINAPI SCOPE_GetFont(HWND scope, LOGFONTA* font);
UINT WINAPI SCOPE_SetFlags(HWND scope, UINT op, UINT bits);
UINT WINAPI SCOPE_GetFlags(HWND scope);
UINT WINAPI SCOPE_SetNonVisibleFlags(HWND scope, UINT op, UINT bits);
UINT WINAPI SCOPE_GetNonVisibleFlags(HWND scope);
LRESULT WINAPI SCOPE_ShowAllComponents(HWND scope, BOOL standard);
BOOL WINAPI SCOPE_SetYAxisWidth(HWND scope, int width);
int WINAPI SCOPE_GetYAxisWidth(HWND scope);
BOOL WINAPI SCOPE_SetEraseStrategy(HWND scope, int strategy);
int WINAPI SCOPE_GetEraseStrategy(HWND scope);

// Data flow.
BOOL WINAPI SCOPE_SetDataBuffers(HWND scope, SCOPE_ShortBuffer* ring, SCOPE_ShortBuffer* ring2,
                                 SCOPE_FloatBuffer* floatRing, SCOPE_FloatBuffer* floatRing2, int count);
BOOL WINAPI SCOPE_DrawData(HWND scope, UINT newSequences);
BOOL WINAPI SCOPE_DrawEventData(HWND scope, UINT newSequences, const SCOPE_Event* events, UINT eventCount);
BOOL WINAPI SCOPE_FlushData(HWND scope);
BOOL WINAPI SCOPE_SkipData(HWND scope, UINT sequences);
BOOL WINAPI SCOPE_ClearDisplay(HWND scope);
BOOL WINAPI SCOPE_RedrawDisplay(HWND scope);
BOOL WINAPI SCOPE_ResetAcqCounters(HWND scope);
BOOL WINAPI SCOPE_SetPause(HWND scope, BOOL pause);
BOOL WINAPI SCOPE_SetDisplayUpdating(HWND scope, BOOL on);
BOOL WINAPI SCOPE_SetFullScreenThreshold(HWND scope, float milliseconds);
UINT WINAPI SCOPE_GetSequenceCount(HWND scope);
UINT WINAPI SCOPE_GetSequencesDrawn(HWND scope);
UINT WINAPI SCOPE_GetSequencesPerSweep(HWND scope);
BOOL WINAPI SCOPE_SetSweepCount(HWND scope, int count);
BOOL WINAPI SCOPE_SetSweepsPerRun(HWND scope, int count);
BOOL WINAPI SCOPE_SetAutoTrigger(HWND scope, BOOL on);
BOOL WINAPI SCOPE_FreezeLastSweep(HWND scope);

// Trigger and events.
BOOL WINAPI SCOPE_SetEventDisplay(HWND scope, int mode, int trace);
BOOL WINAPI SCOPE_SetThreshold(HWND scope, float threshold);
BOOL WINAPI SCOPE_CenterThreshold(HWND scope);
BOOL WINAPI SCOPE_SetPretrigger(HWND scope, int samples);
BOOL WINAPI SCOPE_IsAutoZeroAllowed(HWND scope);

// Cursors.
BOOL WINAPI SCOPE_SetScopeCursor(HWND scope, int ignored, int position, int cursor);
BOOL WINAPI SCOPE_SetCursorFlags(HWND scope, UINT mask);
BOOL WINAPI SCOPE_SetCursorProperties(HWND scope, const SCOPE_Cursor* cursors, int first, int count);
BOOL WINAPI SCOPE_GetCursorProperties(HWND scope, SCOPE_Cursor* cursors, int first, int count);
BOOL WINAPI SCOPE_SetActiveCursor(HWND scope, int cursor);
int WINAPI SCOPE_GetActiveCursor(HWND scope);
BOOL WINAPI SCOPE_SetCursorsShowState(HWND scope, UINT mask);
UINT WINAPI SCOPE_GetCursorsShowState(HWND scope);
BOOL WINAPI SCOPE_SetCursorsLockedState(HWND scope, UINT mask);
UINT WINAPI SCOPE_GetCursorsLockedState(HWND scope);
BOOL WINAPI SCOPE_CursorLockToPartner(HWND scope, int cursor, BOOL lock);
BOOL WINAPI SCOPE_SetCursorVisibleFlag(HWND scope, int cursor, BOOL visible);
BOOL WINAPI SCOPE_ToggleAllCursorsVisible(HWND scope, BOOL visible);
BOOL WINAPI SCOPE_EnableDragCursor(HWND scope, BOOL on);

// Overlays.
BOOL WINAPI SCOPE_DrawSymbol(HWND scope, int kind, int channelOffset, short value, float positionMs,
                             int colorCode, int baseline);
BOOL WINAPI SCOPE_DrawSymbolUU(HWND scope, int kind, int channelOffset, float value, float positionMs,
                               int colorCode, float baseline);
BOOL WINAPI SCOPE_OverlayData(HWND scope, int channelOffset, int colorCode, const short* values, int start,
                              int count);
BOOL WINAPI SCOPE_OverlayDataUU(HWND scope, int channelOffset, int colorCode, const float* values, int start,
                                int count, float baseline);
BOOL WINAPI SCOPE_DrawHLine(HWND scope, int channelOffset, short value, int x1, int x2, int colorCode,
                            int baseline);
BOOL WINAPI SCOPE_DrawHLineUU(HWND scope, int channelOffset, float value, float x1Ms, float x2Ms, int colorCode,
                              float baseline);
BOOL WINAPI SCOPE_DrawVLine(HWND scope, int kind, int channelOffset, int colorCode, int x);
BOOL WINAPI SCOPE_DrawDiagonalLine(HWND scope, int channelOffset, int x1, int y1, int x2, int y2, int colorCode,
                                   int baseline);
BOOL WINAPI SCOPE_DrawDiagonalLineUU(HWND scope, int channelOffset, float y1, float y2, float x1Ms, float x2Ms,
                                     int colorCode, float baseline);

// Output. Flags of SCOPE_RenderScope (only the low 16 bits are used): keep the display's aspect
// ratio, centre the image vertically or horizontally in the rectangle, frame it.
#define SCOPE_RENDER_KEEP_ASPECT    0x1u
#define SCOPE_RENDER_CENTER_VERT    0x2u
#define SCOPE_RENDER_CENTER_HORZ    0x4u
#define SCOPE_RENDER_FRAME          0x8u

BOOL WINAPI SCOPE_RenderScope(HWND scope, HDC target, const RECT* rect, UINT flags);
BOOL WINAPI SCOPE_CopyToClipboard(HWND scope);

#ifdef __cplusplus
}
#endif
