// Size states, sizing and scrolling of the main window, and its layout in the profile.
#include "mainwindow/CorvaneDlg.h"

#include <algorithm>

#include "app/CorvaneApp.h"
#include "Profile.h"
#include "WindowPlacement.h"
#include "resource.h"

namespace {

int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// SaveLayout and RestoreLayout share these entry names; a changed string would no longer find the
// values already saved in a profile.
const char kXScrollKey[] = "X scroll bar position";
const char kYScrollKey[] = "Y scroll bar position";
const char kSizeStateKey[] = "Dialog Size State";

}  // namespace

// Only the sizes count, not where the rectangles lie. Equal sizes mean that no custom size exists,
// which is how OnSize discards one: it copies m_fullRect into m_customRect.
BOOL CCorvaneDlg::HasCustomSize() const
{
    return Width(m_customRect) != Width(m_fullRect) || Height(m_customRect) != Height(m_fullRect);
}

// Reads the window style, which Windows updates as bars are shown and hidden, so in OnSize the
// answer is current only after UpdateScrollBars has run.
BOOL CCorvaneDlg::ShowsScrollBar() const
{
    return (GetStyle() & (WS_VSCROLL | WS_HSCROLL)) != 0;
}

// A screen coordinate that moves with the window and with scrolled content; callers subtract a
// window top to get a height.
int CCorvaneDlg::CompactBottom() const
{
    RECT line;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_LINE_MODE_SHEET), &line);
    return line.bottom;
}

// The icon announces the state the next click leads to, so these choices must match the cycle in
// OnResizeWindow.
void CCorvaneDlg::SetResizeIcon()
{
    UINT nIcon = IDI_SIZE_TO_COMPACT;
    if (m_nSizeState == SIZE_COMPACT)
        nIcon = HasCustomSize() ? IDI_SIZE_COMPACT_TO_CUSTOM : IDI_SIZE_TO_FULL;
    else if (m_nSizeState == SIZE_CUSTOM)
        nIcon = IDI_SIZE_TO_FULL;
    SetButtonIcon(IDC_RESIZE_WINDOW, nIcon);
}

