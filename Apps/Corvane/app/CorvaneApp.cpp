/*
 * Stores the advanced-signals choice before notifying, so listeners can read the new value.
 */
#include "app/CorvaneApp.h"

void CCorvaneApp::SetAdvancedSignals(BOOL bAdvanced)
{
    m_bAdvancedSignals = bAdvanced;
    m_controller.NotifyAdvancedSignals();
}
