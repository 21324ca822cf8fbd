#pragma once
// The scope monitor's application object: runs the main dialog modally and ends with it, and
// takes the control program's thread messages in every message loop of the program.
#include "Framework.h"
#include "ScopeLink.h"

class CScopeApp : public CWinApp {
public:
    CScopeApp();
    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    CScopeLink m_link;
};
