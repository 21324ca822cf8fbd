/*
 * Hosts the program's controls in a modeless dialog, feeds it real mouse and keyboard input and
 * reads back what it painted. Input helpers send an event and then pump the thread's messages
 * until they stop, so a test sees the handled result when the call returns. The pixel helpers copy
 * the client area into a DIB and reduce it to counts, columns or an ink mask. DrawsOmega compares
 * such a mask with one of a glyph drawn off screen in the same font.
 */
#include "ControlsHost.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "controller/QM417Controller.h"
#include "controls/BufferedPaint.h"
#include "DibCanvas.h"

BEGIN_MESSAGE_MAP(CControlsHost, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

GliderFormat TestGliderFormat()
{
    // The empty initializer zeroes the fields that aren't set below.
    GliderFormat format = {};
    format.nPixelsPerStep = 5;
    format.dFineStep = 1;
    format.dMediumStep = 4;
    format.dCoarseStep = 10;
    format.nSigDigits = 4;
    format.uMaxDecimals = 3;
    format.nUnits = UNITS_VOLT;
    format.fixedPrefix = SI_MILLI;
    format.nMenuColumn = -1;
    return format;
}

CControlsHost::CControlsHost(CQM417Controller* pController)
    : CDialog(IDD_HOST), m_meter(pController, 0), m_meter2(pController, 1),
      m_clearPlus(pController, 1, 0, TSC_MODE_ICLAMP), m_clearMinus(pController, 2, 0, TSC_MODE_ICLAMP),
      m_volume(4095)
{
    // The control classes must be registered before the dialog template names them, or creating
    // the dialog fails.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

CControlsHost::~CControlsHost()
{
    // Destroys the window while the control members still exist. They are gone by the time the
    // base class destructor runs.
    if (m_hWnd != NULL)
        DestroyWindow();
}

bool CControlsHost::Open()
{
    if (!Create(IDD_HOST))
        return false;
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    // SendInput's keystrokes go to the foreground window, so Open reports success only once this
    // dialog is in front, waiting up to 3 seconds.
    return PumpUntil(*this, [this] { return ::GetForegroundWindow() == m_hWnd; }, 3000);
}

void CControlsHost::DoDataExchange(CDataExchange* dx)
{
    // Runs during Create, when the dialog initializes, and subclasses each dialog item with its
    // member. Until then the members have no window.
    DDX_Control(dx, IDC_GLIDER_A, m_gliderA);
    DDX_Control(dx, IDC_GLIDER_B, m_gliderB);
    DDX_Control(dx, IDC_GLIDER_C, m_gliderC);
    DDX_Control(dx, IDC_GLIDER_OHM, m_gliderOhm);
    DDX_Control(dx, IDC_PAIR_GLIDER, m_pairGlider);
    DDX_Control(dx, IDC_NUMBER, m_number);
    DDX_Control(dx, IDC_RF, m_rf);
    DDX_Control(dx, IDC_MOHMS, m_mohms);
    DDX_Control(dx, IDC_METER, m_meter);
    DDX_Control(dx, IDC_METER2, m_meter2);
    DDX_Control(dx, IDC_METER_LABEL, m_meterLabel);
    DDX_Control(dx, IDC_METER_UNITS, m_meterUnits);
    DDX_Control(dx, IDC_METER2_LABEL, m_meter2Label);
    DDX_Control(dx, IDC_METER2_UNITS, m_meter2Units);
    DDX_Control(dx, IDC_LABEL_AND_UNITS, m_labelAndUnits);
    DDX_Control(dx, IDC_PAIR_CHECK, m_pairCheck);
    DDX_Control(dx, IDC_CLEAR_PLUS, m_clearPlus);
    DDX_Control(dx, IDC_CLEAR_MINUS, m_clearMinus);
    DDX_Control(dx, IDC_VOLUME, m_volume);
}

void CControlsHost::OnTimer(UINT_PTR id)
{
    if (id != 77)
        return;
    // Stopped before the callback, so the timer fires once even if the callback pumps messages,
    // and the callback may start it again.
    KillTimer(77);
    if (m_onTimer)
        m_onTimer();
}

static void DispatchOne(CWnd& host, MSG& msg)
{
    // A message that the dialog's navigation has consumed, such as Tab, must not be dispatched a
    // second time. Without a host window the message is dispatched plainly.
    if (host.m_hWnd == NULL || !host.PreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool PumpUntil(CWnd& host, const std::function<bool()>& done, DWORD ms)
{
    DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms. The condition is tested once more at the deadline, so a change made by the
        // last message still counts.
        if (GetTickCount() - start > ms)
            return done();
        MSG msg;
        if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchOne(host, msg);
        else
            MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpQuiet(CWnd& host, DWORD quietMs)
{
    DWORD last = GetTickCount();
    while (GetTickCount() - last < quietMs) {
        MSG msg;
        if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            DispatchOne(host, msg);
            // The quiet period restarts after each message is handled, not when it arrives. A
            // repeating timer shorter than quietMs would therefore keep this loop running.
            last = GetTickCount();
        } else {
            MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
        }
    }
}

namespace {

void Send(INPUT& input)
{
    SendInput(1, &input, sizeof input);
}

}  // namespace

void SendPointer(POINT screen, DWORD buttonFlag)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the primary screen, and its last pixel maps
    // to 65535. On a screen 1920 wide, x = 960 becomes 960 * 65535 / 1919, rounded to 32785.
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | buttonFlag;
    Send(input);
}

void MoveMouseTo(CWnd& host, POINT screen)
{
    SendPointer(screen);
    PumpQuiet(host);
}

void MouseButton(CWnd& host, POINT screen, DWORD downOrUpFlag)
{
    SendPointer(screen, downOrUpFlag);
    PumpQuiet(host);
}

void KeyStroke(CWnd& host, WORD key, bool down, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    if (down)
        Send(input);
    // The release reuses the same input with the key-up flag added. A call with up false leaves
    // the key held until a later call releases it.
    if (up) {
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        Send(input);
    }
    PumpQuiet(host);
}

void Wheel(CWnd& host, int delta)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // The cast keeps the bits of a negative delta, which the receiver reads as signed again: -120
    // is one notch towards the user.
    input.mi.mouseData = (DWORD)delta;
    Send(input);
    PumpQuiet(host);
}

POINT CentreOf(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    return centre;
}

namespace {

// The canvas's pixels, row by row.
std::vector<COLORREF> PixelsOf(const CDibCanvas& canvas)
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            pixels.push_back(canvas.At(x, y));
    return pixels;
}

}  // namespace

std::vector<COLORREF> ClientPixels(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    CDibCanvas canvas(client.right, client.bottom);
    HDC dc = GetDC(window);
    // Copies what is already on the window, without asking it to paint. Pending paint messages
    // must be pumped first, and the window must be visible.
    BitBlt(canvas.DC(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    return PixelsOf(canvas);
}

int CountPixels(HWND window, COLORREF colour)
{
    int count = 0;
    for (COLORREF pixel : ClientPixels(window))
        count += pixel == colour;
    return count;
}

namespace {

// The columns holding a pixel other than the colour, in order.
std::vector<int> ColumnsOtherThan(HWND window, COLORREF colour)
{
    RECT client;
    GetClientRect(window, &client);
    std::vector<COLORREF> pixels = ClientPixels(window);
    std::vector<bool> used(client.right, false);
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != colour)
            used[i % client.right] = true;
    std::vector<int> columns;
    for (int x = 0; x < client.right; ++x)
        if (used[x])
            columns.push_back(x);
    return columns;
}

}  // namespace

int LeftmostOtherThan(HWND window, COLORREF colour)
{
    std::vector<int> columns = ColumnsOtherThan(window, colour);
    return columns.empty() ? -1 : columns.front();
}

int RightmostOtherThan(HWND window, COLORREF colour)
{
    std::vector<int> columns = ColumnsOtherThan(window, colour);
    return columns.empty() ? -1 : columns.back();
}

namespace {

// Which pixels of a picture differ from its background, row by row.
struct Ink
{
    int width = 0, height = 0;
    std::vector<bool> ink;
    bool At(int x, int y) const { return ink[y * width + x]; }
};

Ink InkOf(const std::vector<COLORREF>& pixels, int width, COLORREF background)
{
    Ink picture;
    picture.width = width;
    // The height follows from the pixel count; a width of zero gives a height of zero instead of a
    // division by zero.
    picture.height = width > 0 ? (int)pixels.size() / width : 0;
    for (COLORREF pixel : pixels)
        picture.ink.push_back(pixel != background);
    return picture;
}

// The part of the picture within the box around its ink.
Ink Cropped(const Ink& picture)
{
    // The box starts inside out, so the first ink pixel sets all four sides. If there is none,
    // right stays below left and an empty picture is returned.
    int left = picture.width, right = -1, top = picture.height, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y)) {
                left = x < left ? x : left;
                right = x > right ? x : right;
                top = y < top ? y : top;
                bottom = y;
            }
    Ink cropped;
    if (right < left)
        return cropped;
    cropped.width = right - left + 1;
    cropped.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            cropped.ink.push_back(picture.At(x, y));
    return cropped;
}

// Whether the glyph appears in the picture somewhere, with nothing else inside its box.
bool Shows(const Ink& picture, const Ink& glyph)
{
    // An empty glyph would match at any position, so it counts as not shown.
    if (glyph.ink.empty())
        return false;
    // Tries each position where the glyph fits whole: a glyph 4 wide in a picture 10 wide starts
    // at columns 0 to 6. Ink and gaps must both match exactly.
    for (int top = 0; top + glyph.height <= picture.height; ++top)
        for (int left = 0; left + glyph.width <= picture.width; ++left) {
            bool same = true;
            for (int y = 0; same && y < glyph.height; ++y)
                for (int x = 0; same && x < glyph.width; ++x)
                    same = picture.At(left + x, top + y) == glyph.At(x, y);
            if (same)
                return true;
        }
    return false;
}

// The glyph named "Omega" in the PostScript names (the 'post' table, version 2) of the font
// selected in the DC, 0xFFFF for none: the capital omega by its name, whatever character maps
// to it.
WORD OmegaGlyph(HDC dc)
{
    const DWORD post = 0x74736F70;  // "post", in the order of the file's bytes
    const size_t standardOmega = 159;  // the name's place in the Macintosh standard order
    std::vector<BYTE> table;
    // The first call only asks for the size. A font without the table leaves the vector empty, and
    // the version test below then fails.
    DWORD size = GetFontData(dc, post, 0, NULL, 0);
    if (size != GDI_ERROR) {
        table.resize(size);
        GetFontData(dc, post, 0, table.data(), size);
    }
    // Reads a big-endian 16-bit number, as font files store them, and gives 0 beyond the end of
    // the table.
    auto word = [&](size_t at) {
        return at + 2 <= table.size() ? (size_t)(table[at] << 8 | table[at + 1]) : 0;
    };
    if (word(0) != 2 || word(2) != 0)
        return 0xFFFF;
    // The glyph count follows a 32-byte header, then comes one 2-byte name index per glyph. With 3
    // glyphs the names start at 34 + 6 = 40.
    const size_t glyphs = word(32), namesAt = 34 + 2 * glyphs;
    std::vector<std::string> names;  // the font's own, Pascal strings after the indices
    // Each name is a length byte and its characters, so the step is 1 plus the length. The min
    // cuts off a name whose length runs past the table.
    for (size_t at = namesAt; at < table.size(); at += 1 + table[at])
        names.emplace_back((const char*)&table[at + 1],
                           std::min<size_t>(table[at], table.size() - at - 1));
    for (size_t glyph = 0; glyph < glyphs; ++glyph) {
        // Indices below 258 mean the standard names; higher ones count into the font's own list,
        // so 260 is names[2].
        size_t name = word(34 + 2 * glyph);
        if (name == standardOmega ||
            (name >= 258 && name - 258 < names.size() && names[name - 258] == "Omega"))
            return (WORD)glyph;
    }
    return 0xFFFF;
}

// The glyph (an index in the font) drawn alone in the colour on the background, cropped to its ink.
Ink GlyphInk(HFONT font, WORD glyph, COLORREF colour, COLORREF background)
{
    const int size = 200;
    CDibCanvas canvas(size, size, background);
    HGDIOBJ old = SelectObject(canvas.DC(), font);
    SetBkMode(canvas.DC(), TRANSPARENT);
    SetTextColor(canvas.DC(), colour);
    // Passing the glyph's index bypasses the character mapping. The origin a quarter of the way in
    // leaves room for ink left of it, which clipping would otherwise change.
    ExtTextOutW(canvas.DC(), size / 4, size / 4, ETO_GLYPH_INDEX, NULL, (LPCWSTR)&glyph, 1, NULL);
    // The font must leave the DC before its owner deletes it.
    SelectObject(canvas.DC(), old);
    return Cropped(InkOf(PixelsOf(canvas), size, background));
}

}  // namespace

