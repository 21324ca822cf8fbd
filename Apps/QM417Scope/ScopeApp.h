#pragma once
// The scope monitor's application object: runs the main dialog modally and ends with it.
#include "Framework.h"

class CScopeApp : public CWinApp {
public:
    CScopeApp();
    BOOL InitInstance() override;
};
