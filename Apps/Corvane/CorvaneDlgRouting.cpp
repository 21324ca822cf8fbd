// Messages from outside the window's own controls: the telegraph requests of acquisition
// programs go to the controller, then every message takes the framework's way.
#include "CorvaneDlg.h"

#include "CorvaneApp.h"
#include "QM417Controller.h"
#include "RegisteredMessages.h"

namespace {

// The four client messages of the telegraph and the controller's handler of each. Client
// windows and ids come from other processes: the handlers check them.
struct TelegraphRoute
{
    UINT (*message)();
    BOOL (*handle)(CQM417Controller& controller, WPARAM wParam, LPARAM lParam);
};

const TelegraphRoute kTelegraphRoutes[] = {
    {CorvaneMessage::TelegraphOpen,
     [](CQM417Controller& c, WPARAM w, LPARAM l) { return c.TelegraphOpen((HWND)w, (DWORD)l); }},
    {CorvaneMessage::TelegraphClose,
     [](CQM417Controller& c, WPARAM w, LPARAM l) { return c.TelegraphClose((HWND)w, (DWORD)l); }},
    {CorvaneMessage::TelegraphRequest,
     [](CQM417Controller& c, WPARAM w, LPARAM l) { return c.TelegraphRequest((HWND)w, (DWORD)l); }},
    {CorvaneMessage::TelegraphScan,
     [](CQM417Controller& c, WPARAM w, LPARAM) { return c.TelegraphScan((HWND)w); }},
};

}  // namespace

LRESULT CCorvaneDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The results go to no one; the message then takes the default way (answer 0).
    for (const TelegraphRoute& route : kTelegraphRoutes) {
        if (message == route.message()) {
            route.handle(*m_pController, wParam, lParam);
            break;
        }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