// A changed size sends WM_SIZE before SetWindowPos returns, so OnSize runs inside this call.
// Callers therefore set m_nSizeState first.
void CCorvaneDlg::ResizeKeepingTopLeft(int nWidth, int nHeight)
{
    SetWindowPos(NULL, 0, 0, nWidth, nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CCorvaneDlg::SetFullSize()
{
    // Were the state still custom during the resize, OnSize would find no bars and replace
    // m_customRect with the full size, losing the custom size the button should return to.
    m_nSizeState = SIZE_FULL;
    // Scroll back before resizing: UpdateScrollBars sets the bars to 0 at full size, and
    // ScrollToOrigin would then take the content for unscrolled.
    if (HasCustomSize())
        ScrollToOrigin();
    ResizeKeepingTopLeft(Width(m_fullRect), Height(m_fullRect));
    SetResizeIcon();
}

void CCorvaneDlg::SetCompactSize()
{
    // Set before the resize, because the compact window is lower than the full one: in another
    // state UpdateScrollBars would give it a vertical bar and OnSize would make it a custom size.
    m_nSizeState = SIZE_COMPACT;
    RECT window;
    GetWindowRect(&window);
    // With the line's bottom at 380 and the window's top at 100, the compact height is 280.
    ResizeKeepingTopLeft(Width(m_fullRect), CompactBottom() - window.top);
    SetResizeIcon();
}

void CCorvaneDlg::SetCustomSize()
{
    if (!HasCustomSize()) {
        SetFullSize();
        return;
    }
    // Must precede the resize, during which UpdateScrollBars puts the saved position on the bar; a
    // bar that is no longer at 0 would make this call leave the content at the origin.
    ScrollToSavedPosition();
    m_nSizeState = SIZE_CUSTOM;
    ResizeKeepingTopLeft(Width(m_customRect), Height(m_customRect));
    SetResizeIcon();
}

void CCorvaneDlg::ApplySizeState()
{
    switch (m_nSizeState) {
    case SIZE_COMPACT:
        SetCompactSize();
        break;
    case SIZE_CUSTOM:
        // The window's present rectangle becomes the custom size. If it equals the full size,
        // SetCustomSize falls back to full.
        GetWindowRect(&m_customRect);
        SetCustomSize();
        break;
    // Any other number, such as an unexpected one read from the profile, gives the full size.
    default:
        SetFullSize();
        break;
    }
}

void CCorvaneDlg::OnResizeWindow()
{
    if (!BeginCommand(IDC_RESIZE_WINDOW))
        return;
    // The cycle is full, compact, custom, full. Without a custom size SetCustomSize goes straight
    // to full, leaving two steps.
    switch (m_nSizeState) {
    case SIZE_FULL:
        SetCompactSize();
        break;
    case SIZE_COMPACT:
        SetCustomSize();
        break;
    default:
        SetFullSize();
        break;
    }
}

// Sets the bars from the window size and returns whether either has a range. The saved scroll
// positions are only read: the limited values go to the bars, not back to the members.
BOOL CCorvaneDlg::UpdateScrollBars(BOOL bResetPos)
{
    RECT window;
    GetWindowRect(&window);
    const bool bScrollable = m_nSizeState != SIZE_COMPACT;
    // Each range is first the missing size plus room for the other bar and a frame. Full height
    // 600, window 500, bar 17 and frame 4 give 121; if the width needs no bar, the correction
    // below brings it to 100.
    int nV = 0, nH = 0;
    if (bScrollable && Height(window) < Height(m_fullRect))
        nV = Height(m_fullRect) + ::GetSystemMetrics(SM_CYHSCROLL) + ::GetSystemMetrics(SM_CYFRAME) -
             Height(window);
    if (bScrollable && Width(window) < Width(m_fullRect))
        nH = Width(m_fullRect) + ::GetSystemMetrics(SM_CXHSCROLL) + ::GetSystemMetrics(SM_CXFRAME) -
             Width(window);
    const int nVPos = bResetPos ? 0 : std::min(m_nVScrollPos, nV);
    const int nHPos = bResetPos ? 0 : std::min(m_nHScrollPos, nH);
    const int nVPage = nV / 100, nHPage = nH / 100;
    // A bar takes the room the other bar's range counted on.
    if (nV == 0 && nH != 0)
        nH -= ::GetSystemMetrics(SM_CXHSCROLL) + ::GetSystemMetrics(SM_CXFRAME);
    // The correction above cannot have made nH zero: the window was at least one pixel too narrow,
    // so at least 1 remains.
    if (nH == 0 && nV != 0)
        nV -= ::GetSystemMetrics(SM_CYHSCROLL) + ::GetSystemMetrics(SM_CYFRAME);

    if (nV == 0 && nH == 0) {
        // With nothing to scroll the bars go: a disabled bar left in a full-size window would
        // read as a custom size at the next WM_SIZE, and the window could never be full again.
        ::SetScrollPos(m_hWnd, SB_VERT, 0, FALSE);
        ::SetScrollPos(m_hWnd, SB_HORZ, 0, FALSE);
        ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
    } else {
        // A bar hidden with its range kept would stay hidden: show each one that has a range.
        if (nV != 0)
            ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
        if (nH != 0)
            ::ShowScrollBar(m_hWnd, SB_HORZ, TRUE);
        SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL};
        info.nMax = nV;
        info.nPage = nVPage;
        info.nPos = nVPos;
        ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
        info.nMax = nH;
        info.nPage = nHPage;
        info.nPos = nHPos;
        ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
    }
    Invalidate();
    return nH != 0 || nV != 0;
}

// Measured from the client area, which already excludes frame, caption and visible bars. The
// result is never negative, as std::clamp in ClampRestoredLayout requires of its upper bound.
int CCorvaneDlg::ScrollRange(int nBar) const
{
    RECT client;
    GetClientRect(&client);
    const int nRange = nBar == SB_VERT ? Height(m_fullRect) - Height(client)
                                       : Width(m_fullRect) - Width(client);
    return std::max(nRange, 0);
}

// Brings values read from the profile into bounds. The window is shrunk first because ScrollRange
// depends on its client area. With a range of 130, a saved position of 500 becomes 130 and -5
// becomes 0.
void CCorvaneDlg::ClampRestoredLayout()
{
    RECT window;
    GetWindowRect(&window);
    if (Width(window) > Width(m_fullRect) || Height(window) > Height(m_fullRect))
        ResizeKeepingTopLeft(std::min(Width(window), Width(m_fullRect)),
                             std::min(Height(window), Height(m_fullRect)));
    m_nHScrollPos = std::clamp(m_nHScrollPos, 0, ScrollRange(SB_HORZ));
    m_nVScrollPos = std::clamp(m_nVScrollPos, 0, ScrollRange(SB_VERT));
}

// Called by WindowProc once the window is shown; does the scroll that ScrollToSavedPosition put
// off while it was hidden. The flag is cleared first, so later showings do not shift the content
// again.
void CCorvaneDlg::OnWindowShown()
{
    if (!m_bScrollWhenShown)
        return;
    m_bScrollWhenShown = FALSE;
    if (m_nSizeState != SIZE_CUSTOM)
        return;
    // The content still lies at the origin, whatever the bars show already.
    ::ScrollWindow(m_hWnd, -m_nHScrollPos, -m_nVScrollPos, NULL, NULL);
    ::SetScrollPos(m_hWnd, SB_HORZ, m_nHScrollPos, TRUE);
    ::SetScrollPos(m_hWnd, SB_VERT, m_nVScrollPos, TRUE);
}

// The bar position tells whether the content is scrolled, the member by how much. The members keep
// their values, so ScrollToSavedPosition can return to the same place.
void CCorvaneDlg::ScrollToOrigin()
{
    m_bScrollWhenShown = FALSE;
    if (::GetScrollPos(m_hWnd, SB_HORZ) != 0) {
        ::ScrollWindow(m_hWnd, m_nHScrollPos, 0, NULL, NULL);
        ::SetScrollPos(m_hWnd, SB_HORZ, 0, TRUE);
    }
    if (::GetScrollPos(m_hWnd, SB_VERT) != 0) {
        ::ScrollWindow(m_hWnd, 0, m_nVScrollPos, NULL, NULL);
        ::SetScrollPos(m_hWnd, SB_VERT, 0, TRUE);
    }
}

void CCorvaneDlg::ScrollToSavedPosition()
{
    if (!IsWindowVisible()) {
        m_bScrollWhenShown = TRUE;
        return;
    }
    // A bar at 0 means the content is at the origin; otherwise it is already scrolled, and a
    // second shift would add to the first.
    if (::GetScrollPos(m_hWnd, SB_HORZ) == 0 && m_nHScrollPos != 0) {
        ::ScrollWindow(m_hWnd, -m_nHScrollPos, 0, NULL, NULL);
        ::SetScrollPos(m_hWnd, SB_HORZ, m_nHScrollPos, TRUE);
    }
    if (::GetScrollPos(m_hWnd, SB_VERT) == 0 && m_nVScrollPos != 0) {
        ::ScrollWindow(m_hWnd, 0, -m_nVScrollPos, NULL, NULL);
        ::SetScrollPos(m_hWnd, SB_VERT, m_nVScrollPos, TRUE);
    }
}

// Derives the size state from the result of any resize, by the user or by the Set functions: a
// window with bars is custom, and a custom window that has lost its bars is full again.
void CCorvaneDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_bInitialised)
        return;
    m_nClientHeight = cy;
    m_nClientWidth = cx;
    UpdateScrollBars(FALSE);
    if (!ShowsScrollBar()) {
        if (m_nSizeState == SIZE_CUSTOM) {
            m_customRect = m_fullRect;
            m_nSizeState = SIZE_FULL;
            SetResizeIcon();
        }
        return;
    }
    // Shrinking a full-size window starts a new custom size with the content at the origin, so
    // positions kept from an earlier one no longer apply.
    if (m_nSizeState == SIZE_FULL)
        m_nHScrollPos = m_nVScrollPos = 0;
    GetWindowRect(&m_customRect);
    m_nSizeState = SIZE_CUSTOM;
    SetResizeIcon();
}

