// The list view wrapper's operations that fill records.
#include "Controls.h"

// A negative width leaves LVCF_WIDTH out of the mask, so the control ignores cx and picks its own
// width; 0 is passed on as a real width of zero.
int CListCtrl::InsertColumn(int column, const char* heading, int format, int width)
{
    LVCOLUMNA info = {};
    info.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
    info.fmt = format;
    // The structure also serves for reading text, so its pointer is not const; inserting only
    // reads through it.
    info.pszText = const_cast<char*>(heading);
    info.iSubItem = column;
    if (width >= 0) {
        info.mask |= LVCF_WIDTH;
        info.cx = width;
    }
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, column, reinterpret_cast<LPARAM>(&info)));
}

int CListCtrl::InsertItem(int item, const char* text)
{
    LVITEMA info = {};
    info.mask = LVIF_TEXT;
    info.iItem = item;
    info.pszText = const_cast<char*>(text);
    return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&info)));
}

// The data travels in the same message as the text, so the item never exists without it. In a
// sorting list the returned index can differ from the one asked for, so later calls need the
// returned one; -1 means failure.
int CListCtrl::InsertItem(int item, const char* text, LPARAM data)
{
    LVITEMA info = {};
    info.mask = LVIF_TEXT | LVIF_PARAM;
    info.iItem = item;
    info.pszText = const_cast<char*>(text);
    info.lParam = data;
    return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char* text)
{
    LVITEMA info = {};
    info.iSubItem = subItem;
    info.pszText = const_cast<char*>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, item, reinterpret_cast<LPARAM>(&info)));
}

int CListCtrl::GetItemText(int item, int subItem, char* buffer, int size) const
{
    if (buffer == NULL || size <= 0)
        return 0;
    // Leaves an empty string for the caller if the control writes nothing.
    buffer[0] = '\0';
    LVITEMA info = {};
    info.iSubItem = subItem;
    info.pszText = buffer;
    info.cchTextMax = size;
    int length = static_cast<int>(SendMessage(LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&info)));
    // Some list views fill the whole buffer with a cut text and leave it unterminated.
    buffer[size - 1] = '\0';
    // Keeps the result within the terminated text: with size 16, a length of 15 is returned as it
    // is, and 16 becomes 15.
    return length < size ? length : size - 1;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    LVITEMA info = {};
    info.mask = LVIF_PARAM;
    info.iItem = item;
    info.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&info)));
}

// A result of 0 means either a failed read or a stored 0.
DWORD_PTR CListCtrl::GetItemData(int item) const
{
    LVITEMA info = {};
    info.mask = LVIF_PARAM;
    info.iItem = item;
    if (!SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&info)))
        return 0;
    return static_cast<DWORD_PTR>(info.lParam);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    LVITEMA info = {};
    info.state = state;
    info.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&info)));
}
