// The test host's application object, as the program's main source defines its own.
#include "app/CorvaneApp.h"

CCorvaneApp theApp;
