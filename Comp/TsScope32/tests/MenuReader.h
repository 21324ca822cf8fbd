#pragma once
// Reads this thread's context menus from inside their loops: a thread timer finds the open menu
// window, writes its items down and then closes it or posts keys to it. A menu reads as
// "1127*|-|1125|1824~|2425!": command ids by position, "-" a separator, "*" the default item,
// "~" grayed, "!" checked.
#include <windows.h>

#include <string>
#include <vector>

struct SeenMenu {
    std::string items;
    std::vector<std::string> texts;   // by position, empty for a separator
    RECT frame;                       // the menu window on the screen
};

class CMenuReader {
public:
    // `keys` are posted (down and up) to each menu after it is read, counting from no highlighted
    // item; none closes it.
    explicit CMenuReader(std::vector<WPARAM> keys = {});
    ~CMenuReader();
    CMenuReader(const CMenuReader&) = delete;
    CMenuReader& operator=(const CMenuReader&) = delete;

    const std::vector<SeenMenu>& Menus() const { return m_menus; }
    // Pumps messages until `count` menus were read and closed; FALSE after 10 s.
    bool WaitForMenus(size_t count);

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    UINT_PTR m_timer;
    std::vector<WPARAM> m_keys;
    std::vector<SeenMenu> m_menus;
    HWND m_open = NULL;   // the menu read last, until it is gone (a new menu may reuse its handle)
};
