/*
 * Stores the application pointer and answers DoModal with IDOK, bypassing the base class.
 */
#include "SelectDeviceSheet.h"

CSelectDeviceSheet::CSelectDeviceSheet(CCorvaneApp* pApp, CWnd* pParent)
    : CPropertySheet("Select Device", pParent), m_pApp(pApp)
{
}

INT_PTR CSelectDeviceSheet::DoModal()
{
    return IDOK;
}
