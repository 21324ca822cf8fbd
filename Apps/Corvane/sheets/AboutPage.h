#pragma once
// The About page: the program's name, version and copyright from its version resource, and the
// amplifier's serial number, firmware versions and manufacture date.
#include <windows.h>

#include "sheets/OptionsPage.h"

class CAboutPage : public COptionsPage
{
public:
    CAboutPage(CCorvaneApp* pApp, COptionsSheet* pSheet);

protected:
    BOOL OnInitDialog() override;

private:
    void ShowProgramVersion();
    void ShowAmplifierFacts();
};
