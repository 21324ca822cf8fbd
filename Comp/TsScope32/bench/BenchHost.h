#pragma once
// The benchmarks' host: a visible popup of the given size that does nothing but hold the display.
#include <windows.h>

inline LRESULT CALLBACK BenchHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

inline HWND CreateBenchHost(const char* className, int width, int height)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BenchHostProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, "bench", WS_POPUP | WS_VISIBLE, 0, 0, width, height, NULL, NULL,
                           wc.hInstance, NULL);
}
