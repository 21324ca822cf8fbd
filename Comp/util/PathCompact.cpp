// Paths shortened with "\..." to fit a number of characters or a width in pixels.
#include "FileUtil.h"

#include "DrawScope.h"
#include "DrawUtil.h"
#include "StrUtil.h"

#include <string.h>

#include <string>
#include <vector>

namespace {

const char kEllipsis[] = "\\...";

// The full path of `path` without a trailing backslash, split into head and rest, and its file
// name; false when the path is empty or cannot be made full.
struct Parts {
    std::string head, rest, fileName;
};

bool Split(const char* path, Parts& parts)
{
    char cut[2 * MAX_PATH], full[2 * MAX_PATH];
    TSU_StrCopy(cut, path, sizeof cut);
    size_t length = strlen(cut);
    // A drive root keeps its backslash: "C:" alone names the drive's current folder.
    const bool driveRoot = length == 3 && cut[1] == ':';
    if (length > 0 && cut[length - 1] == '\\' && !driveRoot)
        cut[--length] = '\0';
    if (length == 0)
        return false;
    DWORD fullLength = GetFullPathNameA(cut, sizeof full, full, NULL);
    if (fullLength == 0 || fullLength >= sizeof full) {
        // The system's ANSI form stops at MAX_PATH; a longer path that is already full is
        // shown as it is.
        const bool isFull = (length > 2 && cut[1] == ':' && cut[2] == '\\') ||
                            (cut[0] == '\\' && cut[1] == '\\');
        if (!isFull)
            return false;
        TSU_StrCopy(full, cut, sizeof full);
    }
    const char* name = strrchr(full, '\\');
    parts.fileName = name ? name + 1 : full;
    char head[2 * MAX_PATH], rest[2 * MAX_PATH];
    TSU_SplitPathHead(full, head, sizeof head, rest, sizeof rest);
    parts.head = head;
    parts.rest = rest;
    return true;
}

// Tails of the rest that start at a backslash, longest first ("\b\c", "\c" of "a\b\c").
std::vector<std::string> Tails(const std::string& rest)
{
    std::vector<std::string> tails;
    for (size_t at = rest.find('\\'); at != std::string::npos; at = rest.find('\\', at + 1))
        tails.push_back(rest.substr(at));
    return tails;
}

// head + "\..." + the longest tail of the rest that fits; when none does (or the rest holds no
// backslash), head + "\...\" + the file name, which the callers have found to fit.
template <typename Fits>
std::string WithEllipsis(const Parts& parts, Fits fits)
{
    for (const std::string& tail : Tails(parts.rest)) {
        std::string candidate = parts.head + kEllipsis + tail;
        if (fits(candidate))
            return candidate;
    }
    return parts.head + kEllipsis + "\\" + parts.fileName;
}

int Put(char* out, int size, const std::string& text)
{
    TSU_StrCopy(out, text.c_str(), size);
    return (int)strlen(out);
}

// Both compactions start alike: an empty output, and a path whose file name fits the buffer.
// The path is taken apart first, so out may be the path's own buffer.
bool Begin(const char* path, char* out, int size, Parts& parts)
{
    if (out == NULL || size <= 0)
        return false;
    const bool split = path != NULL && Split(path, parts);
    out[0] = '\0';
    return split && size >= (int)parts.fileName.size() + 1;
}

// The path fitted to a number of characters (the text is shorter than size).
std::string ToCount(const Parts& parts, int size)
{
    auto fits = [size](const std::string& text) { return (int)text.size() < size; };
    const std::string whole = parts.head + "\\" + parts.rest;
    if (fits(whole))
        return whole;
    if (fits(parts.head + kEllipsis + "\\" + parts.fileName))
        return WithEllipsis(parts, fits);
    return parts.fileName;
}

}  // namespace

int TSU_CompactPath(const char* path, char* out, int size)
{
    Parts parts;
    if (!Begin(path, out, size, parts))
        return 0;
    return Put(out, size, ToCount(parts, size));
}

int TSU_CompactPathToWidth(HDC dc, const char* path, char* out, int size, int width)
{
    Parts parts;
    if (!Begin(path, out, size, parts))
        return 0;
    auto fits = [&](const std::string& text) {
        return (int)text.size() < size && TSU_TextFitsWidth(dc, text.c_str(), width);
    };

    if (TSU_TextFitsWidth(dc, (parts.head + "\\" + parts.rest).c_str(), width))
        return Put(out, size, ToCount(parts, size));
    if (fits(parts.head + kEllipsis + "\\" + parts.fileName))
        return Put(out, size, WithEllipsis(parts, fits));
    std::string name = parts.fileName;
    while (!name.empty() && !TSU_TextFitsWidth(dc, name.c_str(), width))
        name.pop_back();
    return Put(out, size, name);
}

BOOL TSU_SetWindowTextCompactPath(HWND window, const char* path)
{
    if (!IsWindow(window))
        return FALSE;
    RECT client;
    GetClientRect(window, &client);
    char text[2 * MAX_PATH] = "";
    CWindowDrawDC dc(window);
    if (dc) {
        CSelection font(dc.Get(), (HGDIOBJ)SendMessageA(window, WM_GETFONT, 0, 0));
        TSU_CompactPathToWidth(dc.Get(), path, text, sizeof text, client.right - client.left - 2);
    }
    SetWindowTextA(window, text);
    return text[0] != '\0';
}

BOOL TSU_TextFitsWidth(HDC dc, const char* text, int width)
{
    return TSU_GetTextWidth(dc, text) <= width;
}
