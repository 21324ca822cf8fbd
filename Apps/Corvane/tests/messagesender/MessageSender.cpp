// Another program's messages to the control program's main window, as any process can send them:
//   message_sender.exe send <window> <message> <wParam> <lParam>
//   message_sender.exe fuzz <window> <seed> <count>
// <window> is hexadecimal. <message> is a registered name or "WM_DROPFILES"; the parameters are
// hexadecimal, or "own:<text>" for the address of that text in this process's memory. "send"
// ends with 0 once the window has answered, 1 when it did not answer within 10 s.
// "fuzz" sends <count> random (message, wParam, lParam) triples, drawn from the program's eight
// registered messages and WM_DROPFILES, and prints "sent <n> unanswered <m>"; it ends with 0,
// or 2 as soon as the window is gone.
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <string>

namespace {

const char* const kMessageNames[] = {
    "CorvaneTelegraphOpenMsg", "CorvaneTelegraphCloseMsg", "CorvaneTelegraphRequestMsg",
    "CorvaneTelegraphScanMsg", "Corvane417ScopeClose",     "TSHWCP_Knobs",
    "TSHWCP_Buttons",          "TSHWCP_Disconnect",        "WM_DROPFILES",
};

UINT MessageId(const char* name)
{
    return strcmp(name, "WM_DROPFILES") == 0 ? WM_DROPFILES : RegisterWindowMessageA(name);
}

// Text kept for "own:" parameters: its address is what the receiver gets.
std::string g_ownText;

uint64_t Parameter(const char* text)
{
    if (strncmp(text, "own:", 4) == 0) {
        g_ownText = text + 4;
        return (uint64_t)(uintptr_t)g_ownText.c_str();
    }
    return strtoull(text, NULL, 16);
}

bool Send(HWND window, UINT message, uint64_t wParam, uint64_t lParam, UINT limitMs)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, message, (WPARAM)wParam, (LPARAM)lParam, SMTO_ABORTIFHUNG,
                               limitMs, &result) != 0;
}

// Parameters a careless or hostile sender might use: edges of the index and id ranges, handles
// of real windows (the receiver's own among them), addresses in this process, and noise.
class ParameterSource
{
public:
    ParameterSource(uint32_t seed, HWND target, HWND own) : m_random(seed)
    {
        const uint64_t fixed[] = {0,          1,          2,          7,          8,
                                  9,          0x7F,       0xFF,       0x7FFFFFFF, 0x80000000,
                                  0xFFFFFFFF, ~0ull,      ~0ull - 1,  0x100000000ull,
                                  0x1FFFFFFFFull,         0x8000000000000000ull,
                                  0x7FFFFFFFFFFFFFFFull,  0xDEADBEEF,
                                  (uint64_t)(uintptr_t)HWND_BROADCAST,
                                  (uint64_t)(uintptr_t)target,
                                  (uint64_t)(uintptr_t)own,
                                  (uint64_t)(uintptr_t)GetDesktopWindow(),
                                  (uint64_t)(uintptr_t)kMessageNames,
                                  (uint64_t)(uintptr_t)&m_random,
                                  // Telegraph client ids: channels 0-15 over serial "Demo" (0).
                                  1u << 28,   2u << 28,   3u << 28,  15u << 28};
        static_assert(sizeof fixed / sizeof fixed[0] == kFixed, "the fixed parameters");
        memcpy(m_fixed, fixed, sizeof fixed);
    }

    uint64_t Next()
    {
        switch (m_random() % 4) {
        case 0:
            return m_fixed[m_random() % kFixed];
        case 1:   // small signed numbers, sign-extended as a turn count is
            return (uint64_t)(int64_t)((int)(m_random() % 41) - 20);
        case 2:
            return m_random() & 0xFFFFFFFF;
        default:
            return ((uint64_t)m_random() << 32) | m_random();
        }
    }
    uint32_t Draw(uint32_t bound) { return m_random() % bound; }

private:
    enum { kFixed = 28 };
    std::mt19937 m_random;
    uint64_t m_fixed[kFixed];
};

int Fuzz(HWND window, uint32_t seed, long count)
{
    // A window of this process: the receiver may take it for a telegraph client and send to it.
    HWND own = CreateWindowA("STATIC", "message sender", WS_POPUP, 0, 0, 1, 1, NULL, NULL,
                             GetModuleHandleA(NULL), NULL);
    UINT messages[sizeof kMessageNames / sizeof kMessageNames[0]];
    for (size_t i = 0; i < sizeof messages / sizeof messages[0]; ++i)
        messages[i] = MessageId(kMessageNames[i]);
    ParameterSource source(seed, window, own);
    long sent = 0, unanswered = 0;
    for (long i = 0; i < count; ++i) {
        UINT message = messages[source.Draw(sizeof messages / sizeof messages[0])];
        uint64_t wParam = source.Next();
        uint64_t lParam = source.Next();
        if (!Send(window, message, wParam, lParam, 5000))
            ++unanswered;
        ++sent;
        if (!IsWindow(window)) {
            printf("sent %ld unanswered %ld; the window is gone after 0x%X %llx %llx\n", sent,
                   unanswered, message, (unsigned long long)wParam, (unsigned long long)lParam);
            return 2;
        }
        // Whatever the receiver sent back (packets to our window) is taken in between.
        MSG pending;
        while (PeekMessageA(&pending, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&pending);
    }
    printf("sent %ld unanswered %ld\n", sent, unanswered);
    if (own != NULL)
        DestroyWindow(own);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 3;
    HWND window = (HWND)(uintptr_t)strtoull(argv[2], NULL, 16);
    if (strcmp(argv[1], "send") == 0 && argc == 6)
        return Send(window, MessageId(argv[3]), Parameter(argv[4]), Parameter(argv[5]), 10000) ? 0 : 1;
    if (strcmp(argv[1], "fuzz") == 0 && argc == 5)
        return Fuzz(window, (uint32_t)strtoul(argv[3], NULL, 10), strtol(argv[4], NULL, 10));
    return 3;
}
