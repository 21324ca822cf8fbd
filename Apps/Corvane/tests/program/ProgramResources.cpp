#include "ProgramResources.h"

#include <climits>
#include <vector>

#include "ProgramInput.h"

namespace {

// Steps over a name-or-ordinal field of a template: 0, 0xFFFF and a number, or a string.
const WORD* SkipNameOrOrdinal(const WORD* p)
{
    if (*p == 0)
        return p + 1;
    if (*p == 0xFFFF)
        return p + 2;
    while (*p != 0)
        ++p;
    return p + 1;
}

const WORD* AlignToDword(const WORD* p, const BYTE* base)
{
    const size_t offset = reinterpret_cast<const BYTE*>(p) - base;
    return reinterpret_cast<const WORD*>(base + ((offset + 3) & ~size_t(3)));
}

INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// An extended dialog template: its header (up to the first control) and its controls' units.
struct ParsedTemplate
{
    std::vector<DWORD> header;  // DWORD-aligned copy, controls left out and hidden
    struct Item
    {
        DWORD id;
        RECT units;  // x, y, width, height
    };
    std::vector<Item> items;
};

bool ParseTemplate(HMODULE module, int dialog, ParsedTemplate* parsed)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(dialog), MAKEINTRESOURCEA(5));  // RT_DIALOG
    HGLOBAL loaded = found != NULL ? LoadResource(module, found) : NULL;
    const BYTE* base = loaded != NULL ? static_cast<const BYTE*>(LockResource(loaded)) : NULL;
    if (base == NULL || reinterpret_cast<const WORD*>(base)[1] != 0xFFFF)
        return false;  // not an extended template
    const DWORD style = *reinterpret_cast<const DWORD*>(base + 12);
    const WORD count = *reinterpret_cast<const WORD*>(base + 16);
    const WORD* p = reinterpret_cast<const WORD*>(base + 26);
    p = SkipNameOrOrdinal(p);  // menu
    p = SkipNameOrOrdinal(p);  // class
    p = SkipNameOrOrdinal(p);  // caption
    if (style & DS_SETFONT) {
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + 6);  // size, weight, italic, charset
        p = SkipNameOrOrdinal(p);
    }
    const size_t headerSize = reinterpret_cast<const BYTE*>(p) - base;
    parsed->header.assign((headerSize + 3) / 4, 0);
    memcpy(parsed->header.data(), base, headerSize);
    BYTE* header = reinterpret_cast<BYTE*>(parsed->header.data());
    *reinterpret_cast<DWORD*>(header + 12) = style & ~WS_VISIBLE;
    *reinterpret_cast<WORD*>(header + 16) = 0;

    for (WORD i = 0; i < count; ++i) {
        p = AlignToDword(p, base);
        const BYTE* item = reinterpret_cast<const BYTE*>(p);
        const short* units = reinterpret_cast<const short*>(item + 12);
        ParsedTemplate::Item entry;
        entry.id = *reinterpret_cast<const DWORD*>(item + 20);
        entry.units = {units[0], units[1], units[2], units[3]};  // x, y, width, height
        parsed->items.push_back(entry);
        p = reinterpret_cast<const WORD*>(item + 24);
        p = SkipNameOrOrdinal(p);  // class
        p = SkipNameOrOrdinal(p);  // text
        const WORD extra = *p++;
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + extra);
    }
    return true;
}

// A hidden window made from the template's header: the program's font and frame, no controls.
class CHiddenCopy
{
public:
    CHiddenCopy(const ParsedTemplate& parsed)
    {
        if (!parsed.header.empty())
            m_window = CreateDialogIndirectParamA(
                GetModuleHandleA(NULL), reinterpret_cast<LPCDLGTEMPLATEA>(parsed.header.data()),
                NULL, QuietDialog, 0);
    }
    ~CHiddenCopy()
    {
        if (m_window != NULL)
            DestroyWindow(m_window);
    }
    CHiddenCopy(const CHiddenCopy&) = delete;
    CHiddenCopy& operator=(const CHiddenCopy&) = delete;
    HWND Window() const { return m_window; }

private:
    HWND m_window = NULL;
};

// The icon drawn over a background of one colour; CLR_INVALID where the icon is transparent.
std::vector<COLORREF> IconPixels(HICON icon, int size)
{
    const COLORREF kKey = RGB(1, 254, 3);
    CPixelCanvas canvas(size, size);
    RECT all = {0, 0, size, size};
    HBRUSH key = CreateSolidBrush(kKey);
    FillRect(canvas.Dc(), &all, key);
    DeleteObject(key);
    DrawIconEx(canvas.Dc(), 0, 0, icon, size, size, 0, NULL, DI_NORMAL);
    std::vector<COLORREF> pixels = canvas.Pixels();
    for (COLORREF& pixel : pixels)
        if (pixel == kKey)
            pixel = CLR_INVALID;
    return pixels;
}

}  // namespace

CProgramResources::CProgramResources(const std::string& programPath)
{
    m_module = LoadLibraryExA(programPath.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
}

CProgramResources::~CProgramResources()
{
    if (m_module != NULL)
        FreeLibrary(m_module);
}

RECT CProgramResources::ItemRect(int dialog, int id) const
{
    RECT rect = {};
    ParsedTemplate parsed;
    if (!ParseTemplate(m_module, dialog, &parsed))
        return rect;
    CHiddenCopy copy(parsed);
    for (const auto& item : parsed.items)
        if (item.id == (DWORD)id && copy.Window() != NULL) {
            // Position and size are mapped apart, as the dialog manager places a control.
            RECT units = item.units;
            MapDialogRect(copy.Window(), &units);
            rect = {units.left, units.top, units.left + units.right, units.top + units.bottom};
        }
    return rect;
}

SIZE CProgramResources::WindowSize(int dialog) const
{
    SIZE size = {};
    ParsedTemplate parsed;
    if (!ParseTemplate(m_module, dialog, &parsed))
        return size;
    CHiddenCopy copy(parsed);
    RECT rect = {};
    if (copy.Window() != NULL && GetWindowRect(copy.Window(), &rect))
        size = {rect.right - rect.left, rect.bottom - rect.top};
    return size;
}

int CProgramResources::ShownIcon(HWND button, std::initializer_list<int> icons) const
{
    const int size = 16;
    RECT rect = {};
    GetWindowRect(button, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width < size || height < size)
        return 0;
    const std::vector<COLORREF> shown = ScreenPixels(rect);
    // Each icon, over the button's face, is looked for at every place it fits in the button; the
    // one that differs in the fewest pixels wins, unless even that one differs in a quarter.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    int best = 0, bestDifferent = INT_MAX;
    for (int id : icons) {
        HICON icon = static_cast<HICON>(
            LoadImageA(m_module, MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
        if (icon == NULL)
            continue;
        const std::vector<COLORREF> drawn = IconPixels(icon, size);
        DestroyIcon(icon);
        for (int top = 0; top + size <= height; ++top)
            for (int left = 0; left + size <= width; ++left) {
                int different = 0;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        const COLORREF want = drawn[y * size + x];
                        different += (want != CLR_INVALID ? want : face) !=
                                     shown[(top + y) * width + left + x];
                    }
                if (different < bestDifferent) {
                    bestDifferent = different;
                    best = id;
                }
            }
    }
    return bestDifferent * 4 < size * size ? best : 0;
}
