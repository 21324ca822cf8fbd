#pragma once
// The parsed command line: CWinApp::ParseCommandLine calls ParseParam once per argument.
#include <windows.h>

class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;
    // param: the argument, without its leading '/' or '-' when isFlag; isLast: the last one.
    virtual void ParseParam(const char* param, BOOL isFlag, BOOL isLast);
};
