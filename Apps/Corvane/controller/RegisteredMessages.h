#pragma once
// The registered window messages of the control program: the scope-program link and the
// telegraph to acquisition programs. Each id is registered by its first use and kept for the
// life of the process; the program's main source touches all of them before the application
// object is built.
#include <windows.h>

namespace CorvaneMessage {

// Scope-program link.
UINT ScopeClientHwnd();     // "Corvane417ScopeClientHwnd"
UINT ScopeCloseRequest();   // "Corvane417ScopeCloseRequest"
UINT ScopeClose();          // "Corvane417ScopeClose"

// Telegraph.
UINT TelegraphOpen();       // "CorvaneTelegraphOpenMsg"
UINT TelegraphClose();      // "CorvaneTelegraphCloseMsg"
UINT TelegraphRequest();    // "CorvaneTelegraphRequestMsg"
UINT TelegraphScan();       // "CorvaneTelegraphScanMsg"
UINT TelegraphReconnect();  // "CorvaneTelegraphReconnectMsg"

// Registers all eight.
void RegisterAll();

}  // namespace CorvaneMessage
