#pragma once
// The text forms of a display's saved settings: the trace line with its parser and its matcher,
// and the numbers of stored values, which may hold values the display cannot show.
#include <windows.h>

#include "TsScope32.h"

// A trace line as it is read back, terminator included.
enum { SAVED_TRACE_LINE_SIZE = 256 };

// The line of one trace: "Name=n,Units=u,,first,stride,colour,width,dots,flags,share,yMax,yMin,
// scale,offset,kind,fullScaleMax,fullScaleMin,position" (no anchored zoom). The length written,
// -1 when it does not fit.
int FormatTraceLine(const SCOPE_Trace& trace, char* text, int size);

// A trace line read back into a zeroed record: name and units cut to 31 characters; after ",,"
// the comma-separated values (empty ones skipped), eleven required and four optional; a scale
// below 1e-30 is 1.0, empty Y spans are repaired. FALSE, with the record zero, for a text that
// is no trace line.
BOOL ParseTraceLine(const char* text, SCOPE_Trace* trace);

// The trace a parsed line applies to: the first of the traces (display order) with the line's
// name, when its units are the line's too; -1 for none. Both compared case-sensitively.
int MatchTraceLine(const SCOPE_Trace& line, const SCOPE_Trace* traces, UINT count);

// The line's display settings taken by its trace: colour, width, dots, flags, share and
// position; the shown Y range only when scale and offset agree within 1/100000. A value the
// display cannot show leaves its field as it was; the result has its bit set.
enum { REFUSED_LINE_WIDTH = 1, REFUSED_HEIGHT_SHARE = 2, REFUSED_Y_RANGE = 4 };
UINT TakeTraceLine(SCOPE_Trace* trace, const SCOPE_Trace& line);

// Line widths the display draws, in pixels.
enum { MIN_SAVED_LINE_WIDTH = 1, MAX_SAVED_LINE_WIDTH = 100 };

// A stored float: leading blanks skipped, text that is no number reads as 0; "inf", "nan" and
// values beyond the float range give an infinity or NaN (whatever the C library would make of
// them), so that the caller can refuse them.
float ParseSettingFloat(const char* text);
