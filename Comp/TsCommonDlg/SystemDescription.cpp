/*
 * Describes the machine as a few lines of text: operating system, memory, processor, maker and
 * model. Facts about the machine come in through the CSystemFacts object the caller passes, and
 * nothing is kept between calls. TCD_DescribeSystem gathers the parts, the largest being the
 * processor: TCD_IdentifyProcessor reads the CPUID leaves, has the clock measured, and hands the
 * results to TCD_ProcessorText for wording. The clock comes from the cycle counter where the
 * processor has one, otherwise from a timed loop whose cycle count per family is known.
 */
#include "SystemDescription.h"

#include "StrUtil.h"
#include "SystemInfo.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace {

// Pairs matched on the exact value: a whole flag set in kSystems, a family number in kFamilies.
struct Named {
    DWORD value;
    const char* name;
};

// Names of the systems the table knows, by their flag sets; anything else reads "Windows 95".
const Named kSystems[] = {{0x480, "Windows 2000"}, {0xA40, "Windows ME"}, {0xC80, "Windows XP"},
                          {0x80, "Windows NT 4.0"}, {0x240, "Windows 98"}};

// The order counts: an entry's position plus one becomes the vendorCode, so "AuthenticAMD" gives
// 4, and 0 is left for no match. Moving an entry changes the codes.
const struct {
    const char* text;
    const char* name;
} kVendors[] = {
    {"GenuineIntel", "Intel(R)"}, {"GenuineTMx86", "Transmeta"}, {"UMC UMC UMC ", "UMC"},
    {"AuthenticAMD", "AMD"},      {"CyrixInstead", "Cyrix/IBM"}, {"NexGenDriven", "NexGen"},
    {"CentaurHauls", "IDT"},      {"RiseRiseRise", "Rise"},
};

const Named kFamilies[] = {{3, "80386"}, {4, "80486"}, {5, "Pentium(R)"}, {6, "Pentium(R) II"},
                           {7, "Pentium(R) III"}, {15, "Pentium(R) 4"}};

// Cycles of one pass of the probe loop, by family; 0 for a family without a timing.
int LoopCycles(int family)
{
    switch (family) {
    case 3: return 115;
    case 4: return 47;
    case 5: return 43;
    // Families 6 to 11 share one timing; any other, 15 included, makes the loop estimate 0.
    default: return family >= 6 && family <= 11 ? 38 : 0;
    }
}

const int kLoopIterations = 4000;
const int kLoopRuns = 10;
const LONGLONG kWindowMicroseconds = 10000;
const LONGLONG kLeastWindowTicks = 1000;
const LONGLONG kSettleTicks = 50;
const int kLeastRounds = 3, kMostRounds = 10;

// a / b, rounded up when the remainder exceeds half of b.
LONGLONG DivideRounded(LONGLONG a, LONGLONG b)
{
    const LONGLONG quotient = a / b;
    // An exact half stays down: 5 / 2 gives 2. For 7 / 4 the remainder 3 doubles to 6, above 4, so
    // 1 becomes 2.
    return (a % b) * 2 > b ? quotient + 1 : quotient;
}

bool ContainsNoCase(const char* text, const char* part)
{
    const size_t n = strlen(part);
    for (; *text; ++text)
        if (_strnicmp(text, part, n) == 0)
            return true;
    return false;
}

// Copies the raw register bytes and adds no terminator. The callers' buffers are zero-filled and
// one byte longer than the text (13 for 12, 49 for 48), which ends it.
void CopyRegisters(char* out, const DWORD* registers, int count)
{
    memcpy(out, registers, count * sizeof(DWORD));
}

}  // namespace

// A frequency of 0 or less becomes 1, so that ToMicroseconds never divides by zero.
CMicrosecondTimer::CMicrosecondTimer(LONGLONG frequency) : m_frequency(frequency > 0 ? frequency : 1)
{
    // Dropping common factors of ten keeps the ratio, and so the conversions, unchanged while the
    // numbers get smaller.
    while (m_scale % 10 == 0 && m_frequency % 10 == 0) {
        m_scale /= 10;
        m_frequency /= 10;
    }
}

