// Exports of the scaling of several axes at once.
#include "ScopeDisplay.h"
#include "ScopeWindow.h"
#include "TsScope32.h"

// The host's answer to the scale notification is the result.
BOOL WINAPI SCOPE_FullScaleAllAxis(HWND scope)
{
    return ScopeCall(scope, FALSE, [&](CScopeEntry& e) { return (BOOL)e.Display()->FullScaleAllAxis(); });
}
