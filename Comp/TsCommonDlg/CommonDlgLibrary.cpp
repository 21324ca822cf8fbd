/*
 * Keeps two process-wide settings, the module handle and an optional clock, and answers the calls
 * that depend on them. TCD_StartLibrary has to run before the module is asked for, because the
 * handle is NULL until then.
 */
#include "CommonDlgLibrary.h"

#include "DlgLibrary.h"
#include "NumberFormat.h"
#include "StrUtil.h"
#include "TsCommonDlg.h"

namespace {

HINSTANCE g_module = NULL;
TCD_TickSource g_tickSource = NULL;

}  // namespace

void TCD_StartLibrary(HINSTANCE module)
{
    g_module = module;
    TDM_Initialize(module);
}

HINSTANCE TCD_GetLibraryModule()
{
    return g_module;
}

void TCD_SetTickSource(TCD_TickSource source)
{
    g_tickSource = source;
}

DWORD TCD_GetTickCount()
{
    return g_tickSource ? g_tickSource() : GetTickCount();
}

BOOL TCD_ResolveText(HINSTANCE module, LPCSTR text, char out[TCD_TEXT_SIZE])
{
    out[0] = '\0';
    // An id is a number in pointer form, so this test comes before anything reads through the
    // pointer.
    if (IS_INTRESOURCE(text))
        return module != NULL && LoadStringA(module, (UINT)(UINT_PTR)text, out, TCD_TEXT_SIZE) > 0;
    TSU_StrCopy(out, text, TCD_TEXT_SIZE);
    return TRUE;
}

extern "C" BOOL WINAPI TCD_CheckAPIVersion(const char* version)
{
    if (IsBadStringPtrA(version, 255))
        return FALSE;
    const int difference = TSU_CompareVersionStrings(version, TCD_API_VERSION);
    // Callers up to two steps older or newer are accepted, as TSU_CompareVersionStrings counts
    // steps.
    return difference >= -2 && difference <= 2;
}

extern "C" BOOL __cdecl TCD_Initialize(void)
{
    return TCD_CheckAPIVersion(TCD_API_VERSION);
}
