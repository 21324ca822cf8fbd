#pragma once
// The application object: the holder of the program-wide values and of the one controller.
// The program's main source defines the one object; each test host defines its own.
#include <windows.h>

#include "DepServer.h"
#include "Framework.h"
#include "QM417Controller.h"

// Its client part is never attached: it only keeps the default, empty update.
class CCorvaneApp : public CWinApp, public CDepClient
{
public:
    CCorvaneApp() = default;

    // The profile name under which the program keeps every setting.
    static const char* GetAppKey() { return "Corvane 417A Commander"; }

    CQM417Controller& GetController() { return m_controller; }

    int GetActiveChannel() const { return m_nActiveChannel; }
    void SetActiveChannel(int nChannel) { m_nActiveChannel = nChannel; }
    int GetActiveMode() const { return m_nActiveMode; }
    void SetActiveMode(int nMode) { m_nActiveMode = nMode; }
    BOOL GetAdvancedSignals() const { return m_bAdvancedSignals; }
    // Also tells the views, which offer more or fewer scaled-output signals.
    void SetAdvancedSignals(BOOL bAdvanced);

private:
    CQM417Controller m_controller;
    int m_nActiveChannel = -1;
    int m_nActiveMode = -1;
    BOOL m_bAdvancedSignals = FALSE;
};

// The one application object; NULL outside its lifetime.
inline CCorvaneApp* GetCorvaneApp()
{
    return dynamic_cast<CCorvaneApp*>(AfxGetApp());
}
