#pragma once
// Tests make every snapshot of the display fail while the switch is on, as when GDI has no room
// for one.
#include <windows.h>

void ScopeFailSnapshots(BOOL fail);
