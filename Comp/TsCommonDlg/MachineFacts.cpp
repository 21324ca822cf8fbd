// The system description's facts from the machine itself.
#include "RegistryKey.h"
#include "StrUtil.h"
#include "SystemFacts.h"
#include "SystemInfo.h"

#include <cpuid.h>
#include <x86intrin.h>

namespace {

const char kOemInfoKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\OemInfo";

// Answers from Windows or the processor directly; the only state it holds is the affinity and
// priority to put back after a measurement.
class CMachineFacts : public CSystemFacts {
public:
    DWORD OSFlags() override { return TSU_GetOSFlags(); }

    void Version(DWORD* major, DWORD* minor, char* servicePack, int size) override
    {
        // The initializer sets the size that GetVersionExA requires and zeroes the rest, so a
        // failed call gives version 0.0 and an empty service pack.
        OSVERSIONINFOA version = {sizeof version};
        GetVersionExA(&version);
        *major = version.dwMajorVersion;
        *minor = version.dwMinorVersion;
        TSU_StrCopy(servicePack, version.szCSDVersion, size);
    }

    DWORDLONG TotalPhysicalMemory() override
    {
        // The extended form: the plain one stops at 4 GB in a 32-bit process.
        MEMORYSTATUSEX memory = {sizeof memory};
        return GlobalMemoryStatusEx(&memory) ? memory.ullTotalPhys : 0;
    }

    unsigned CmosExtendedMemoryKB() override
    {
#if defined(__i386__)
        // The real-time clock's ports answer only on systems without the NT kernel.
        if (TSU_GetOSFlags() & TSU_OS_WINNT)
            return 0;
        // The second register is the high byte: 0x00 and 0x3C combine to 0x3C00, or 15360 KB.
        return ReadCmos(0x30) | (ReadCmos(0x31) << 8);
#else
        return 0;
#endif
    }

    void OemInfo(const char* value, char* buffer, int size) override
    {
        buffer[0] = '\0';
        CRegistryKey key;
        // A key that does not open leaves the buffer empty from above, and a failed query empties
        // it again, so the caller gets a value or "". At most 128 bytes are used even when the
        // buffer is larger.
        if (key.Open(HKEY_LOCAL_MACHINE, kOemInfoKey, KEY_READ) &&
            !key.QueryStringValue(value, buffer, size < 128 ? size : 128))
            buffer[0] = '\0';
    }

    void Processors(int* count, int* level, DWORD* type, int* architecture) override
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        *count = (int)info.dwNumberOfProcessors;
        *level = info.wProcessorLevel;
        *type = info.dwProcessorType;
        *architecture = info.wProcessorArchitecture;
    }

    bool HasCpuid() override
    {
#if defined(__i386__)
        // The instruction exists when bit 21 of the flags register can be changed.
        unsigned long before, after;
        // Flips the bit in a copy of the flags, loads the copy, reads it back and finally restores
        // the original flags. Both operands are registers, so the pushes cannot shift an operand
        // addressed through the stack pointer.
        __asm__ __volatile__(
            "pushfl\n\tpopl %0\n\tmovl %0, %1\n\txorl $0x200000, %1\n\t"
            "pushl %1\n\tpopfl\n\tpushfl\n\tpopl %1\n\tpushl %0\n\tpopfl"
            : "=&r"(before), "=&r"(after)
            :
            : "cc");
        return ((before ^ after) & 0x200000) != 0;
#else
        return true;
#endif
    }

    void Cpuid(DWORD leaf, DWORD registers[4]) override
    {
        unsigned a, b, c, d;
        __cpuid(leaf, a, b, c, d);
        // Stored in the order EAX, EBX, ECX, EDX; the vendor text of leaf 0 runs EBX, EDX, ECX, so
        // it is read from entries 1, 3 and 2.
        registers[0] = a;
        registers[1] = b;
        registers[2] = c;
        registers[3] = d;
    }

    LONGLONG CounterFrequency() override
    {
        LARGE_INTEGER frequency;
        return QueryPerformanceFrequency(&frequency) ? frequency.QuadPart : 0;
    }

    LONGLONG Counter() override
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return now.QuadPart;
    }

    // Keeps the low 32 bits, so differences must be taken unsigned and over fewer than 2^32
    // cycles: 0x10 - 0xFFFFFFF0 is 0x20.
    DWORD CycleCounter() override { return (DWORD)__rdtsc(); }

    void ProbeLoop(int iterations) override
    {
        // A bit scan, a 16-bit decrement and a branch back: the cycles the timing table counts.
        unsigned scratch, count = (unsigned)iterations, value = 0x80000000u;
        // The decrement touches only the low 16 bits of the count: 1 to 65535 run that many
        // rounds, and 0 runs 65536. Bit 31 is the only one set in the value, so the scan has to
        // pass over all the lower ones.
        __asm__ __volatile__("1:\n\tbsfl %2, %0\n\tdecw %w1\n\tjnz 1b"
                             : "=&r"(scratch), "+c"(count)
                             : "r"(value)
                             : "cc");
    }

    // Calls come in pairs on the same thread; a second pin before the release would save the
    // one-processor mask as the one to restore.
    void PinThread(bool pin) override
    {
        if (pin) {
            DWORD_PTR process = 0, system = 0;
            if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0)
                return;
            // The expression keeps the lowest set bit, so 1100 binary gives 0100 and the thread
            // stays on one processor that the process may use. The call returns the former mask,
            // or 0 on failure, which makes the later release do nothing.
            m_previousAffinity = SetThreadAffinityMask(GetCurrentThread(), process & (~process + 1));
        } else if (m_previousAffinity != 0) {
            SetThreadAffinityMask(GetCurrentThread(), m_previousAffinity);
            m_previousAffinity = 0;
        }
    }

    void RaisePriority(bool raise) override
    {
        if (raise) {
            m_previousPriority = GetThreadPriority(GetCurrentThread());
            // The error value doubles as "nothing saved", so a priority that could not be read is
            // neither raised nor restored.
            if (m_previousPriority != THREAD_PRIORITY_ERROR_RETURN)
                SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
        } else if (m_previousPriority != THREAD_PRIORITY_ERROR_RETURN) {
            SetThreadPriority(GetCurrentThread(), m_previousPriority);
            m_previousPriority = THREAD_PRIORITY_ERROR_RETURN;
        }
    }

private:
#if defined(__i386__)
    static unsigned ReadCmos(unsigned char index)
    {
        unsigned char value;
        // Writing the index to port 0x70 selects the register that the read from port 0x71 then
        // returns.
        __asm__ __volatile__("outb %1, $0x70\n\tinb $0x71, %0" : "=a"(value) : "a"(index));
        return value;
    }
#endif

    DWORD_PTR m_previousAffinity = 0;
    int m_previousPriority = THREAD_PRIORITY_ERROR_RETURN;
};

}  // namespace

CSystemFacts& TCD_MachineFacts()
{
    // Created at the first call and shared by all callers, along with its saved affinity and
    // priority, so one thread at a time may pin or raise.
    static CMachineFacts facts;
    return facts;
}
