/*
 * Turns the numeric fields of a version block into the names of their constants. Type, subtype and
 * system are looked up as whole values, with a fallback name for a value not in the table, while
 * the flags are tested bit by bit and joined with commas.
 */
#include "VersionNames.h"

#include "StrUtil.h"

#include <stdio.h>

namespace {

struct Name {
    DWORD value;
    const char* name;
};

const Name kTypes[] = {
    {VFT_APP, "VFT_APP"}, {VFT_DLL, "VFT_DLL"}, {VFT_DRV, "VFT_DRV"},
    {VFT_FONT, "VFT_FONT"}, {VFT_VXD, "VFT_VXD"}, {VFT_STATIC_LIB, "VFT_STATIC_LIB"},
};

const Name kDriverSubtypes[] = {
    {VFT2_DRV_PRINTER, "VFT2_DRV_PRINTER"},   {VFT2_DRV_KEYBOARD, "VFT2_DRV_KEYBOARD"},
    {VFT2_DRV_LANGUAGE, "VFT2_DRV_LANGUAGE"}, {VFT2_DRV_DISPLAY, "VFT2_DRV_DISPLAY"},
    {VFT2_DRV_MOUSE, "VFT2_DRV_MOUSE"},       {VFT2_DRV_NETWORK, "VFT2_DRV_NETWORK"},
    {VFT2_DRV_SYSTEM, "VFT2_DRV_SYSTEM"},     {VFT2_DRV_INSTALLABLE, "VFT2_DRV_INSTALLABLE"},
    {VFT2_DRV_SOUND, "VFT2_DRV_SOUND"},       {VFT2_DRV_COMM, "VFT2_DRV_COMM"},
};

// Kept apart from the driver subtypes because the numbers overlap: VFT2_FONT_RASTER and
// VFT2_DRV_PRINTER are both 1.
const Name kFontSubtypes[] = {
    {VFT2_FONT_RASTER, "VFT2_FONT_RASTER"},
    {VFT2_FONT_VECTOR, "VFT2_FONT_VECTOR"},
    {VFT2_FONT_TRUETYPE, "VFT2_FONT_TRUETYPE"},
};

// Combinations need rows of their own, since Find compares whole values: VOS_NT_WINDOWS32 is
// VOS_NT and VOS__WINDOWS32 together, and matches neither alone.
const Name kSystems[] = {
    {VOS__WINDOWS16, "VOS__WINDOWS16"},       {VOS__PM16, "VOS__PM16"},
    {VOS__PM32, "VOS__PM32"},                 {VOS__WINDOWS32, "VOS__WINDOWS32"},
    {VOS_DOS, "VOS_DOS"},                     {VOS_DOS_WINDOWS16, "VOS_DOS_WINDOWS16"},
    {VOS_DOS_WINDOWS32, "VOS_DOS_WINDOWS32"}, {VOS_OS216, "VOS_OS216"},
    {VOS_OS216_PM16, "VOS_OS216_PM16"},       {VOS_OS232, "VOS_OS232"},
    {VOS_OS232_PM32, "VOS_OS232_PM32"},       {VOS_NT, "VOS_NT"},
    {VOS_NT_WINDOWS32, "VOS_NT_WINDOWS32"},
};

const Name kFlags[] = {
    {VS_FF_DEBUG, "VS_FF_DEBUG"},             {VS_FF_PRERELEASE, "VS_FF_PRERELEASE"},
    {VS_FF_PATCHED, "VS_FF_PATCHED"},         {VS_FF_PRIVATEBUILD, "VS_FF_PRIVATEBUILD"},
    {VS_FF_INFOINFERRED, "VS_FF_INFOINFERRED"}, {VS_FF_SPECIALBUILD, "VS_FF_SPECIALBUILD"},
};

// The table's size is deduced from the array, so a new row needs no count changed.
template <size_t N>
const char* Find(const Name (&table)[N], DWORD value, const char* otherwise)
{
    for (const Name& entry : table)
        if (entry.value == value)
            return entry.name;
    return otherwise;
}

}  // namespace

void TCD_FileTypeName(DWORD type, DWORD subtype, char* out, int size)
{
    const char* name = Find(kTypes, type, "VFT_UNKNOWN");
    // The subtype is used only for drivers and fonts, as in "VFT_DRV (VFT2_DRV_SOUND)"; for other
    // types it is ignored.
    if (type == VFT_DRV)
        snprintf(out, size, "%s (%s)", name, Find(kDriverSubtypes, subtype, "VFT2_UNKNOWN"));
    else if (type == VFT_FONT)
        snprintf(out, size, "%s (%s)", name, Find(kFontSubtypes, subtype, "VFT2_UNKNOWN"));
    else
        TSU_StrCopy(out, name, size);
}

void TCD_FileOSName(DWORD os, char* out, int size)
{
    TSU_StrCopy(out, Find(kSystems, os, "VOS_UNKNOWN"), size);
}

void TCD_FileFlagsText(DWORD flags, DWORD mask, char* out, int size)
{
    const DWORD set = flags & mask;
    int length = 0;
    // With no flag set the text stays empty; the buffer must hold at least this one character.
    out[0] = '\0';
    for (const Name& flag : kFlags) {
        if ((set & flag.value) == 0)
            continue;
        // A length of 0 marks the first name, which gets no comma. VS_FF_DEBUG makes the length
        // 11, and ", VS_FF_PRERELEASE" then adds 18 for 29.
        const int written = snprintf(out + length, size - length, "%s%s", length ? ", " : "", flag.name);
        // snprintf returns the length it needed, so a result that reaches the remaining space
        // means a cut name. Stopping here keeps the length below the size.
        if (written < 0 || written >= size - length)
            break;
        length += written;
    }
}
