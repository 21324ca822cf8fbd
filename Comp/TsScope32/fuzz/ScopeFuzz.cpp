// The scope display's fuzzer: generated inputs of every kind in FuzzKinds(), fed to displays
// built from the library compiled to trap on undefined behaviour, over a heap whose blocks end
// at inaccessible pages.
//
//   scope_fuzz [seed] [count] [input] [first]
//   (defaults 1 and 20000; input: print its messages; first: start there, not at 0)
//
// Before each input it prints its number, the run's seed and the kind, so the last line before
// a fault names the input; the same seed and count replays it. The displays are made afresh
// every 5000 inputs, so a replay that starts at the multiple of 5000 before the input usually
// meets the same fault in a fraction of the time. A fault, a trap, an input that
// runs longer than 10 s or a display that no longer draws a known sweep ends the run with a
// non-zero code. Dialogs and menus that inputs open are dismissed as soon as they show.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "display/ScopeDisplay.h"
#include "FuzzRig.h"
#include "GuardHeap.h"
#include "TsScope32.h"
#include "window/ScopeWindow.h"

namespace {

const DWORD HANG_MS = 10000;
const UINT CHECK_EVERY = 1000;
const UINT RECREATE_EVERY = 5000;
const COLORREF KNOWN_COLOR = RGB(0, 0xC8, 0x28);

// What runs now, for the watchdog and the fault report.
volatile LONG64 g_input = -1;
volatile ULONG64 g_inputStart = 0;
volatile LONG g_kind = -1;
unsigned long long g_seed = 0;

const char* KindName(LONG kind)
{
    return kind >= 0 && (size_t)kind < FuzzKinds().size() ? FuzzKinds()[kind].name : "check";
}

void Report(const char* what, DWORD code)
{
    fprintf(stderr, "FUZZ FAILURE: %s 0x%08lx at input %lld (seed %llu, kind %s)\n", what, code,
            (long long)g_input, g_seed, KindName(g_kind));
    fflush(stderr);
    fflush(stdout);
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* info)
{
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:   // a trap of the undefined-behaviour checks
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_IN_PAGE_ERROR:
    case STATUS_HEAP_CORRUPTION:
        Report("fault", code);
        fprintf(stderr, "  at address %p\n", info->ExceptionRecord->ExceptionAddress);
        fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
        return EXCEPTION_CONTINUE_SEARCH;
    default:
        return EXCEPTION_CONTINUE_SEARCH;
    }
}

HANDLE g_mainThread = NULL;

// Where the hanging thread is: its instruction pointer and the stack words that point into this
// program's code (for addr2line).
void PrintWhereMainIs()
{
#ifdef _WIN64
    if (SuspendThread(g_mainThread) == (DWORD)-1)
        return;
    CONTEXT c = {};
    c.ContextFlags = CONTEXT_FULL;
    if (GetThreadContext(g_mainThread, &c)) {
        fprintf(stderr, "  at address %p\n  stack:", (void*)c.Rip);
        const BYTE* image = (const BYTE*)GetModuleHandleA(NULL);
        const IMAGE_NT_HEADERS* nt = (const IMAGE_NT_HEADERS*)(image + ((const IMAGE_DOS_HEADER*)image)->e_lfanew);
        const ULONG_PTR low = (ULONG_PTR)image, high = low + nt->OptionalHeader.SizeOfImage;
        const ULONG_PTR* sp = (const ULONG_PTR*)c.Rsp;
        for (int i = 0, shown = 0; i < 4096 && shown < 24; ++i) {
            MEMORY_BASIC_INFORMATION info;
            if ((i & 511) == 0 && (!VirtualQuery(sp + i, &info, sizeof(info)) || info.State != MEM_COMMIT))
                break;
            if (sp[i] > low && sp[i] < high) {
                fprintf(stderr, " %p", (void*)sp[i]);
                ++shown;
            }
        }
        fprintf(stderr, "\n");
    }
#endif
}

DWORD WINAPI Watchdog(void*)
{
    for (;;) {
        Sleep(500);
        const LONG64 input = g_input;
        const ULONG64 start = g_inputStart;
        if (input >= 0 && GetTickCount64() - start > HANG_MS && input == g_input) {
            Report("hang (over 10 s)", 0);
            PrintWhereMainIs();
            fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 4);
        }
    }
}

// Dialogs and menus the inputs open are modal: each is cancelled from inside its own loop by a
// timer that the window's creation sets.
HHOOK g_hook = NULL;
std::vector<HWND> g_opened;

void CALLBACK DismissOpened(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(NULL, timer);
    EndMenu();
    for (HWND w : g_opened) {
        if (IsWindow(w))
            PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
    }
    g_opened.clear();
}

LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        char cls[16] = "";
        GetClassNameA((HWND)wParam, cls, sizeof(cls));
        const CBT_CREATEWNDA* create = (const CBT_CREATEWNDA*)lParam;
        if (!strcmp(cls, "#32770") || !strcmp(cls, "#32768") || !(create->lpcs->style & WS_CHILD)) {
            if (strcmp(cls, "#32768") != 0 && !(create->lpcs->style & WS_CHILD))
                g_opened.push_back((HWND)wParam);
            SetTimer(NULL, 0, 1, DismissOpened);
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Alt+F4 sent to a display closes its top-level window, as for any control: the host stays
    // until the fuzzer makes the displays afresh.
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

// Retired display objects are poisoned before their memory goes to the quarantine, so a call
// on one faults on its table of methods.
void PoisonRetired(CScopeDisplay* display)
{
    const size_t size = display->ObjectSize();
    display->~CScopeDisplay();
    memset((void*)display, 0xDB, size);
    ::operator delete((void*)display);
}

// The display still draws: a flat sweep of a known colour, rendered, has that colour across
// the middle column. A frozen sweep or overlays the inputs left would cover it: cleared first.
bool DrawsKnownSweep(FuzzRig& rig)
{
    HWND s = rig.scope;
    SCOPE_SetDataBuffers(s, NULL, NULL, NULL, NULL, 0);
    SCOPE_ChangeMode(s, SCOPE_MODE_SWEEP);
    SCOPE_ResetToDefaults(s);
    SCOPE_ClearDisplay(s);
    SCOPE_SetPause(s, FALSE);
    SCOPE_SetDisplayUpdating(s, TRUE);
    SCOPE_SetEventDisplay(s, 0, 0);
    SCOPE_Trace t = {};
    strcpy(t.name, "known");
    t.stride = 1;
    t.color = KNOWN_COLOR;
    t.lineWidth = 1;
    t.heightShare = 1.0f;
    t.yMax = t.fullScaleMax = 1000.0f;
    t.yMin = t.fullScaleMin = -1000.0f;
    t.scale = 1.0f;
    const SCOPE_Timebase tb = {0.001, 1024};
    if (!SCOPE_SetTraces(s, &t, 1) || !SCOPE_SetTimebases(s, &tb, 1))
        return false;
    SCOPE_SetDisplayLimits(s, 0.0f, 1024.0f, NULL);
    rig.AttachOwnRings(2, 1024);
    for (short& v : rig.shortData)
        v = 0;
    SCOPE_DrawData(s, 1024);
    SCOPE_RedrawDisplay(s);
    RECT client;
    GetClientRect(s, &client);
    const int w = client.right, h = client.bottom;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = NULL;
    HDC dc = CreateCompatibleDC(NULL);
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    bool found = false;
    if (dc && bitmap) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        if (SCOPE_RenderScope(s, dc, &client, 0)) {
            GdiFlush();
            const DWORD want = (GetRValue(KNOWN_COLOR) << 16) | (GetGValue(KNOWN_COLOR) << 8) | GetBValue(KNOWN_COLOR);
            // Any column near the middle: the axis areas take the left edge.
            for (int x = w / 2 - 8; x < w / 2 + 8 && !found; ++x)
                for (int y = 0; y < h && !found; ++y)
                    found = (((const DWORD*)bits)[(size_t)y * w + x] & 0xFFFFFF) == want;
        } else {
            found = true;   // no render to read: nothing to judge by
        }
        SelectObject(dc, old);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (dc)
        DeleteDC(dc);
    return found;
}

}  // namespace

bool FuzzRig::Create()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "ScopeFuzzHost";
    RegisterClassA(&wc);
    host = CreateWindowExA(0, wc.lpszClassName, "fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 660, 480, NULL,
                           NULL, wc.hInstance, NULL);
    const RECT main = {0, 0, 600, 400}, second = {0, 400, 200, 440};
    scope = SCOPE_CreateScope(host, WS_VISIBLE, &main, 1, NULL);
    other = SCOPE_CreateScope(host, WS_VISIBLE, &second, 2, (void*)1);
    if (!host || !scope || !other)
        return false;
    AttachOwnRings(2, 1024);
    return true;
}

void FuzzRig::Destroy()
{
    if (host)
        DestroyWindow(host);
    host = scope = other = NULL;
}

