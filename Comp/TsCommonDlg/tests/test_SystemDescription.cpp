// The system description and the processor identification on facts the tests give, and once
// on this machine.
#include "SystemDescription.h"
#include "SystemInfo.h"

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Registers of a leaf from texts and numbers, as the processor gives them.
void PutText(DWORD* registers, const char* text, int count)
{
    // The zeroed buffer pads short texts, and strnlen keeps the copy within its 16 bytes. At most
    // four registers can be filled, and no terminator is needed.
    char buffer[16] = {};
    memcpy(buffer, text, strnlen(text, sizeof buffer));
    memcpy(registers, buffer, count * sizeof(DWORD));
}

// Answers what the library asks about a machine from public fields, so a test describes a machine
// by assigning to them. The defaults are one family 6 processor under Windows XP with 512 MB.
// Reading the counter changes the object, which is why the helpers take it by non-const reference
// and tests use a new one for each case.
class FakeFacts : public CSystemFacts {
public:
    DWORD flags = TSU_OS_WINNT | TSU_OS_NT5 | TSU_OS_XP_ME;
    DWORD major = 5, minor = 1;
    std::string servicePack = "Service Pack 3";
    DWORDLONG memory = 512ull << 20;
    unsigned cmosKB = 0;
    std::map<std::string, std::string> oem;
    int processors = 1, level = 6, architecture = PROCESSOR_ARCHITECTURE_INTEL;
    DWORD type = 586;
    bool hasCpuid = true;
    std::map<DWORD, std::vector<DWORD>> leaves;
    // The counter runs at `frequency`; each read moves it on by `counterStep` and the cycle
    // counter by `cyclesPerTick` for each of its ticks; a probe loop pass takes `loopTicks`.
    LONGLONG frequency = 10000000, now = 0, counterStep = 1;
    DWORD cycles = 0, cyclesPerTick = 100;
    LONGLONG loopTicks = 1520;
    // The first two go up on a request and down on its release, so zero at the end means the
    // thread was put back. The third counts the raises alone, one for each measuring round.
    int pinned = 0, raised = 0, rounds = 0;

    void SetVendor(const char* vendor)
    {
        // CPUID leaf 0 gives the vendor in the order EBX, EDX, ECX, so "GenuineIntel" goes as
        // "Genu" to r[1], "ineI" to r[3] and "ntel" to r[2].
        std::vector<DWORD> r(4);
        r[0] = 1;
        PutText(&r[1], vendor, 1);
        PutText(&r[3], vendor + 4, 1);
        PutText(&r[2], vendor + 8, 1);
        leaves[0] = r;
    }
    void SetSignature(int family, int extendedFamily, int brandIndex, bool timeStamp)
    {
        // The family sits at bit 8 and the extended family at bit 20 of EAX: 15 and 1 give
        // 0x00100F00. The brand index is in EBX, and bit 4 of EDX says there is a time stamp
        // counter.
        leaves[1] = {(DWORD)(family << 8 | extendedFamily << 20), (DWORD)brandIndex, 0,
                     timeStamp ? 0x10u : 0u};
    }
    void SetBrand(const std::string& brand, DWORD highest = 0x80000004)
    {
        // The brand leaves below are filled in even when `highest` is less than 0x80000004, so a
        // test can tell whether the library respects the limit before it reads them.
        leaves[0x80000000] = {highest, 0, 0, 0};
        char text[48] = {};
        // A brand of 48 characters fills the three leaves completely and has no terminator.
        memcpy(text, brand.data(), std::min(brand.size(), sizeof text));
        for (DWORD i = 0; i < 3; ++i) {
            std::vector<DWORD> r(4);
            memcpy(r.data(), text + 16 * i, 16);
            leaves[0x80000002 + i] = r;
        }
    }