LONGLONG CMicrosecondTimer::ToMicroseconds(LONGLONG ticks) const
{
    // Adding 0.5 before the cast rounds a non-negative value to the nearest. Working in double
    // keeps the product from overflowing 64 bits.
    return (LONGLONG)((double)ticks * m_scale / m_frequency + 0.5);
}

LONGLONG CMicrosecondTimer::ToTicks(LONGLONG microseconds) const
{
    return (LONGLONG)((double)microseconds * m_frequency / m_scale + 0.5);
}

// Cycles per microsecond are MHz: for family 5 the loop takes 43 * 4000 = 172000 cycles, so a
// shortest run of 1720 microseconds gives 100. The shortest of the runs is used because
// interruptions can only lengthen one. The result is 0 for a family without a timing or a run that
// rounds to 0 microseconds.
int TCD_LoopEstimateMHz(CSystemFacts& facts, int family)
{
    const int cycles = LoopCycles(family);
    if (cycles == 0)
        return 0;
    const CMicrosecondTimer timer(facts.CounterFrequency());
    LONGLONG shortest = -1;
    for (int run = 0; run < kLoopRuns; ++run) {
        const LONGLONG start = facts.Counter();
        facts.ProbeLoop(kLoopIterations);
        const LONGLONG ticks = facts.Counter() - start;
        if (shortest < 0 || ticks < shortest)
            shortest = ticks;
    }
    const LONGLONG microseconds = timer.ToMicroseconds(shortest);
    return microseconds > 0 ? (int)DivideRounded((LONGLONG)cycles * kLoopIterations, microseconds) : 0;
}

// Counts processor cycles over a window of the performance counter, round after round, until the
// last three estimates agree or ten rounds are done. The result is drawn from the totals of all
// rounds run, not from the three that agreed.
int TCD_CycleCounterMHz(CSystemFacts& facts)
{
    const CMicrosecondTimer timer(facts.CounterFrequency());
    // With a slow counter 10000 microseconds would be only a few ticks, too coarse to measure by,
    // so the window has a lower bound. It is then converted back to microseconds so that the
    // divisor matches the ticks really waited.
    const LONGLONG window = std::max(timer.ToTicks(kWindowMicroseconds), kLeastWindowTicks);
    const LONGLONG windowMicroseconds = timer.ToMicroseconds(window);
    if (windowMicroseconds <= 0)
        return 0;
    ULONGLONG totalCycles = 0, totalMicroseconds = 0;
    std::vector<LONGLONG> estimates;
    for (int round = 1; round <= kMostRounds; ++round) {
        facts.RaisePriority(true);
        LONGLONG start = facts.Counter();
        DWORD first;
        // Each loop keeps the cycle reading taken just before the counter check that ends it, so
        // first and last are taken in the same way.
        do
            first = facts.CycleCounter();
        while (facts.Counter() - start < kSettleTicks);
        start = facts.Counter();
        DWORD last;
        do
            last = facts.CycleCounter();
        while (facts.Counter() - start < window);
        facts.RaisePriority(false);
        // Unsigned subtraction survives one wrap of the 32-bit value: 0x10 - 0xFFFFFFF0 is 0x20.
        // It holds as long as a round takes fewer than 2^32 cycles.
        const DWORD cycles = last - first;
        totalCycles += cycles;
        totalMicroseconds += windowMicroseconds;
        estimates.push_back(DivideRounded(cycles, windowMicroseconds));
        if (round >= kLeastRounds) {
            const LONGLONG* e = &estimates[estimates.size() - 3];
            const LONGLONG sum = e[0] + e[1] + e[2];
            // Compares each estimate with the mean without dividing, allowing 1 MHz either way.
            // 499, 500, 501 sum to 1500 and pass; 498, 500, 501 sum to 1499, and 3 * 498 is 5
            // short, so another round follows.
            if (std::all_of(e, e + 3, [sum](LONGLONG v) { return llabs(3 * v - sum) <= 3; }))
                break;
        }
    }
    // Rounds in two steps, hundredths into tenths and then tenths into MHz, each going up from a
    // digit of 6. 99.56 becomes 99.6 and then 100, while 99.55 stays at 99.5 and gives 99.
    ULONGLONG tenths = totalCycles * 10 / totalMicroseconds;
    if (totalCycles * 100 / totalMicroseconds - 10 * tenths >= 6)
        ++tenths;
    ULONGLONG mhz = totalCycles / totalMicroseconds;
    if (tenths - 10 * mhz >= 6)
        ++mhz;
    return (int)mhz;
}

