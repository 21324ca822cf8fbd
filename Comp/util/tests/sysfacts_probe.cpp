// Reports, in a child process of its own, the system facts that depend on how Wine was told to
// start this program (per-program Windows version, DLL overrides).
//   sysfacts_probe.exe os|themes <output file>
// Writes one "key=value" line per fact.
#include "SystemInfo.h"
#include "VisualStyles.h"

#include <stdio.h>
#include <string.h>

namespace {

// Prints the OS wrappers' answers in three parts: the raw flags, one 0 or 1 per yes/no test, and
// the version name with its code and text. Expects an open stream and leaves closing it to main.
void ReportOS(FILE* out)
{
    fprintf(out, "flags=0x%lX\n", (unsigned long)TSU_GetOSFlags());
    const struct {
        const char* key;
        BOOL (*test)();
    } tests[] = {
        {"win32s", TSU_IsWin32s},
        {"nt", TSU_IsWinNT},
        {"2000", TSU_IsWin2000OrLater},
        {"xp", TSU_IsWinXPOrLater},
        {"reserved", TSU_TestReservedOSFlag},
        {"2003", TSU_IsServer2003OrLater},
        {"9x", TSU_IsWin9x},
        {"98me", TSU_IsWin98OrMe},
        {"me", TSU_IsWinMe},
    };
    // A BOOL may hold some other nonzero value, so it is folded to 1 or 0 to keep the lines
    // comparable.
    for (const auto& t : tests)
        fprintf(out, "%s=%d\n", t.key, t.test() ? 1 : 0);
    char name[TSU_OS_NAME_SIZE], text[TSU_OS_VERSION_TEXT_SIZE];
    // Starts at -1, so the output shows when the call stored no code.
    int code = -1;
    BOOL ok = TSU_GetWindowsVersionName(name, &code, text);
    fprintf(out, "nameok=%d\nname=%s\ncode=%d\ntext=%s\n", ok ? 1 : 0, name, code, text);
}

// UxTheme asked directly, for comparison with the wrappers. -1 when it is missing.
template <typename Fn, typename... Args>
long long AskUxTheme(const char* name, Args... args)
{
    // The library is loaded and released within each question, so the reference count ends where
    // it began.
    HMODULE uxtheme = LoadLibraryA("UxTheme.dll");
    FARPROC proc = uxtheme ? GetProcAddress(uxtheme, name) : NULL;
    // Widening to long long keeps the sign of the function's own return type. A failing HRESULT
    // such as 0x80070057 is negative and prints through %llX as FFFFFFFF80070057.
    long long result = proc ? (long long)reinterpret_cast<Fn>(reinterpret_cast<void*>(proc))(args...) : -1;
    if (uxtheme)
        FreeLibrary(uxtheme);
    return result;
}

// Whether drawing a push button background into a white bitmap changed any pixel.
int DrawsPixels(HTHEME theme, HRESULT* result)
{
    BITMAPINFO info = {};
    // The negative height makes the bitmap top-down. At 32 bits a row needs no padding, so the
    // picture is 40 * 20 = 800 consecutive DWORDs.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = NULL;
    HDC dc = CreateCompatibleDC(NULL);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    DWORD* pixels = static_cast<DWORD*>(bits);
    for (int i = 0; i < 40 * 20; ++i)
        pixels[i] = 0xFFFFFF;
    RECT r = {0, 0, 40, 20};
    *result = TSU_DrawThemeBackground(theme, dc, 1 /* push button */, 1 /* normal */, &r, NULL);
    // GDI may batch its drawing, so it has to be flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    int changed = 0;
    for (int i = 0; i < 40 * 20; ++i)
        changed |= pixels[i] != 0xFFFFFF;
    // A bitmap can't be deleted while it is selected into a DC, so the previous one goes back
    // first.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return changed;
}

// Runs the theme wrappers in the order of a control's life: open, draw, read a colour, close. Raw
// UxTheme answers are printed beside some of them.
void ReportThemes(FILE* out)
{
    WORD major = 0, minor = 0;
    TSU_GetComCtl32Version(&major, &minor);
    fprintf(out, "comctl=%u.%u\n", major, minor);
    HMODULE uxtheme = LoadLibraryA("UxTheme.dll");
    fprintf(out, "uxtheme=%d\n", uxtheme != NULL);
    if (uxtheme)
        FreeLibrary(uxtheme);

    fprintf(out, "rawThemed=%lld\nthemed=%d\n", AskUxTheme<BOOL(WINAPI*)()>("IsAppThemed"),
            TSU_IsAppThemed());
    fprintf(out, "rawProps=%lld\nprops=%lu\n", AskUxTheme<DWORD(WINAPI*)()>("GetThemeAppProperties"),
            (unsigned long)TSU_GetThemeAppProperties());

    HTHEME theme = TSU_OpenThemeData(NULL, L"BUTTON");
    fprintf(out, "open=%d\n", theme != NULL);
    // Without a theme from the system, a made-up handle shows that nothing is drawn.
    HTHEME drawWith = theme ? theme : (HTHEME)(ULONG_PTR)0x1234;
    HRESULT drawResult;
    // DrawsPixels fills drawResult, so that value is printed by a separate statement afterwards;
    // the evaluation order inside one call would not be fixed.
    fprintf(out, "drawChanged=%d\n", DrawsPixels(drawWith, &drawResult));
    fprintf(out, "draw=0x%lX\n", (unsigned long)drawResult);

    // Both colours start at the same marker value, so ABCDEF in the output means that nothing was
    // stored.
    COLORREF colour = 0xABCDEF, rawColour = 0xABCDEF;
    HRESULT colourResult = TSU_GetThemeColor(drawWith, 1, 1, 3803 /* text colour */, &colour);
    // The made-up handle is not given to UxTheme directly; without a real theme the raw result is
    // simply 0.
    long long rawColourResult = theme ? AskUxTheme<HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*)>(
                                            "GetThemeColor", theme, 1, 1, 3803, &rawColour)
                                      : 0;
    fprintf(out, "color=0x%lX %06lX\nrawColor=0x%llX %06lX\n", (unsigned long)colourResult,
            (unsigned long)colour, rawColourResult, (unsigned long)rawColour);

    HWND window = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL,
                                  NULL, NULL, NULL);
    fprintf(out, "enable=0x%lX\n", (unsigned long)TSU_EnableThemeDialogTexture(window, 6));
    HDC dc = GetDC(window);
    RECT r = {0, 0, 10, 10};
    fprintf(out, "parent=0x%lX\n", (unsigned long)TSU_DrawThemeParentBackground(window, dc, &r));
    ReleaseDC(window, dc);
    DestroyWindow(window);
    // Closed last, because the drawing and colour calls above use the handle.
    fprintf(out, "close=0x%lX\n", (unsigned long)TSU_CloseThemeData(drawWith));
}

}  // namespace

// Exits with 0 on success, 2 for a wrong argument count or an unknown mode, and 3 when the output
// can't be opened. The output is opened before the mode is looked at, so an unknown mode leaves an
// empty file.
int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    FILE* out = fopen(argv[2], "w");
    if (out == NULL)
        return 3;
    int rc = 0;
    if (strcmp(argv[1], "os") == 0)
        ReportOS(out);
    else if (strcmp(argv[1], "themes") == 0)
        ReportThemes(out);
    else
        rc = 2;
    fclose(out);
    return rc;
}