    DWORD OSFlags() override { return flags; }
    void Version(DWORD* ma, DWORD* mi, char* sp, int size) override
    {
        *ma = major;
        *mi = minor;
        snprintf(sp, size, "%s", servicePack.c_str());
    }
    DWORDLONG TotalPhysicalMemory() override { return memory; }
    unsigned CmosExtendedMemoryKB() override { return cmosKB; }
    void OemInfo(const char* value, char* buffer, int size) override
    {
        // At most 127 characters come back, however large the buffer, as from the real registry
        // reader tested below.
        snprintf(buffer, size < 128 ? size : 128, "%s", oem.count(value) ? oem[value].c_str() : "");
    }
    void Processors(int* count, int* lvl, DWORD* t, int* arch) override
    {
        *count = processors;
        *lvl = level;
        *t = type;
        *arch = architecture;
    }
    bool HasCpuid() override { return hasCpuid; }
    void Cpuid(DWORD leaf, DWORD r[4]) override
    {
        auto it = leaves.find(leaf);
        // A leaf that was not set reads as four zeros.
        for (int i = 0; i < 4; ++i)
            r[i] = it != leaves.end() ? it->second[i] : 0;
    }
    LONGLONG CounterFrequency() override { return frequency; }
    // With the defaults a tick moves the cycle counter by 100, and ten ticks make a microsecond,
    // so the processor seems to run at 1000 MHz.
    LONGLONG Counter() override
    {
        now += counterStep;
        cycles += (DWORD)(cyclesPerTick * counterStep);
        return now;
    }
    DWORD CycleCounter() override { return cycles; }
    // The argument is ignored: a pass takes 1520 ticks, or 152 us at 10 MHz, unless a test says
    // otherwise.
    void ProbeLoop(int) override { now += loopTicks; }
    void PinThread(bool pin) override { pinned += pin ? 1 : -1; }
    void RaisePriority(bool raise) override
    {
        raised += raise ? 1 : -1;
        rounds += raise ? 1 : 0;
    }
};

std::string OSName(FakeFacts& facts)
{
    char name[64];
    TCD_OperatingSystemName(facts, name, sizeof name);
    return name;
}

// The flags alone do not decide the name: 0x480 is Windows 2000 with version 5.0 but Windows NT
// 6.0 with version 6.0.
TEST(SystemDescription, OperatingSystemNames)
{
    const struct {
        DWORD flags, major, minor;
        const char* name;
    } cases[] = {
        {0x480, 5, 0, "Windows 2000"},   {0xA40, 4, 90, "Windows ME"},   {0xC80, 5, 1, "Windows XP"},
        {0x80, 4, 0, "Windows NT 4.0"},  {0x240, 4, 10, "Windows 98"},   {0x40, 4, 0, "Windows 95"},
        // Later systems by their version, not "Windows 95".
        {0x480, 6, 0, "Windows NT 6.0"}, {0xC80, 6, 1, "Windows NT 6.1"}, {0x1C80, 5, 2, "Windows NT 5.2"},
    };
    for (const auto& c : cases) {
        FakeFacts facts;
        facts.flags = c.flags;
        facts.major = c.major;
        facts.minor = c.minor;
        EXPECT_EQ(OSName(facts), c.name) << std::hex << c.flags << " " << c.major << "." << c.minor;
    }
}

TEST(SystemDescription, MemoryInMegabytes)
{
    FakeFacts facts;
    facts.memory = 24ull << 30;   // past 4 GB
    // The result is one more than the whole megabytes, here as in the 513 MB that the full
    // description gives for 512.
    EXPECT_EQ(TCD_MemoryMB(facts), 24 * 1024 + 1);
    facts.flags = TSU_OS_WIN9X;
    facts.memory = 8ull << 20;
    // 0x3C00 KB is 15 MB above the first megabyte, more than the 8 MB the system reports, and the
    // larger figure has to win.
    facts.cmosKB = 0x3C00;   // registers 0x00 and 0x3C
    EXPECT_GE(TCD_MemoryMB(facts), 17);
    facts.flags = TSU_OS_WINNT;
    EXPECT_EQ(TCD_MemoryMB(facts), 9);   // the clock's registers count only off NT
}

TCD_ProcessorInfo Identify(FakeFacts& facts)
{
    TCD_ProcessorInfo info;
    TCD_IdentifyProcessor(facts, &info);
    return info;
}

