// Exports of the scaling of several axes at once.
#include "display/ScopeDisplay.h"
#include "TsScope32.h"
#include "window/ScopeWindow.h"

// The host's answer to the scale notification is the result.
BOOL WINAPI SCOPE_FullScaleAllAxis(HWND scope)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return (BOOL)e.Display()->FullScaleAllAxis(); });
}
