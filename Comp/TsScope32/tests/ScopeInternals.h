#pragma once
// For the unit tests, which link the library: the library started with the test program's own
// module, and a look at a display window's object.
#include <windows.h>

#include "display/ScopeDisplay.h"
#include "window/ScopeWindow.h"

// The object of a display window now (NULL for none).
inline CScopeDisplay* DisplayOf(HWND scope)
{
    CScopeWindow* holder = CScopeWindow::FromHandle(scope);
    return holder ? holder->Current() : NULL;
}
