/*
 * Theme calls go through one template that looks the function up in UxTheme.dll by name. Opening a
 * theme and asking whether theming is on also depend on the common controls version. The calls
 * that take a theme handle skip that check, because TSU_OpenThemeData hands out a handle only
 * after passing it. A caller opens a theme, draws or reads colours with it, then closes it.
 */
#include "VisualStyles.h"

#include "DynamicLibrary.h"
#include "SystemInfo.h"

namespace {

const char kUxTheme[] = "UxTheme.dll";

// Fn must be spelled out by the caller, since it carries the return type and calling convention;
// the argument types are deduced.
template <typename Fn, typename... Args>
auto CallUxTheme(const char* name, Args... args)
{
    return TSU_CallLibraryFunction<Fn>(kUxTheme, name, args...);
}

// Themes need the version 6 common controls; older ones draw unthemed whatever UxTheme says.
bool ThemedControls()
{
    WORD major, minor;
    TSU_GetComCtl32Version(&major, &minor);
    return major > 5;
}

}  // namespace

HRESULT TSU_EnableThemeDialogTexture(HWND window, DWORD flags)
{
    return CallUxTheme<HRESULT(WINAPI*)(HWND, DWORD)>("EnableThemeDialogTexture", window, flags);
}

BOOL TSU_IsAppThemed()
{
    return CallUxTheme<BOOL(WINAPI*)()>("IsAppThemed") && ThemedControls();
}

DWORD TSU_GetThemeAppProperties()
{
    DWORD properties = CallUxTheme<DWORD(WINAPI*)()>("GetThemeAppProperties");
    return ThemedControls() ? properties : (properties & 1);
}

HTHEME TSU_OpenThemeData(HWND window, const wchar_t* classList)
{
    if (!ThemedControls())
        return NULL;
    return CallUxTheme<HTHEME(WINAPI*)(HWND, LPCWSTR)>("OpenThemeData", window, classList);
}

HRESULT TSU_CloseThemeData(HTHEME theme)
{
    return CallUxTheme<HRESULT(WINAPI*)(HTHEME)>("CloseThemeData", theme);
}

HRESULT TSU_DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                const RECT* clip)
{
    return CallUxTheme<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*)>(
        "DrawThemeBackground", theme, dc, part, state, rect, clip);
}

// When the function cannot be reached, the 0 returned looks like success while the colour stays
// unwritten, so callers should set a default first.
HRESULT TSU_GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF* color)
{
    return CallUxTheme<HRESULT(WINAPI*)(HTHEME, int, int, int, COLORREF*)>(
        "GetThemeColor", theme, part, state, property, color);
}

HRESULT TSU_DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect)
{
    return CallUxTheme<HRESULT(WINAPI*)(HWND, HDC, const RECT*)>("DrawThemeParentBackground",
                                                                 window, dc, rect);
}