void TCD_IdentifyProcessor(CSystemFacts& facts, TCD_ProcessorInfo* info)
{
    memset(info, 0, sizeof *info);
    int level = 0, architecture = 0;
    DWORD type = 0;
    facts.Processors(&info->processors, &level, &type, &architecture);
    // On another architecture the level is scaled, so that 21 becomes 210, which has neither a
    // loop timing nor a family name.
    if (architecture != PROCESSOR_ARCHITECTURE_INTEL)
        level *= 10;
    // Outside the NT line the processor type decides the level; a type other than these three
    // leaves it as it was.
    if ((facts.OSFlags() & TSU_OS_WINNT) == 0) {
        if (type == 386) level = 3;
        else if (type == 486) level = 4;
        else if (type == 586) level = 5;
    }
    char vendor[13] = "", brand[49] = "";
    int family = level, clock = 0;
    if (level >= 5 && facts.HasCpuid()) {
        // The cycle counters of different processors need not agree, so the thread stays on one
        // until the clock has been measured.
        facts.PinThread(true);
        DWORD r[4];
        facts.Cpuid(0, r);
        const DWORD highest = r[0];
        // CPUID leaf 0 returns the vendor text in EBX, EDX, ECX, hence the order 1, 3, 2.
        const DWORD vendorRegisters[3] = {r[1], r[3], r[2]};
        CopyRegisters(vendor, vendorRegisters, 3);
        int extendedFamily = 0, brandIndex = 0;
        DWORD features = 0;
        // From here the system's level no longer counts: if leaf 1 is missing, family and features
        // stay 0 and so does the clock.
        family = 0;
        if (highest >= 1) {
            facts.Cpuid(1, r);
            family = (r[0] >> 8) & 0xF;
            extendedFamily = (r[0] >> 20) & 0xFF;
            brandIndex = r[1] & 0xFF;
            features = r[3];
        }
        // The brand text takes the three leaves up to 0x80000004.
        facts.Cpuid(0x80000000, r);
        // The upper bound discards values outside the extended range, which a processor without
        // these leaves can return.
        if (r[0] >= 0x80000004 && r[0] <= 0x8000FFFF) {
            for (DWORD leaf = 0; leaf < 3; ++leaf) {
                facts.Cpuid(0x80000002 + leaf, r);
                CopyRegisters(brand + leaf * 16, r, 4);
            }
        }
        // Bit 4 of the features announces the cycle counter. The loop estimate needs the family as
        // read, before the adjustments below.
        clock = (features & 0x10) ? TCD_CycleCounterMHz(facts) : TCD_LoopEstimateMHz(facts, family);
        facts.PinThread(false);
        if (family == 15)
            family += extendedFamily;
        // The brand index sets later models apart: family 6 with index 2 becomes 7 and is named
        // "Pentium(R) III".
        if (brandIndex >= 2 && family < 7)
            family = 7;
    } else {
        clock = TCD_LoopEstimateMHz(facts, family);
    }
    // The vendor text is compared as the processor gives it, blanks included ("UMC UMC UMC ").
    const char* vendorName = "(unknown)";
    for (size_t i = 0; i < sizeof kVendors / sizeof kVendors[0]; ++i) {
        if (_stricmp(vendor, kVendors[i].text) == 0) {
            info->vendorCode = (int)i + 1;
            vendorName = kVendors[i].name;
        }
    }
    TSU_TrimWhitespace(vendor);
    TSU_TrimWhitespace(brand);
    TSU_StrCopy(info->vendor, vendor, sizeof info->vendor);
    info->family = family;
    info->clockMHz = clock;
    TCD_ProcessorText(brand, vendorName, family, clock, info->processors, info->text);
}