// Limits the proposed screen rectangle before Windows applies it. The dragged edge gives way and
// the opposite one stays: at full height 600, dragging the bottom of 100-750 gives 100-700,
// dragging the top gives 150-750.
void CCorvaneDlg::OnSizing(UINT nEdge, LPRECT pRect)
{
    const bool bTop = nEdge == WMSZ_TOP || nEdge == WMSZ_TOPLEFT || nEdge == WMSZ_TOPRIGHT;
    const bool bLeft = nEdge == WMSZ_LEFT || nEdge == WMSZ_TOPLEFT || nEdge == WMSZ_BOTTOMLEFT;
    if (m_nSizeState == SIZE_COMPACT) {
        // The compact window shows no more than the mode buttons.
        const int nMaxHeight = CompactBottom() - pRect->top;
        if (Height(*pRect) > nMaxHeight) {
            if (bTop)
                pRect->top = pRect->bottom - nMaxHeight;
            else
                pRect->bottom = pRect->top + nMaxHeight;
        }
    } else if (Height(*pRect) > Height(m_fullRect)) {
        if (bTop)
            pRect->top = pRect->bottom - Height(m_fullRect);
        else
            pRect->bottom = pRect->top + Height(m_fullRect);
    }
    if (Width(*pRect) > Width(m_fullRect)) {
        if (bLeft)
            pRect->left = pRect->right - Width(m_fullRect);
        else
            pRect->right = pRect->left + Width(m_fullRect);
    }

    // Enlarging a scrolled window brings the content back rather than show space beyond the
    // layout's bottom-right anchor; it never scrolls past the origin.
    RECT anchor;
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_LAYOUT_ANCHOR), &anchor);
    const int nFrame = ::GetSystemMetrics(SM_CYFRAME);
    // The gap that would open right of the anchor, at most the distance scrolled. With the
    // anchor's right at 900, frame 4, new right edge 934 and position 20, the gap is 30 but dx is
    // 20, and the position becomes 0.
    const int dx = std::min(static_cast<int>(pRect->right - (anchor.right + nFrame)), m_nHScrollPos);
    const int dy = std::min(static_cast<int>(pRect->bottom - (anchor.bottom + nFrame)), m_nVScrollPos);
    if (dx > 0) {
        m_nHScrollPos -= dx;
        ::ScrollWindow(m_hWnd, dx, 0, NULL, NULL);
    }
    if (dy > 0) {
        m_nVScrollPos -= dy;
        ::ScrollWindow(m_hWnd, 0, dy, NULL, NULL);
    }
    Invalidate();
}

