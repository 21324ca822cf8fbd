// The glider's position, mapping, display format, painting and menus.
#include "controls/Glider.h"

#include <math.h>

#include "controls/BufferedPaint.h"
#include "controls/ControlClass.h"
#include "controls/OhmSign.h"

const char* const CGlider::kClassName = "GliderCtrl";

BEGIN_MESSAGE_MAP(CGlider, CWnd)
    ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_RBUTTONUP, OnSwallow)
    ON_MESSAGE(WM_RBUTTONDBLCLK, OnSwallow)
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_KEYUP, OnSwallow)
    ON_WM_CHAR()
    ON_WM_PAINT()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_ENABLE, OnEnable)
    ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheel)
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_CANCELMODE, OnCancelMode)
END_MESSAGE_MAP()

CGlider::CGlider()
{
    // Zeroes the whole format, so its fields can be read before Init fills them.
    m_format = GliderFormat();
    RegisterWindowClass();
}

CGlider::~CGlider()
{
    ResetMenu();
}

BOOL CGlider::RegisterWindowClass()
{
    return RegisterControlClass(kClassName, CS_DBLCLKS);
}

// May be called again with another range or format; the fonts and the edit box are then kept.
// pFormat must not be null.
void CGlider::Init(double dLo, double dHi, int nMinPos, int nMaxPos, const GliderFormat* pFormat,
                   HCURSOR hDragCursor)
{
    m_format = *pFormat;
    m_dLoValue = dLo;
    m_dHiValue = dHi;
    m_nMinPos = nMinPos;
    m_nMaxPos = nMaxPos;
    // Needs the new format in place, since the position mapping it samples depends on bInverted.
    UpdateDisplayFormat();
    m_hDragCursor = hDragCursor;
    if (!m_bSetUp)
        m_valueFont.CreatePointFont(80, "MS Sans Serif");
    if (m_format.nUnits == UNITS_OHM && m_symbolFont.GetSafeHandle() == NULL)
        m_symbolFont.CreatePointFont(100, "Symbol");
    // The box is a hidden sibling over the glider's rectangle, not a child, because BeginEdit
    // hides the glider and a child would vanish with it.
    if (m_format.bEditable && !m_pEdit && m_hWnd != NULL) {
        CRect rect;
        GetWindowRect(&rect);
        CWnd* parent = GetParent();
        parent->ScreenToClient(&rect);
        m_pEdit.reset(new CGliderEdit(this));
        m_pEdit->CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD, rect, parent, GetDlgCtrlID());
        m_pEdit->SetFont(&m_valueFont);
    }
    ReadValue();
    m_bSetUp = true;
}

void CGlider::Refresh()
{
    if (m_hWnd != NULL && m_bSetUp)
        ReadValue();
}

void CGlider::SetPos(int nPos, BOOL bNotify)
{
    // If the minimum lies above the maximum, the second test wins and the position is the maximum.
    if (nPos < m_nMinPos)
        nPos = m_nMinPos;
    if (nPos > m_nMaxPos)
        nPos = m_nMaxPos;
    m_nPos = nPos;
    if (m_hWnd != NULL)
        Redraw();
    if (bNotify && m_bSetUp)
        WriteValue();
}

double CGlider::PosToValue(int nPos)
{
    return m_format.bInverted ? -nPos : nPos;
}

int CGlider::ValueToPos(double dValue)
{
    // Halves round upward: 2.5 gives 3 and -2.5 gives -2. An override must stay the inverse of
    // PosToValue, as SetValue and typed input rely on the pair.
    double sign = m_format.bInverted ? -1.0 : 1.0;
    return (int)floor(dValue * sign + 0.5);
}

void CGlider::ReadValue()
{
    // The base has no parameter to read, so it goes to the end with the lowest value: for 0 to 10
    // inverted that is position 10, value -10.
    SetPos(m_format.bInverted ? m_nMaxPos : m_nMinPos, FALSE);
}

int CGlider::GetSensitivityFactor() const
{
    static const int kFactors[] = {1, 2, 5};
    // An index outside the table, which SetSensitivity does not prevent, counts as factor 1.
    return m_nSensitivity >= 0 && m_nSensitivity < 3 ? kFactors[m_nSensitivity] : 1;
}

double CGlider::GetValue()
{
    double value = PosToValue(m_nPos);
    return m_format.bReciprocal ? 1.0 / value : value;
}

