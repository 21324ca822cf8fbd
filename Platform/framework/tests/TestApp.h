#pragma once
// The test program's application object: tests plug in their own message pre-translation and
// message filter.
#include "Framework.h"

#include <functional>

class CFrameworkTestApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL ProcessMessageFilter(int code, MSG* msg) override;

    // Seen before the framework's own handling; TRUE swallows the message.
    std::function<BOOL(MSG*)> onPreTranslate;
    std::function<BOOL(int, MSG*)> onFilter;

private:
    int m_result = 1;
};

extern CFrameworkTestApp theApp;