// One handler for both bars: R is the part of the layout the client area cannot show.
void CCorvaneDlg::Scroll(int nBar, UINT nCode, UINT nThumb)
{
    // Drops the codes above thumb tracking: jumps to either end and the end-of-scroll notice.
    if (nCode > SB_THUMBTRACK)
        return;
    const bool bVertical = nBar == SB_VERT;
    // A reference, so the step added below changes the saved position itself.
    int& nPos = bVertical ? m_nVScrollPos : m_nHScrollPos;
    const int nRange = ScrollRange(nBar);
    const int nLine = nRange / 100, nPage = nRange / 10;
    int nStep = 0;
    switch (nCode) {
    case SB_LINEUP:
    case SB_PAGEUP:
        // Steps stop at the ends: with range 250 the page is 25, so a page down from 240 moves
        // only 10.
        if (nPos > 0)
            nStep = -std::min(nCode == SB_LINEUP ? nLine : nPage, nPos);
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        if (nPos < nRange)
            nStep = std::min(nCode == SB_LINEDOWN ? nLine : nPage, nRange - nPos);
        break;
    default:  // thumb position and thumb track
        // The thumb reports an absolute position, so the step is the difference and may have
        // either sign.
        nStep = static_cast<int>(nThumb) - nPos;
        break;
    }
    nPos += nStep;
    ::SetScrollPos(m_hWnd, nBar, nPos, TRUE);
    if (bVertical)
        ::ScrollWindow(m_hWnd, 0, -nStep, NULL, NULL);
    else
        ::ScrollWindow(m_hWnd, -nStep, 0, NULL, NULL);
}

void CCorvaneDlg::OnHScroll(UINT nCode, UINT nPos, CWnd* pBar)
{
    if (nCode > SB_THUMBTRACK)
        return;
    Scroll(SB_HORZ, nCode, nPos);
    CDialog::OnHScroll(nCode, nPos, pBar);
}

void CCorvaneDlg::OnVScroll(UINT nCode, UINT nPos, CWnd* pBar)
{
    if (nCode > SB_THUMBTRACK)
        return;
    Scroll(SB_VERT, nCode, nPos);
    CDialog::OnVScroll(nCode, nPos, pBar);
}

BOOL CCorvaneDlg::SaveLayout()
{
    const CString section = m_pApp->GetPlacementSection();
    const char* pszProfile = CCorvaneApp::GetAppKey();
    CProfileKeyBatch keys(pszProfile);
    CWindowPlacement placement;
    placement.Store(m_hWnd, section, pszProfile, FALSE);
    // The positions come from the members, not the bars, so an offset kept while the window is
    // full or compact is saved too.
    TSU_WriteProfileInt(section, kXScrollKey, m_nHScrollPos, pszProfile);
    TSU_WriteProfileInt(section, kYScrollKey, m_nVScrollPos, pszProfile);
    TSU_WriteProfileInt(section, kSizeStateKey, m_nSizeState, pszProfile);
    return TRUE;
}

BOOL CCorvaneDlg::RestoreLayout()
{
    const CString section = m_pApp->GetPlacementSection();
    const char* pszProfile = CCorvaneApp::GetAppKey();
    CProfileKeyBatch keys(pszProfile);
    CWindowPlacement placement;
    // At start-up the window shows itself once it is complete, not halfway through.
    placement.Restore(m_hWnd, section, pszProfile, TRUE);
    // These values are only loaded here: ClampRestoredLayout limits the positions and
    // ApplySizeState acts on the state.
    TSU_GetProfileInt(section, kXScrollKey, 0, &m_nHScrollPos, pszProfile);
    TSU_GetProfileInt(section, kYScrollKey, 0, &m_nVScrollPos, pszProfile);
    TSU_GetProfileInt(section, kSizeStateKey, 0, &m_nSizeState, pszProfile);
    return TRUE;
}