void CGlider::SetValue(double dValue, BOOL bNotify)
{
    // The reciprocal comes before the mapping, mirroring GetValue: 0.25 goes to position 4 in the
    // base mapping.
    if (m_format.bReciprocal)
        dValue = 1.0 / dValue;
    SetPos(ValueToPos(dValue), bNotify);
}

double CGlider::GetDisplayValue()
{
    // Uses the glider's fixed or floor prefix, not the one FormatValue picks for each value.
    // EndEdit multiplies by the same prefix, so edited text converts back correctly.
    return GetValue() / m_displayPrefix.dMultiplier;
}

void CGlider::Step(int nSteps, BOOL bMedium, BOOL bCoarse)
{
    // Coarse wins when both flags are set, and only the fine step goes through the virtual
    // GetScale. One step at factor 5 and size 0.5 moves 2.5, rounded to 3; backwards it is -2. A
    // move that rounds to 0 still writes the value.
    double size = bCoarse ? m_format.dCoarseStep : bMedium ? m_format.dMediumStep : GetScale();
    int delta = (int)floor(nSteps * GetSensitivityFactor() * size + 0.5);
    SetPos(m_nPos + delta, TRUE);
}

/* ---- Display format ---------------------------------------------------------------------------- */

// The prefix of the value one step from zero, or of the value nearest zero: it is the floor
// below which no value of this glider is shown.
SIPrefix CGlider::PrefixNearZero()
{
    // In the base mapping zero is position 0 and its neighbours are 1 and -1, which gives SI_NONE.
    // A mapping with steps of 0.0005 would give micro.
    int zero = ValueToPos(0.0);
    double atZero = PosToValue(zero);
    if (atZero != 0.0)
        return ChooseSIPrefix(atZero, SI_PICO);
    double up = PosToValue(zero + 1);
    double down = PosToValue(zero - 1);
    // A neighbour that also maps to zero says nothing about the step size, so the other one
    // decides; if both do, the format's fixedPrefix is used.
    if (up == 0.0 && down == 0.0)
        return m_format.fixedPrefix;
    if (up == 0.0)
        return ChooseSIPrefix(down, SI_PICO);
    if (down == 0.0)
        return ChooseSIPrefix(up, SI_PICO);
    return ChooseSIPrefix(fmin(fabs(up), fabs(down)), SI_PICO);
}

void CGlider::UpdateDisplayFormat()
{
    m_displayPrefix = m_format.bFixedPrefix ? m_format.fixedPrefix : PrefixNearZero();
}

void CGlider::FormatValue(int nPos, CString& text, BOOL bWithUnits)
{
    if (!m_bSetUp) {
        text = "NA";
        return;
    }
    if (nPos < m_nMinPos || nPos > m_nMaxPos)
        return;
    double value = PosToValue(nPos);
    if (m_format.bReciprocal)
        value = 1.0 / value;
    // The display prefix is only the floor here: with SI_NONE as floor, 1500 is shown in kilo,
    // while 0 stays without a prefix.
    SIPrefix prefix = m_format.bFixedPrefix ? m_format.fixedPrefix : ChooseSIPrefix(value, m_displayPrefix);
    FormatNumber(value / prefix.dMultiplier, text, m_format.nSigDigits, m_format.uMaxDecimals,
                 m_format.nWidth, m_format.bFixedDecimals, m_format.bZeroPad, m_format.bKeepZeros);
    if (bWithUnits)
        AppendUnits(text, prefix, m_format.nUnits, TRUE);
}

/* ---- Painting ---------------------------------------------------------------------------------- */

void CGlider::Redraw()
{
    // No erase is needed because OnPaint covers the whole client area. UpdateWindow paints at
    // once, and the second Invalidate leaves another paint pending. In the first Init the
    // immediate paint still shows "NA", and the pending one shows the number once m_bSetUp is set.
    Invalidate(FALSE);
    UpdateWindow();
    Invalidate(FALSE);
}

void CGlider::OnPaint()
{
    CBufferedPaint paint(this);
    CDC& dc = paint.DC();
    COLORREF colour = !IsWindowEnabled() ? GetSysColor(COLOR_GRAYTEXT)
                      : ::GetFocus() == m_hWnd ? RGB(255, 0, 0)
                                               : RGB(0, 0, 255);
    dc.SetTextColor(colour);
    CString text;
    FormatValue(m_nPos, text, TRUE);
    dc.SelectObject(&m_valueFont);
    CRect textRect = paint.Client();
    dc.DrawText(text, text.GetLength(), &textRect, 0);
    if (m_format.nUnits == UNITS_OHM) {
        // Measured while the value font is still selected, so that the ohm sign starts right after
        // the number, space and prefix.
        CSize size = dc.GetTextExtent(text, text.GetLength());
        CRect ohm = paint.Client();
        ohm.left += size.cx;
        ohm.top -= 2;
        dc.SelectObject(&m_symbolFont);
        DrawOhmSign(dc, &ohm, DT_BOTTOM);
    }
}