::testing::AssertionResult DrawsOmega(HWND window, const LOGFONTA& unitFont, COLORREF colour)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    CFont font;
    if (!CreatePointFontFrom(font, unitFont))
        return ::testing::AssertionFailure() << "no font " << unitFont.lfFaceName;
    // This canvas is never drawn on; it supplies a DC in which the font's tables can be read.
    CDibCanvas fontTables(1, 1);
    HGDIOBJ old = SelectObject(fontTables.DC(), font);
    const WORD omega = OmegaGlyph(fontTables.DC());
    SelectObject(fontTables.DC(), old);
    if (omega == 0xFFFF)
        return ::testing::AssertionFailure()
               << "the font " << unitFont.lfFaceName << " names no glyph Omega";
    RECT client;
    GetClientRect(window, &client);
    const Ink shown = InkOf(ClientPixels(window), client.right, face);
    if (Shows(shown, GlyphInk(font, omega, colour, face)))
        return ::testing::AssertionSuccess();
    // Glyph 0 is tried only after the omega was not found, to tell a missing character from a
    // wrong one in the message.
    if (Shows(shown, GlyphInk(font, 0, colour, face)))  // what a font draws for what it lacks
        return ::testing::AssertionFailure() << "the font's missing-glyph box is drawn";
    return ::testing::AssertionFailure() << "the font's glyph Omega (" << omega << ") is not drawn";
}
