#include "ModeSheetHost.h"

#include <commctrl.h>

#include <cstdlib>

#include "ModalLoop.h"
#include "host_ids.h"

CSheetHost::CSheetHost() : CDialog(IDD_SHEET_HOST)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_ANIMATE_CLASS};
    InitCommonControlsEx(&controls);
    CGlider::RegisterWindowClass();
}

CSheetHost::~CSheetHost()
{
    DestroySheet();
    if (m_hWnd != NULL)
        DestroyWindow();
}

bool CSheetHost::Open()
{
    if (!Create(IDD_SHEET_HOST))
        return false;
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    return true;
}

BOOL CSheetHost::CreateSheet()
{
    DestroySheet();
    m_sheet.reset(new CModeSheet(GetCorvaneApp(), this));
    if (!m_sheet->Create(this, WS_CHILD | WS_VISIBLE, 0))
        return FALSE;
    RECT client;
    GetClientRect(&client);
    RECT sheet;
    m_sheet->GetWindowRect(&sheet);
    m_sheet->MoveWindow(0, 0, client.right, sheet.bottom - sheet.top, TRUE);
    return TRUE;
}

void CSheetHost::DestroySheet()
{
    if (m_sheet && m_sheet->IsCreated())
        m_sheet->DestroyWindow();
    m_sheet.reset();
}

void ModeSheetTest::SetUp()
{
    ControllerTest::SetUp();
    App().SetActiveChannel(-1);
    App().SetActiveMode(-1);
    App().SetOscKillerWarning(TRUE);
}

void ModeSheetTest::TearDown()
{
    AfxGetApp()->m_pMainWnd = NULL;
    m_host.reset();
    Controller().CloseDevice();
    ControllerTest::TearDown();
}

void ModeSheetTest::Open(const SimAmplifierSetup& setup)
{
    OpenAmplifier(setup, &Controller());
    m_host.reset(new CSheetHost);
    ASSERT_TRUE(m_host->Open());
    AfxGetApp()->m_pMainWnd = m_host.get();
    PumpUntil([this] { return ::GetForegroundWindow() == m_host->m_hWnd; }, 3000);
}

HWND ModeSheetTest::Item(int slot, int id)
{
    CModePage* page = Page(slot);
    return page && page->m_hWnd ? ::GetDlgItem(page->m_hWnd, id) : NULL;
}

CModePage* ModeSheetTest::ShowPage(int channel, int mode)
{
    EXPECT_TRUE(Sheet().SelectMode(channel, mode)) << channel << ", " << mode;
    Pump(50);
    return dynamic_cast<CModePage*>(Sheet().GetActivePage());
}

bool ModeSheetTest::PumpUntil(const std::function<bool()>& done, DWORD ms)
{
    DWORD start = GetTickCount();
    UINT_PTR tick = ::SetTimer(NULL, 0, 10, NULL);   // wakes the loop to look at the clock
    fw::RunModalLoop([&] { return done() || GetTickCount() - start > ms; }, NULL);
    ::KillTimer(NULL, tick);
    return done();
}

void ModeSheetTest::Pump(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}

void ModeSheetTest::Key(WORD key, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
    // What reads the key (GetKeyState) sees it only once this thread has taken its message.
    EXPECT_TRUE(PumpUntil([&] { return (::GetKeyState(key) < 0) == down; }, 20000))
        << "key " << key << (down ? " down" : " up") << " never arrived";
}

namespace {

// An absolute move to the point, with the button event of the flag there (0: none).
void PointerEvent(POINT screen, DWORD buttonFlag)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | buttonFlag;
    SendInput(1, &input, sizeof input);
}

}  // namespace

void ModeSheetTest::Button(POINT screen, DWORD flag)
{
    // The event carries its point: a late echo of an earlier move (see MoveMouseTo) would take a
    // bare press to the window at the previous point.
    PointerEvent(screen, flag);
}

void ModeSheetTest::MoveMouseTo(POINT screen)
{
    PointerEvent(screen, 0);
    // The move is echoed as this thread takes its events (the new point, the previous one, the
    // new one again): the pointer is there once it is seen there ten looks running, each after
    // the loop has taken a message (and with it the events waiting).
    int still = 0;
    EXPECT_TRUE(PumpUntil([&] {
        POINT now;
        const bool there = ::GetCursorPos(&now) && std::abs(now.x - screen.x) <= 1 &&
                           std::abs(now.y - screen.y) <= 1;
        still = there ? still + 1 : 0;
        return still >= 10;
    }, 20000)) << "the pointer never came to rest at " << screen.x << "," << screen.y;
}

bool ModeSheetTest::PointerOn(HWND window, POINT screen)
{
    MoveMouseTo(screen);
    return PumpUntil([&] { return ::WindowFromPoint(screen) == window; }, 20000);
}

void ModeSheetTest::HoverOver(HWND control)
{
    MoveMouseTo({0, 0});
    Pump(300);
    RECT rect;
    GetWindowRect(control, &rect);
    POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    MoveMouseTo(centre);
    MoveMouseTo({centre.x + 1, centre.y});
}

std::vector<std::string> ModeSheetTest::WritesOf(const std::function<void()>& action)
{
    ClearSimLog();
    action();
    Pump(30);
    return SimWrites();
}

SimAmplifierSetup WithHeadstages(bool first, bool second)
{
    SimAmplifierSetup setup;
    if (!first)
        setup.types[0] = "20";
    if (!second)
        setup.types[1] = "20";
    static const char* const kPresent[2][2] = {{"0C", "0E"}, {"0D", "0F"}};
    setup.present = kPresent[first][second];
    return setup;
}
