#pragma once
// The "Select Device" sheet: chooses the amplifier and the Dialbank port. Until its pages exist
// it shows nothing and ends with OK, keeping the amplifier and port already chosen.
#include <windows.h>

#include "Framework.h"

class CCorvaneApp;

class CSelectDeviceSheet : public CPropertySheet
{
public:
    CSelectDeviceSheet(CCorvaneApp* pApp, CWnd* pParent);

    INT_PTR DoModal() override;

private:
    CCorvaneApp* m_pApp;
};