// Without a brand the text is put together, as in "Intel(R) Pentium(R) II CPU 400MHz". A brand
// that lacks "MHz" gets the measured clock appended, even if it states a speed in GHz; one that
// has it is used unchanged.
void TCD_ProcessorText(const char* brand, const char* vendorName, int family, int clockMHz,
                       int processors, char out[TCD_PROCESSOR_TEXT_SIZE])
{
    char text[160];
    if (brand[0] == '\0') {
        const char* familyName = "(unknown)";
        for (const Named& f : kFamilies)
            if ((int)f.value == family)
                familyName = f.name;
        snprintf(text, sizeof text, "%s %s CPU %dMHz", vendorName, familyName, clockMHz);
    } else if (!ContainsNoCase(brand, "MHz")) {
        snprintf(text, sizeof text, "%s %dMHz", brand, clockMHz);
    } else {
        TSU_StrCopy(text, brand, sizeof text);
    }
    // The count goes first; the end of the text is cut to keep it.
    if (processors > 1) {
        char counted[200];
        snprintf(counted, sizeof counted, "%dx%s", processors, text);
        TSU_StrCopy(out, counted, TCD_PROCESSOR_TEXT_SIZE);
    } else {
        TSU_StrCopy(out, text, TCD_PROCESSOR_TEXT_SIZE);
    }
}

// The flags must equal a table entry exactly; one extra bit falls through to the default name.
// Version 5.1 still goes to the table, while 5.2 gives "Windows NT 5.2".
void TCD_OperatingSystemName(CSystemFacts& facts, char* out, int size)
{
    const DWORD flags = facts.OSFlags();
    DWORD major = 0, minor = 0;
    char servicePack[128];
    facts.Version(&major, &minor, servicePack, sizeof servicePack);
    // A later system than the table knows is named by its version, not called "Windows 95".
    if ((flags & TSU_OS_WINNT) && (major > 5 || (major == 5 && minor > 1))) {
        snprintf(out, size, "Windows NT %lu.%lu", (unsigned long)major, (unsigned long)minor);
        return;
    }
    const char* name = "Windows 95";
    for (const Named& system : kSystems)
        if (system.value == flags)
            name = system.name;
    TSU_StrCopy(out, name, size);
}

int TCD_MemoryMB(CSystemFacts& facts)
{
    ULONGLONG bytes = facts.TotalPhysicalMemory();
    // Outside the NT line the larger of two figures counts: the system's total, or the CMOS
    // extended memory plus the first 1024 KB. Widening before the multiplication keeps the byte
    // count from overflowing 32 bits.
    if ((facts.OSFlags() & TSU_OS_WINNT) == 0)
        bytes = std::max<ULONGLONG>(bytes, ((ULONGLONG)facts.CmosExtendedMemoryKB() + 1024) * 1024);
    // The system reports somewhat less than is installed, so 255.5 MB is cut to 255 and raised to
    // 256.
    return (int)(bytes / 1048576.0 + 1);
}

// A NULL firstLine leaves the first line empty. Text beyond TCD_DESCRIPTION_SIZE is cut from the
// end, so a long firstLine costs the maker and model first.
void TCD_DescribeSystem(CSystemFacts& facts, const char* firstLine, char out[TCD_DESCRIPTION_SIZE])
{
    char system[64], servicePack[128], maker[128], model[128];
    DWORD major, minor;
    TCD_OperatingSystemName(facts, system, sizeof system);
    // Asked again because TCD_OperatingSystemName does not hand back the service pack it reads.
    facts.Version(&major, &minor, servicePack, sizeof servicePack);
    TCD_ProcessorInfo processor;
    TCD_IdentifyProcessor(facts, &processor);
    facts.OemInfo("WbemOem", maker, sizeof maker);
    facts.OemInfo("WbemProduct", model, sizeof model);
    snprintf(out, TCD_DESCRIPTION_SIZE,
             "%s\r\nOperating system: %s (%s)\r\nMemory: %d MB\r\nCPU: %s\r\nComputer make and model: %s %s",
             firstLine ? firstLine : "", system, servicePack, TCD_MemoryMB(facts), processor.text, maker,
             model);
}
