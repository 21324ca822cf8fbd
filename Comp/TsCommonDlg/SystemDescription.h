#pragma once
// The description of the computer that goes with an error report: the caller's first line, the
// operating system, memory, processor and the computer's make and model, in at most 299
// characters; and the processor identification behind it.
#include "SystemFacts.h"

const int TCD_DESCRIPTION_SIZE = 300;
const int TCD_PROCESSOR_TEXT_SIZE = 64;

struct TCD_ProcessorInfo {
    char vendor[16];
    char text[TCD_PROCESSOR_TEXT_SIZE];
    int vendorCode;   // 0 for a vendor outside the table
    int family;
    int processors;
    int clockMHz;
};

void TCD_DescribeSystem(CSystemFacts& facts, const char* firstLine, char out[TCD_DESCRIPTION_SIZE]);
void TCD_OperatingSystemName(CSystemFacts& facts, char* out, int size);
int TCD_MemoryMB(CSystemFacts& facts);
void TCD_IdentifyProcessor(CSystemFacts& facts, TCD_ProcessorInfo* info);
// The processor's text: the brand, with the clock added when it names none, or the vendor's and
// the family's names; prefixed with the count of processors when there are several; at most 63
// characters.
void TCD_ProcessorText(const char* brand, const char* vendorName, int family, int clockMHz,
                       int processors, char out[TCD_PROCESSOR_TEXT_SIZE]);

// Counter ticks and microseconds at the counter's frequency: the scale 1,000,000 and the
// frequency divided by 10 while both end in 0.
class CMicrosecondTimer {
public:
    explicit CMicrosecondTimer(LONGLONG frequency);
    LONGLONG ToMicroseconds(LONGLONG ticks) const;
    LONGLONG ToTicks(LONGLONG microseconds) const;
    LONGLONG Scale() const { return m_scale; }
    LONGLONG Frequency() const { return m_frequency; }

private:
    LONGLONG m_scale = 1000000;
    LONGLONG m_frequency;
};

// The clock of a family from the probe loop's shortest of ten timed passes; 0 without a timing.
int TCD_LoopEstimateMHz(CSystemFacts& facts, int family);
// The clock from the cycle counter over windows of 10 ms.
int TCD_CycleCounterMHz(CSystemFacts& facts);
