/*
 * Turns fixed message names into window message ids, each registered on its first call and then
 * returned from a static. Windows gives the same id to every program that registers the same name,
 * which is how separate processes agree on them.
 */
#include "controller/RegisteredMessages.h"

#include <initializer_list>

namespace CorvaneMessage {

// A function-local static: registered on first use, whatever the order of static
// initialisation across the program's sources.
#define CORVANE_REGISTERED_MESSAGE(function, name)      \
    UINT function()                                     \
    {                                                   \
        static const UINT id = RegisterWindowMessageA(name); \
        return id;                                      \
    }

// The text must match the other program's letter for letter, apart from case; a changed name
// yields a different id and the two sides no longer hear each other.
CORVANE_REGISTERED_MESSAGE(ScopeClientHwnd, "Corvane417ScopeClientHwnd")
CORVANE_REGISTERED_MESSAGE(ScopeCloseRequest, "Corvane417ScopeCloseRequest")
CORVANE_REGISTERED_MESSAGE(ScopeClose, "Corvane417ScopeClose")
CORVANE_REGISTERED_MESSAGE(TelegraphOpen, "CorvaneTelegraphOpenMsg")
CORVANE_REGISTERED_MESSAGE(TelegraphClose, "CorvaneTelegraphCloseMsg")
CORVANE_REGISTERED_MESSAGE(TelegraphRequest, "CorvaneTelegraphRequestMsg")
CORVANE_REGISTERED_MESSAGE(TelegraphScan, "CorvaneTelegraphScanMsg")
CORVANE_REGISTERED_MESSAGE(TelegraphReconnect, "CorvaneTelegraphReconnectMsg")

#undef CORVANE_REGISTERED_MESSAGE

void RegisterAll()
{
    // The returned ids are dropped; the calls only fill the statics.
    for (UINT (*id)() : {ScopeClientHwnd, ScopeCloseRequest, ScopeClose, TelegraphOpen,
                         TelegraphClose, TelegraphRequest, TelegraphScan, TelegraphReconnect})
        id();
}

}  // namespace CorvaneMessage
