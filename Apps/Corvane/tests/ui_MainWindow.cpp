// The main window on the demo and the simulated amplifier: its template, its modal run, and
// the window's life with the controller.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "ControlsHost.h"
#include "ControllerTestSupport.h"
#include "CorvaneApp.h"
#include "CorvaneDlg.h"
#include "resource.h"

namespace {

class MainWindow : public ControllerTest
{
protected:
    CQM417Controller& AppController() { return GetCorvaneApp()->GetController(); }

    void OpenAmplifier(const SimAmplifierSetup& setup = SimAmplifierSetup())
    {
        ControllerTest::OpenAmplifier(setup, &AppController());
    }
    // The window, created modeless as the program's main window.
    void Open(const SimAmplifierSetup& setup = SimAmplifierSetup())
    {
        OpenAmplifier(setup);
        m_dlg.reset(new CCorvaneDlg(GetCorvaneApp()));
        ASSERT_TRUE(m_dlg->Create(IDD_CORVANE_DIALOG));
        PumpQuiet(*m_dlg);
    }
    void TearDown() override
    {
        m_dlg.reset();
        AppController().CloseDevice();
        ControllerTest::TearDown();
    }
    HWND Item(int id) const { return ::GetDlgItem(m_dlg->m_hWnd, id); }
    std::string ClassOf(int id) const
    {
        char name[64] = {};
        ::GetClassNameA(Item(id), name, sizeof name);
        return name;
    }

    std::unique_ptr<CCorvaneDlg> m_dlg;
};

TEST_P(MainWindow, TemplateHoldsEveryControlOfItsKind)
{
    Open();
    const struct
    {
        int first, last;
        const char* windowClass;
    } kinds[] = {
        {IDC_RESIZE_WINDOW, IDC_MONITOR_SCOPE, "Button"},
        {IDC_RO_1, IDC_RO_2, "NumberCtrl"},
        {IDC_METER_0, IDC_METER_1, "NumberCtrl"},
        {IDC_METER_2, IDC_METER_3, "NumberCtrl"},
        {IDC_MODE_1_IZERO, IDC_MODE_2_TEVC, "Button"},
        {IDC_EXTERNAL_MODE_1, IDC_EXTERNAL_MODE_2, "Button"},
        {IDC_METER_0_UNITS, IDC_METER_0_UNITS, "MeterUnitsCtrl"},
        {IDC_METER_3_LABEL, IDC_METER_3_LABEL, "MeterUnitsCtrl"},
        {IDC_LAYOUT_ANCHOR, IDC_LAYOUT_ANCHOR, "Static"},
    };
    for (const auto& kind : kinds)
        for (int id = kind.first; id <= kind.last; ++id)
            EXPECT_EQ(ClassOf(id), kind.windowClass) << id;
    // The layout lines are markers only.
    for (int id : {IDC_LINE_MODE_SHEET, IDC_LINE_OUTPUT_SHEET, IDC_LAYOUT_ANCHOR})
        EXPECT_FALSE(::IsWindowVisible(Item(id))) << id;
    EXPECT_EQ(m_dlg->GetStyle() & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              static_cast<DWORD>(WS_THICKFRAME | WS_MINIMIZEBOX));
}

// The program runs the window modally; closing it ends the run, and the window leaves the
// controller's clients with its object.
TEST_P(MainWindow, RunsModallyAndLeavesTheControllerWhenGone)
{
    OpenAmplifier();
    INT_PTR result = 0;
    {
        CCorvaneDlg dlg(GetCorvaneApp());
        static HWND s_seen;
        s_seen = NULL;
        GetCorvaneApp()->m_pMainWnd = &dlg;
        std::thread closer([&dlg] {
            for (int i = 0; i < 200 && !::IsWindowVisible(dlg.m_hWnd); ++i)
                Sleep(20);
            s_seen = dlg.m_hWnd;
            ::PostMessageA(dlg.m_hWnd, WM_CLOSE, 0, 0);
        });
        result = dlg.DoModal();
        closer.join();
        GetCorvaneApp()->m_pMainWnd = NULL;
        EXPECT_NE(s_seen, static_cast<HWND>(NULL));
        EXPECT_FALSE(::IsWindow(s_seen));
    }
    EXPECT_EQ(result, IDCANCEL);
    // A notification after the window is gone reaches no freed object.
    CRecordingClient client(AppController());
    AppController().Notify(HINT_MODE, 0, 1);
    EXPECT_EQ(client.m_updates.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Amplifiers, MainWindow,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

}  // namespace
