#include "MenuReader.h"

#include "WindowTestSupport.h"

namespace {

CMenuReader* g_reader = NULL;

HWND ThisThreadsMenuWindow()
{
    for (HWND w = FindWindowExA(NULL, NULL, "#32768", NULL); w != NULL; w = FindWindowExA(NULL, w, "#32768", NULL))
        if (GetWindowThreadProcessId(w, NULL) == GetCurrentThreadId() && IsWindowVisible(w))
            return w;
    return NULL;
}

SeenMenu Read(HWND window)
{
    SeenMenu seen;
    GetWindowRect(window, &seen.frame);
    HMENU menu = (HMENU)SendMessageA(window, MN_GETHMENU, 0, 0);
    const UINT defaultId = GetMenuDefaultItem(menu, FALSE, 0);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (i > 0)
            seen.items += "|";
        const UINT state = GetMenuState(menu, (UINT)i, MF_BYPOSITION);
        char text[128] = "";
        if (state & MF_SEPARATOR) {
            seen.items += "-";
        } else {
            const UINT id = GetMenuItemID(menu, i);
            seen.items += std::to_string(id);
            if (id == defaultId)
                seen.items += "*";
            if (state & MF_GRAYED)
                seen.items += "~";
            if (state & MF_CHECKED)
                seen.items += "!";
            GetMenuStringA(menu, (UINT)i, text, sizeof(text), MF_BYPOSITION);
        }
        seen.texts.push_back(text);
    }
    return seen;
}

}  // namespace

CMenuReader::CMenuReader(std::vector<WPARAM> keys) : m_keys(std::move(keys))
{
    g_reader = this;
    m_timer = SetTimer(NULL, 0, 20, OnTimer);
}

CMenuReader::~CMenuReader()
{
    KillTimer(NULL, m_timer);
    g_reader = NULL;
}

void CALLBACK CMenuReader::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    CMenuReader* reader = g_reader;
    HWND menu = ThisThreadsMenuWindow();
    if (!reader)
        return;
    if (!menu)
        reader->m_open = NULL;
    if (!menu || menu == reader->m_open)
        return;
    reader->m_open = menu;
    reader->m_menus.push_back(Read(menu));
    if (reader->m_keys.empty()) {
        EndMenu();
        return;
    }
    // A move of the pointer can reach the menu before this look (under load, the late echo of
    // the move that opened it) and highlight the item under the pointer. The keys count from no
    // highlighted item: a move onto the menu's border, where no item is, goes ahead of them (the
    // menu's loop reads a mouse message's point on the screen, and posted messages come before
    // the input still waiting).
    const RECT& frame = reader->m_menus.back().frame;
    PostMessageA(menu, WM_MOUSEMOVE, 0, MAKELPARAM(frame.left + 1, frame.top + 1));
    for (WPARAM key : reader->m_keys) {
        PostMessageA(menu, WM_KEYDOWN, key, 0);
        PostMessageA(menu, WM_KEYUP, key, 0xC0000000);
    }
}

bool CMenuReader::WaitForMenus(size_t count)
{
    const bool closed = PumpUntil([&] { return m_menus.size() >= count && ThisThreadsMenuWindow() == NULL; }, 10000);
    if (closed)
        m_open = NULL;
    return closed;
}
