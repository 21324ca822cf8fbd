// Tool tips under the pointer in the running program: a button's tip names its command and key,
// a quick-select button names its file or says it is unassigned, and a mode the other channel
// excludes says when it can be chosen. The mode buttons stand on the headstage groups' frames:
// the tip is still the button's. (External Mode's tips: with the configuration files.)
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "LiveProgram.h"
#include "resource.h"

namespace {

using ToolTipsInProgram = LiveProgramTest;

TEST_F(ToolTipsInProgram, HoveringShowsTheCommandItsKeyOrWhyItIsUnavailable)
{
    StartProgram({{"QSB Path 2", "C:\\cfg\\slow.ccf"}, {"QSB Type 2", "ConfigFile"}});
    const struct
    {
        std::initializer_list<WORD> keys;  // typed first (a mode), none when empty
        int id;
        const char* tip;
    } cases[] = {
        {{}, IDC_RESIZE_WINDOW, "Resize Window  (F2)"},
        {{}, IDC_QUICK_SELECT_1, "Quick Select 1 : Unassigned"},
        {{}, IDC_QUICK_SELECT_2, "slow.ccf  (Ctrl+2)"},
        {{}, IDC_MODE_1_DCC, "Discontinuous Current Clamp  (Ctrl+D)"},
        {{VK_CONTROL, 'S'}, IDC_MODE_2_HVIC,
         "HVIC is available for selection when Mode is I=0 or I-Clamp on headstage 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.keys.size() != 0) {
            Type(c.keys);
            WaitForTicks(2);
        }
        EXPECT_EQ(c.tip, HoverTip(c.id));
    }
}

}  // namespace
