#pragma once
// The visual-styles functions of UxTheme.dll, bound at each call so that every module also runs
// where that library is missing. A missing library or function gives 0, which for the HRESULT
// functions reads as success: callers that must know use TSU_OpenThemeData's NULL.
#include <windows.h>

typedef HANDLE HTHEME;   // as UxTheme declares it

HRESULT TSU_EnableThemeDialogTexture(HWND window, DWORD flags);
// TRUE only when the system says so and the common controls are version 6 or later.
BOOL TSU_IsAppThemed();
// The system's value with common controls 6 or later, else only its lowest bit.
DWORD TSU_GetThemeAppProperties();
// NULL, without asking the system, when the common controls are older than version 6.
HTHEME TSU_OpenThemeData(HWND window, const wchar_t* classList);
HRESULT TSU_CloseThemeData(HTHEME theme);
HRESULT TSU_DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                const RECT* clip);
HRESULT TSU_GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF* color);
HRESULT TSU_DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect);
