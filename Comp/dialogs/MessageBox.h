#pragma once
// The application message box: every message of the library and of the programs that use it.
// A modal dialog taking the system message box's style bits (buttons, icon and caption kind,
// default button, modality); its text is a positional template (%0..%9) filled from texts or
// string ids (see MessageFormat.h). The caption can carry the application name and the font can
// be replaced, both through the process environment.
#include <windows.h>

#include "MessageFormat.h"

enum : UINT {
    TDM_MB_UNEXPECTED = 0xE0,   // kind: "Unexpected Error", with the fixed advice before the text
};

enum : int {
    TDM_MBR_TIMEOUT = 0xFFFC,   // the timed box ended by itself
    TDM_MBR_SEVERE = 0xFFFD,    // the box could not be shown (a system box said so)
    TDM_MBR_FAILED = 0xFFFF,    // no template, module or range: nothing shown
};

// Button texts and result ids of the box follow the system's message box: IDOK ... IDNO.

// The template and arguments are each a text pointer or a string id of `module`.
int TDM_ShowMessageBoxArray(HWND owner, HINSTANCE module, UINT_PTR templ, UINT style,
                            const UINT_PTR args[TSU_FORMAT_ARG_COUNT]);
// The template is the module's strings first..last joined (ids that do not load are skipped).
int TDM_MessageBoxFromResourcesArray(HWND owner, HINSTANCE module, UINT first, UINT last,
                                     UINT style, const UINT_PTR args[TSU_FORMAT_ARG_COUNT]);
// Ends itself with TDM_MBR_TIMEOUT after `timeoutMs`; string ids come from the owner's module.
int TDM_TimedMessageBoxArray(HWND owner, int timeoutMs, UINT_PTR templ, UINT style,
                             const UINT_PTR args[TSU_FORMAT_ARG_COUNT]);
// The heading, a blank line and the text (either may be NULL), shown as they are: neither is
// read as a template. The heading is laid out beside the icon.
int TDM_ShowErrorText(HWND owner, const char* text, const char* heading, UINT style);

// "TMD_ApplicationName": captions read "<name> - <kind>". NULL removes it.
void TDM_SetApplicationName(const char* name);
// "TMD_Font_Definition": "<face>,<points>" or "<points>". NULL removes it.
void TDM_SetFontDefinition(const char* definition);

template <class Template, class... Args>
int TDM_ShowMessageBox(HWND owner, HINSTANCE module, Template templ, UINT style, Args... args)
{
    static_assert(sizeof...(Args) <= TSU_FORMAT_ARG_COUNT, "at most ten arguments");
    const UINT_PTR values[TSU_FORMAT_ARG_COUNT] = {tsu_detail::FormatArg(args)...};
    return TDM_ShowMessageBoxArray(owner, module, tsu_detail::FormatArg(templ), style, values);
}

template <class... Args>
int TDM_MessageBoxFromResources(HWND owner, HINSTANCE module, UINT first, UINT last, UINT style,
                                Args... args)
{
    static_assert(sizeof...(Args) <= TSU_FORMAT_ARG_COUNT, "at most ten arguments");
    const UINT_PTR values[TSU_FORMAT_ARG_COUNT] = {tsu_detail::FormatArg(args)...};
    return TDM_MessageBoxFromResourcesArray(owner, module, first, last, style, values);
}

template <class Template, class... Args>
int TDM_TimedMessageBox(HWND owner, int timeoutMs, Template templ, UINT style, Args... args)
{
    static_assert(sizeof...(Args) <= TSU_FORMAT_ARG_COUNT, "at most ten arguments");
    const UINT_PTR values[TSU_FORMAT_ARG_COUNT] = {tsu_detail::FormatArg(args)...};
    return TDM_TimedMessageBoxArray(owner, timeoutMs, tsu_detail::FormatArg(templ), style, values);
}