/* ---- Menus ------------------------------------------------------------------------------------- */

void CGlider::ResetMenu()
{
    if (m_hMenu != NULL)
        DestroyMenu(m_hMenu);
    m_hMenu = NULL;
    // Cleared along with the handle, so IsMenuCommand accepts nothing until a menu is built
    // completely.
    m_menuKind = MenuKind::None;
}

BOOL CGlider::BuildValueMenu()
{
    ResetMenu();
    m_hMenu = CreatePopupMenu();
    if (m_hMenu == NULL)
        return FALSE;
    for (int pos = m_nMinPos; pos <= m_nMaxPos; ++pos) {
        CString text;
        FormatValue(pos, text, TRUE);
        UINT flags = MF_STRING;
        // With 10 items per column, positions 0 to 25 break at 10 and 20. The test for 0 comes
        // before the remainder, which would otherwise divide by zero.
        if (pos != 0 && m_format.nMenuColumn != -1 && m_format.nMenuColumn != 0 &&
            pos % m_format.nMenuColumn == 0)
            flags |= MF_MENUBARBREAK;
        if (pos == m_nPos)
            flags |= MF_CHECKED;
        // The position is the command id and returns in 16 bits: -3 arrives as 0xFFFD and is read
        // back as a signed short, so positions must fit that range.
        if (!AppendMenuA(m_hMenu, flags, (UINT_PTR)pos, text)) {
            ResetMenu();
            return FALSE;
        }
    }
    m_menuKind = MenuKind::Values;
    return TRUE;
}

BOOL CGlider::BuildSensitivityMenu()
{
    ResetMenu();
    m_hMenu = CreatePopupMenu();
    if (m_hMenu == NULL)
        return FALSE;
    static const char* const kItems[] = {"x1 Fine", "x2 Medium", "x5 Coarse"};
    bool ok = AppendMenuA(m_hMenu, MF_STRING, 0, "Sensitivity") &&
              AppendMenuA(m_hMenu, MF_SEPARATOR, 0, NULL);
    // The ids are the index plus one, because the title has id 0; OnCommand ignores 0 and
    // subtracts the one again.
    for (int i = 0; i < 3 && ok; ++i)
        ok = AppendMenuA(m_hMenu, MF_STRING | (i == m_nSensitivity ? MF_CHECKED : 0), i + 1,
                         kItems[i]) != FALSE;
    if (!ok) {
        ResetMenu();
        return FALSE;
    }
    m_menuKind = MenuKind::Sensitivity;
    return TRUE;
}

void CGlider::ShowPopupMenu(CPoint point)
{
    BOOL built = m_format.bValueMenu ? BuildValueMenu() : BuildSensitivityMenu();
    if (!built)
        return;
    CRect window;
    GetWindowRect(&window);
    // The menu is kept after tracking: the chosen command arrives as a posted message, and
    // IsMenuCommand looks it up in this handle. The next build or the destructor frees it.
    TrackPopupMenu(m_hMenu, TPM_RIGHTBUTTON, window.left + point.x, window.top + point.y, 0, m_hWnd,
                   NULL);
}

// Any process can send a WM_COMMAND: only an item of the menu this glider built counts.
BOOL CGlider::IsMenuCommand(int nId) const
{
    // Init can change bValueMenu after a menu was built, and the ids of one kind would be misread
    // as the other.
    MenuKind wanted = m_format.bValueMenu ? MenuKind::Values : MenuKind::Sensitivity;
    if (m_hMenu == NULL || m_menuKind != wanted)
        return FALSE;
    UINT state = GetMenuState(m_hMenu, (UINT)nId, MF_BYCOMMAND);
    return state != (UINT)-1 && !(state & MF_SEPARATOR);
}

BOOL CGlider::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Value items carry their position as the id, negative ones included.
    int id = (short)LOWORD(wParam);
    // An accelerator has 1 in the high word and a control notification has a window handle in
    // lParam, so both zero means a menu item.
    if (HIWORD(wParam) == 0 && lParam == 0 && IsMenuCommand(id)) {
        if (m_format.bValueMenu)
            SetPos(id, TRUE);
        else if (id > 0)
            m_nSensitivity = id - 1;
    }
    return CWnd::OnCommand(wParam, lParam);
}