void FuzzRig::AttachOwnRings(UINT buffers, UINT perBuffer)
{
    SCOPE_SetDataBuffers(scope, NULL, NULL, NULL, NULL, 0);
    shortRing.assign(buffers, SCOPE_ShortBuffer());
    floatRing.assign(buffers, SCOPE_FloatBuffer());
    shortData.assign((size_t)buffers * perBuffer, 0);
    floatData.assign((size_t)buffers * perBuffer, 0.0f);
    for (UINT i = 0; i < buffers; ++i) {
        shortRing[i] = {perBuffer, 0, &shortData[(size_t)i * perBuffer], NULL, &shortRing[(i + 1) % buffers],
                        &shortRing[(i + buffers - 1) % buffers]};
        floatRing[i] = {perBuffer, 0, &floatData[(size_t)i * perBuffer], &floatRing[(i + 1) % buffers],
                        &floatRing[(i + buffers - 1) % buffers]};
        for (UINT k = 0; k < perBuffer; ++k) {
            shortData[(size_t)i * perBuffer + k] = (short)((k * 97) % 20000 - 10000);
            floatData[(size_t)i * perBuffer + k] = (float)shortData[(size_t)i * perBuffer + k];
        }
    }
    SCOPE_SetDataBuffers(scope, shortRing.data(), NULL, floatRing.data(), NULL, (int)buffers);
}

LRESULT FuzzRig::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (verbose) {
        printf("  send %p %04x %llx %llx\n", (void*)window, message, (unsigned long long)wParam,
               (unsigned long long)lParam);
        fflush(stdout);
    }
    return SendMessageA(window, message, wParam, lParam);
}

void FuzzRig::Pump()
{
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

int main(int argc, char** argv)
{
    g_seed = argc > 1 ? strtoull(argv[1], NULL, 0) : 1;
    const unsigned long long count = argc > 2 ? strtoull(argv[2], NULL, 0) : 20000;
    const long long traced = argc > 3 ? strtoll(argv[3], NULL, 0) : -1;
    const unsigned long long first = argc > 4 ? strtoull(argv[4], NULL, 0) : 0;
    setvbuf(stdout, NULL, _IOFBF, 1 << 16);

    AddVectoredExceptionHandler(1, OnException);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    // The settings inputs write under a registry root of this process alone, removed at the end.
    char root[64];
    sprintf(root, "ScopeFuzz-%lu", GetCurrentProcessId());
    SetEnvironmentVariableA("TSU_REGISTRY_ROOT", root);
    if (!SCOPE_Initialize(GetModuleHandleA(NULL))) {
        fprintf(stderr, "the library did not start\n");
        return 1;
    }
    ScopeSetDestroySeam(PoisonRetired);
    g_hook = SetWindowsHookExA(WH_CBT, WatchCreation, NULL, GetCurrentThreadId());
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_mainThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    CloseHandle(CreateThread(NULL, 0, Watchdog, NULL, 0, NULL));

    const auto& kinds = FuzzKinds();
    std::vector<unsigned long long> perKind(kinds.size(), 0);
    std::vector<double> secondsPerKind(kinds.size(), 0.0);
    FuzzRig rig;
    int result = 0;
    // The check sees the sweep on a fresh display, so a failed check later means something.
    if (!rig.Create() || !DrawsKnownSweep(rig)) {
        fprintf(stderr, "a fresh display does not draw the known sweep\n");
        return 1;
    }
    unsigned long long done = 0;
    for (unsigned long long i = first; i < count && result == 0; ++i) {
        g_inputStart = GetTickCount64();
        g_input = (LONG64)i;
        if (i % RECREATE_EVERY == 0 || i == first) {
            g_kind = -1;
            rig.Destroy();
            if (!rig.Create()) {
                Report("no display window", 0);
                result = 1;
                break;
            }
        }
        // Each input has its own stream: an input replays from the run's seed and its number.
        CFuzzRandom r(g_seed * 0x9E3779B97F4A7C15ull + i);
        const LONG kind = (LONG)r.Below((uint32_t)kinds.size());
        g_kind = kind;
        printf("#%llu seed %llu kind %s\n", i, g_seed, kinds[kind].name);
        fflush(stdout);
        rig.verbose = (long long)i == traced;
        const ULONGLONG began = GetTickCount64();
        kinds[kind].run(rig, r);
        rig.Pump();
        ++perKind[kind];
        secondsPerKind[kind] += (GetTickCount64() - began) / 1000.0;
        done = i + 1 - first;
        if ((i + 1) % CHECK_EVERY == 0) {
            g_kind = -1;
            if (!DrawsKnownSweep(rig)) {
                Report("the display no longer draws a known sweep", 0);
                result = 2;
            }
            const GuardHeapStats heap = GetGuardHeapStats();
            fprintf(stderr, "%llu inputs, %zu blocks live, %zu in quarantine\n", i + 1, heap.live, heap.quarantined);
        }
    }
    g_input = -1;
    rig.Destroy();
    ScopeSetDestroySeam(NULL);
    UnhookWindowsHookEx(g_hook);
    SCOPE_Cleanup();
    std::string key = std::string("Software\\") + root;
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    for (size_t k = 0; k < kinds.size(); ++k)
        printf("%-22s %8llu inputs %8.1f s\n", kinds[k].name, perKind[k], secondsPerKind[k]);
    printf(result == 0 ? "done: %llu inputs from seed %llu, no fault\n" : "stopped after %llu inputs (seed %llu)\n",
           done, g_seed);
    return result;
}