// Runs the whole identification from registers to text. A brand is trimmed and gets the measured
// clock unless it already names one in MHz; "3.00GHz" does not count as that. Without a usable
// brand the text is built from vendor and family. The extended family is added to family 15, so 15
// and 10 give 25, and brand index 2 turns family 6 into 7.
TEST(ProcessorIdentification, TextsByVendorFamilyBrandAndCount)
{
    struct Case {
        const char* name;
        const char* vendor;
        int family, extendedFamily, brandIndex, processors;
        std::string brand;
        DWORD highestExtended;
        const char* text;
        int code, resultFamily;
    };
    const std::string longBrand(48, 'B');
    const Case cases[] = {
        {"brand with MHz", "GenuineIntel", 6, 0, 0, 1, "Intel(R) Pentium(R) III CPU 1000MHz", 0x80000004,
         "Intel(R) Pentium(R) III CPU 1000MHz", 1, 6},
        {"brand in GHz", "GenuineIntel", 15, 1, 0, 1, "  Intel(R) Xeon(R) CPU 3.00GHz ", 0x80000008,
         "Intel(R) Xeon(R) CPU 3.00GHz 1000MHz", 1, 16},
        {"leaf 0x80000021 reads the brand", "AuthenticAMD", 15, 10, 0, 1, "AMD EPYC 7B13", 0x80000021,
         "AMD EPYC 7B13 1000MHz", 4, 25},
        {"leaf 0x80000003 falls back", "AuthenticAMD", 6, 0, 0, 1, "AMD Athlon", 0x80000003,
         "AMD Pentium(R) II CPU 1000MHz", 4, 6},
        {"empty brand", "CyrixInstead", 5, 0, 0, 1, "", 0x80000004, "Cyrix/IBM Pentium(R) CPU 1132MHz", 5, 5},
        {"unknown vendor", "SomeNewMaker", 6, 0, 0, 1, "", 0x80000000, "(unknown) Pentium(R) II CPU 1000MHz", 0, 6},
        {"blanks in the vendor", "UMC UMC UMC ", 6, 0, 0, 1, "", 0, "UMC Pentium(R) II CPU 1000MHz", 3, 6},
        {"brand index 2", "GenuineIntel", 6, 0, 2, 1, "", 0, "Intel(R) Pentium(R) III CPU 1000MHz", 1, 7},
        {"two processors", "GenuineIntel", 6, 0, 0, 2, "Core 1000MHz", 0x80000004, "2xCore 1000MHz", 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFacts facts;
        facts.SetVendor(c.vendor);
        // Family 15 has no loop timing: its clock comes from the cycle counter.
        facts.SetSignature(c.family, c.extendedFamily, c.brandIndex, c.family == 15);
        facts.SetBrand(c.brand, c.highestExtended);
        facts.processors = c.processors;
        const TCD_ProcessorInfo info = Identify(facts);
        EXPECT_STREQ(info.text, c.text);
        EXPECT_EQ(info.vendorCode, c.code);
        EXPECT_EQ(info.family, c.resultFamily);
        EXPECT_EQ(facts.pinned, 0) << "the thread's affinity is put back";
    }
}

TEST(ProcessorIdentification, TextForms)
{
    const std::string brand48(48, 'B');
    // The full text would have 3 + 48 + 1 + 13 = 65 characters. The buffer keeps 63 of them, so
    // the result ends in "M".
    const std::string long64 = "64x" + brand48 + " 2147483647MHz";
    const struct {
        const char* brand;
        int family, clock, processors;
        std::string text;
    } cases[] = {
        {"Core 2.4GHz", 6, 2400, 1, "Core 2.4GHz 2400MHz"},
        {"Core 2400 mhz", 6, 2400, 1, "Core 2400 mhz"},
        {"", 15, 3000, 1, "Intel(R) Pentium(R) 4 CPU 3000MHz"},
        {"", 9, 0, 1, "Intel(R) (unknown) CPU 0MHz"},
        {"Core", 6, 1000, 2, "2xCore 1000MHz"},
        {brand48.c_str(), 6, 2147483647, 64, long64.substr(0, 63)},
    };
    // The text is built here from given values, without any measuring. The search for MHz in the
    // brand ignores case, and an unlisted family such as 9 becomes "(unknown)".
    for (const auto& c : cases) {
        char text[TCD_PROCESSOR_TEXT_SIZE];
        TCD_ProcessorText(c.brand, "Intel(R)", c.family, c.clock, c.processors, text);
        EXPECT_EQ(std::string(text), c.text);
    }
}

TEST(ProcessorIdentification, WithoutTheInstructionTheLevelGivesTheFamily)
{
    FakeFacts facts;
    facts.hasCpuid = false;
    facts.level = 5;
    EXPECT_STREQ(Identify(facts).text, "(unknown) Pentium(R) CPU 1132MHz");   // 43 x 4000 / 152
    facts.level = 4;   // below 5 the instruction is never asked
    facts.hasCpuid = true;
    facts.loopTicks = 1880;   // 47 cycles x 4000 in 188 us
    EXPECT_STREQ(Identify(facts).text, "(unknown) 80486 CPU 1000MHz");
    facts.flags = TSU_OS_WIN9X;   // off NT the processor type gives the level
    // The level is still 4 here, so the 80386 in the result can only come from the processor type.
    facts.type = 386;
    facts.loopTicks = 4600;   // 115 cycles x 4000 in 460 us
    EXPECT_STREQ(Identify(facts).text, "(unknown) 80386 CPU 1000MHz");
}

// Ten ticks a microsecond divide evenly and need no scaling. At 3579545 Hz a microsecond is not a
// whole number of ticks, so values are multiplied by 1000000 before dividing, which keeps the
// fraction until the final rounding.
TEST(MicrosecondTimer, ScaleAndConversions)
{
    const CMicrosecondTimer tenMHz(10000000);
    EXPECT_EQ(tenMHz.Scale(), 1);
    EXPECT_EQ(tenMHz.Frequency(), 10);
    EXPECT_EQ(tenMHz.ToMicroseconds(1520), 152);
    EXPECT_EQ(tenMHz.ToTicks(152), 1520);
    const CMicrosecondTimer odd(3579545);
    EXPECT_EQ(odd.Scale(), 1000000);
    EXPECT_EQ(odd.ToMicroseconds(3579545), 1000000);
    EXPECT_EQ(odd.ToTicks(1), 4);   // 3.58, rounded
}

// The estimate divides the cycles a pass takes on a given family by its measured time, so the same
// 152 us mean 1000 MHz for family 6 and 1132 for family 5. A family with no known cycle count
// gives 0.
TEST(ClockMeasurement, LoopEstimateByFamily)
{
    FakeFacts facts;   // 10 MHz counter, a pass of 152 us
    EXPECT_EQ(TCD_LoopEstimateMHz(facts, 6), 1000);
    EXPECT_EQ(TCD_LoopEstimateMHz(facts, 11), 1000);
    EXPECT_EQ(TCD_LoopEstimateMHz(facts, 5), 1132);   // 172000 / 152 = 1131.58, rounded up
    EXPECT_EQ(TCD_LoopEstimateMHz(facts, 2), 0);
    EXPECT_EQ(TCD_LoopEstimateMHz(facts, 12), 0);
}

TEST(ClockMeasurement, CycleCounterStopsOnceThreeRoundsAgree)
{
    FakeFacts facts;
    facts.cyclesPerTick = 250;   // 10 MHz counter: 2500 cycles a microsecond
    EXPECT_EQ(TCD_CycleCounterMHz(facts), 2500);
    // Three is the fewest rounds that can agree, and this counter's rate is constant, so the first
    // three settle it.
    EXPECT_EQ(facts.rounds, 3);
    EXPECT_EQ(facts.raised, 0) << "the priority is put back after each round";
}

// A cycle counter whose rate changes every round never settles: ten rounds.
class DriftingFacts : public FakeFacts {
public:
    void RaisePriority(bool raise) override
    {
        // The base class counts the round first, so the rate set below already differs in round
        // one: 110 cycles a tick, or 1100 MHz, then 1200, and so on.
        FakeFacts::RaisePriority(raise);
        if (raise)
            cyclesPerTick = 100 + 10 * rounds;
    }
};

// Only the end of the loop is checked, not the value, since drifting rounds have no right answer.
TEST(ClockMeasurement, CycleCounterGivesUpAfterTenRounds)
{
    DriftingFacts facts;
    TCD_CycleCounterMHz(facts);
    EXPECT_EQ(facts.rounds, 10);
}

// A counter read that is one microsecond and a cycle counter with a fractional rate: the
// rounding of the tenths decides the result.
class WindowedFacts : public FakeFacts {
public:
    LONGLONG cyclesPerWindow = 0;   // for a window of 10000 microseconds
    LONGLONG Counter() override
    {
        now += 10;   // 10 MHz counter
        // Each read is one microsecond and adds the whole cycles; the remainder is carried until
        // it makes another one. For 10054000 that is 1005 a read with 4000 left over, so the third
        // read, at 12000, adds one more and leaves 2000.
        cycles += (DWORD)(cyclesPerWindow / 10000);
        carried += cyclesPerWindow % 10000;
        if (carried >= 10000) {
            carried -= 10000;
            ++cycles;
        }
        return now;
    }
    LONGLONG carried = 0;
};

// The rates are 1005.4, 1005.6, 1005.0 and 999.6 MHz, so a result that just dropped the tenths
// would fail on the second and the fourth.
TEST(ClockMeasurement, TenthsRoundTheResult)
{
    const struct {
        LONGLONG cyclesPerWindow;
        int mhz;
    } cases[] = {{10054000, 1005}, {10056000, 1006}, {10050000, 1005}, {9996000, 1000}};
    for (const auto& c : cases) {
        WindowedFacts facts;
        facts.cyclesPerWindow = c.cyclesPerWindow;
        EXPECT_EQ(TCD_CycleCounterMHz(facts), c.mhz) << c.cyclesPerWindow;
    }
}

TEST(SystemDescription, TheWholeText)
{
    FakeFacts facts;
    facts.SetVendor("GenuineIntel");
    facts.SetSignature(6, 0, 0, false);
    facts.SetBrand("Core 1000MHz");
    facts.oem = {{"WbemOem", "Maker A"}, {"WbemProduct", "Model B"}};
    char text[TCD_DESCRIPTION_SIZE];
    TCD_DescribeSystem(facts, "Rig 3", text);
    EXPECT_STREQ(text, "Rig 3\r\nOperating system: Windows XP (Service Pack 3)\r\nMemory: 513 MB\r\n"
                       "CPU: Core 1000MHz\r\nComputer make and model: Maker A Model B");
    facts.oem.clear();
    // A label of 400 characters takes up all the room, and the rest of the description is cut off
    // without overrunning the buffer.
    TCD_DescribeSystem(facts, std::string(400, 'L').c_str(), text);
    EXPECT_EQ(strlen(text), 299u);
    EXPECT_EQ(std::string(text), std::string(299, 'L'));
    TCD_DescribeSystem(facts, "Rig 3", text);
    // Two blanks remain: the one after the colon and the one between the empty maker and the empty
    // model.
    EXPECT_NE(strstr(text, "Computer make and model:  "), nullptr) << "empty make and model";
}

TEST(SystemDescription, TheMakerAndModelFromTheRegistry)
{
    const char* key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\OemInfo";
    char text[128];
    // The key must be absent for the first read, which checks that a missing value gives an empty
    // text. Writing under HKEY_LOCAL_MACHINE needs a process with the rights to do so.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key);
    TCD_MachineFacts().OemInfo("WbemOem", text, sizeof text);
    EXPECT_STREQ(text, "");
    // The size counts the terminator: seven characters and one zero byte.
    RegSetKeyValueA(HKEY_LOCAL_MACHINE, key, "WbemOem", REG_SZ, "Maker A", 8);
    RegSetKeyValueA(HKEY_LOCAL_MACHINE, key, "WbemProduct", REG_SZ, "Model B", 8);
    const std::string longName(200, 'M');
    RegSetKeyValueA(HKEY_LOCAL_MACHINE, key, "Long", REG_SZ, longName.c_str(), (DWORD)longName.size() + 1);
    char maker[128], model[128], cut[300];
    TCD_MachineFacts().OemInfo("WbemOem", maker, sizeof maker);
    TCD_MachineFacts().OemInfo("WbemProduct", model, sizeof model);
    // The buffer has room for all 200 characters, so the cut to 127 comes from the reader itself.
    TCD_MachineFacts().OemInfo("Long", cut, sizeof cut);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key);
    EXPECT_STREQ(maker, "Maker A");
    EXPECT_STREQ(model, "Model B");
    EXPECT_EQ(strlen(cut), 127u);
}

