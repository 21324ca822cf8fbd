#pragma once
// The two tables behind the parameter gliders: which controller calls each glider makes, and how
// it shows its value. Rows are in GliderKind order.
#include <windows.h>

#include <vector>

#include "controller/ValueText.h"
#include "controls/GliderKind.h"
#include "TscApi.h"

class CQM417Controller;

// The controller calls of one glider, each with (channel, mode); those of a parameter without a
// mode ignore it. A glider has a range getter, a driver table getter, or neither (its own table
// or list).
struct GliderBinding
{
    GliderKind kind;
    BOOL (*set)(CQM417Controller& controller, double value, UINT channel, UINT mode);
    BOOL (*get)(CQM417Controller& controller, double* value, UINT channel, UINT mode);
    BOOL (*range)(CQM417Controller& controller, TSC_Range* range, UINT channel, UINT mode);
    BOOL (*table)(CQM417Controller& controller, double* table, UINT* count, UINT channel,
                  UINT mode);
};

// Where the digits, decimals and prefix come from.
enum class PrefixRule
{
    Fixed,      // the row's prefix for every value
    Automatic,  // chosen by magnitude; the row's prefix when nothing near zero tells
    Level,      // the current display format of the channel's headstage
    Bridge      // the bridge display format of the channel's headstage
};

// Input: an edit box, or a value menu of columns of that length (-1: one column).
const int kEditable = 0;

struct GliderFormatRow
{
    GliderKind kind;
    int pixelsPerStep;
    double fine, medium, coarse;  // positions; with a unit step: fine = unitStep x positions
                                  // per unit, medium = fine x medium, coarse = fine x coarse
    double unitStep;              // 0 when the steps are positions
    int sigDigits;                // ignored for the level rule (4)
    UINT maxDecimals;             // ignored for the level and bridge rules
    BOOL fixedDecimals;
    BOOL keepZeros;
    int units;
    PrefixRule prefix;
    SIPrefix prefixRecord;
    int input;  // kEditable or the value menu's column length
    BOOL inverted;
};

const GliderBinding& BindingOf(GliderKind kind);
const GliderFormatRow& FormatRowOf(GliderKind kind);

// Table of values built from integers: first, first + step, ... last, each divided by divisor, so
// that 0.3 is 3 / 10 exactly as a typed 0.3 reads.
struct ValueRun
{
    int first;
    int last;
    int step;
    int divisor;
};
std::vector<double> BuildValueTable(const ValueRun* runs, size_t count);

// The program's own value tables: 12 test frequencies (Hz), 84 sample rates (Hz), and the loop
// gains of dSEVC (82, before division by Rf) and TEVC (94).
const std::vector<double>& TestFrequencies();
const std::vector<double>& SampleRates();
const std::vector<double>& DsevcLoopGains();
const std::vector<double>& TevcLoopGains();
