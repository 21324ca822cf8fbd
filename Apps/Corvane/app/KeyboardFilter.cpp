#include "app/KeyboardFilter.h"

#include "resource.h"

BOOL IsKeyMessage(UINT message)
{
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

namespace {

BOOL BelongsToEnabledMainWindow(HWND hWnd, HWND hMainWindow)
{
    return ::IsWindowEnabled(hMainWindow) &&
           (hWnd == hMainWindow || ::IsChild(hMainWindow, hWnd));
}

BOOL Translate(HWND hTarget, HACCEL hTable, const MSG& msg)
{
    return hTarget != NULL && hTable != NULL &&
           ::TranslateAcceleratorA(hTarget, hTable, const_cast<MSG*>(&msg));
}

HACCEL ModePageTable(int nMode, const ProgramAccelerators& tables)
{
    if (nMode >= 0 && nMode <= 3)
        return tables.hCurrentClamp;
    if (nMode == 4 || nMode == 5)
        return tables.hVoltageClamp;
    return NULL;
}

// J and K on a current-clamp page: never typed; with Ctrl held the key goes to "Clear +" or
// "Clear -" as the space bar, so that the button stays down while the key is. The release goes
// to the button whatever Ctrl is by then, or the clearing current would stay on.
void PressClearButton(const MSG& msg, HWND hPage)
{
    BOOL bDown = msg.message == WM_KEYDOWN;
    BOOL bUp = msg.message == WM_KEYUP;
    if (!bDown && !bUp)
        return;
    if (bDown && (::GetKeyState(VK_CONTROL) & 0x8000) == 0)
        return;
    HWND hButton = ::GetDlgItem(hPage, msg.wParam == 'J' ? IDC_CLEAR_PLUS_BUTTON
                                                         : IDC_CLEAR_MINUS_BUTTON);
    if (bUp) {
        if (hButton != NULL)
            ::SendMessageA(hButton, WM_KEYUP, VK_SPACE, msg.lParam);
        return;
    }
    if (hButton == NULL || !::IsWindowVisible(hButton) || !::IsWindowEnabled(hButton)) {
        ::MessageBeep(MB_OK);
        return;
    }
    ::SendMessageA(hButton, WM_KEYDOWN, VK_SPACE, msg.lParam);
}

}  // namespace

void ProgramAccelerators::Load(HINSTANCE hResources)
{
    hMain = ::LoadAcceleratorsA(hResources, MAKEINTRESOURCEA(IDR_MAIN_ACCELERATORS));
    hVoltageClamp = ::LoadAcceleratorsA(hResources, MAKEINTRESOURCEA(IDR_VOLTAGE_CLAMP_ACCELERATORS));
    hCurrentClamp = ::LoadAcceleratorsA(hResources, MAKEINTRESOURCEA(IDR_CURRENT_CLAMP_ACCELERATORS));
    hScaledOutput = ::LoadAcceleratorsA(hResources, MAKEINTRESOURCEA(IDR_SCALED_OUTPUT_ACCELERATORS));
}

BOOL FilterProgramKeys(const MSG& msg, const KeyboardFilterState& state,
                       const ProgramAccelerators& tables)
{
    if (state.hMainWindow == NULL || state.bOptionsSheetOpen || !IsKeyMessage(msg.message) ||
        !BelongsToEnabledMainWindow(msg.hwnd, state.hMainWindow))
        return FALSE;

    if (Translate(state.hMainWindow, tables.hMain, msg))
        return TRUE;

    HACCEL hPageTable = ModePageTable(state.nActiveMode, tables);
    if (hPageTable != NULL && state.hModePage != NULL) {
        if (Translate(state.hModePage, hPageTable, msg))
            return TRUE;
        // In voltage clamp 1027 is a glider and there is no 1031: J and K are plain keys there.
        if (hPageTable == tables.hCurrentClamp && (msg.wParam == 'J' || msg.wParam == 'K')) {
            PressClearButton(msg, state.hModePage);
            return TRUE;
        }
    }

    return Translate(state.hScaledOutputPage, tables.hScaledOutput, msg);
}
