// The test host's application object, as the program's main source defines its own.
#include "CorvaneApp.h"

CCorvaneApp theApp;