TEST(SystemDescription, OnThisMachine)
{
    // Windows returns the thread's affinity only as the result of setting a new one, so it is set
    // and put back at once. The last check reads it the same way.
    DWORD_PTR affinityBefore = SetThreadAffinityMask(GetCurrentThread(), ~(DWORD_PTR)0);
    SetThreadAffinityMask(GetCurrentThread(), affinityBefore);
    const int priorityBefore = GetThreadPriority(GetCurrentThread());
    TCD_ProcessorInfo info;
    TCD_IdentifyProcessor(TCD_MachineFacts(), &info);
    DWORD r[4];
    TCD_MachineFacts().Cpuid(0x80000000, r);
    // The brand text needs leaves up to 0x80000004; without them the comparison below would have
    // nothing to compare.
    ASSERT_GE(r[0], 0x80000004u);
    char brand[49] = {};
    // Each leaf writes 16 bytes straight into the text, and the 49th byte stays zero as the
    // terminator.
    for (DWORD i = 0; i < 3; ++i)
        TCD_MachineFacts().Cpuid(0x80000002 + i, (DWORD*)(brand + 16 * i));
    std::string trimmed(brand);
    trimmed.erase(0, trimmed.find_first_not_of(" \t"));
    trimmed.erase(trimmed.find_last_not_of(" \t") + 1);
    // Searched for rather than compared from the start, because a count such as "2x" can come
    // first. Twenty characters are enough to recognise the brand and stay clear of the cut at the
    // end.
    EXPECT_NE(std::string(info.text).find(trimmed.substr(0, 20)), std::string::npos) << info.text;
    // The real clock is unknown, so the bounds only rule out a failed measurement or one that is
    // off by a large factor.
    EXPECT_GE(info.clockMHz, 100);
    EXPECT_LE(info.clockMHz, 10000);
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), priorityBefore);
    EXPECT_EQ(SetThreadAffinityMask(GetCurrentThread(), affinityBefore), affinityBefore);
}

}  // namespace
