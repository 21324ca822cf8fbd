// Corvane.exe: the amplifier control program. The registered messages come first, then the one
// application object; the framework's entry point runs its start-up.
#include "app/CorvaneApp.h"
#include "controller/RegisteredMessages.h"

namespace {

struct RegisterMessagesFirst
{
    RegisterMessagesFirst() { CorvaneMessage::RegisterAll(); }
} g_registerMessagesFirst;

}  // namespace

CCorvaneApp theApp;
