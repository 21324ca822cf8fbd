// QM417Scope.exe: the scope monitor program. The framework's entry point runs the one
// application object's start-up.
#include "ScopeApp.h"

CScopeApp theApp;
