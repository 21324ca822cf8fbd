/*
 * Supplies the client that the panel and dialog tests share. SetUp first puts a sentinel record at
 * the head of the library's variable list, then gives the host its window and lets it declare ten
 * variables and fill both tables. ListedVariables walks the list behind the sentinel, so tests see
 * just what hosts declared. The port stays closed until OpenHost.
 */
#include "DialbankHost.h"

#include <string.h>

#include "TsHWControlPanel_UI.h"

void TestDialbank::DeclareVariables()
{
    AddKnobVariable(201, 0, "Holding");
    AddKnobVariable(202, 0, "Amplitude");
    AddKnobVariable(203, 0, "Frequency");
    AddButtonVariable(112, 0, "Hold");
    AddButtonVariable(113, 0, "Tune");
    // Id 201 is also a knob variable on this page, so lookups have to tell the two kinds apart.
    AddButtonVariable(201, 0, "Holding on");
    AddKnobVariable(204, 1, "Seal test");
    AddKnobVariable(205, 1, "Test frequency");
    AddButtonVariable(114, 1, "Seal");
    AddButtonVariable(118, 1, "DC restore");
    for (DialbankAssignments* table : {GetCurrentTable(), GetDefaultTable()}) {
        table->pageCount = 2;
        strcpy(table->pages[0].name, "I-Clamp");
        strcpy(table->pages[1].name, "V-Clamp");
    }
    // Indexed by page, then 0 for knobs and 1 for buttons. 999 is declared nowhere, and -1 marks
    // an empty place.
    const int current[2][2][8] = {{{201, 203, 999, -1, -1, -1, -1, -1}, {113, 201, -1, -1, -1, -1, -1, -1}},
                                  {{205, -1, -1, -1, -1, -1, -1, -1}, {118, -1, -1, -1, -1, -1, -1, -1}}};
    // Differs from the current table on both pages, and leaves a gap between buttons 112 and 113
    // on page 0.
    const int defaults[2][2][8] = {{{202, 201, 203, -1, -1, -1, -1, -1}, {112, -1, 113, -1, -1, -1, -1, -1}},
                                   {{204, 205, -1, -1, -1, -1, -1, -1}, {114, 118, -1, -1, -1, -1, -1, -1}}};
    for (int page = 0; page < 2; ++page) {
        memcpy(GetCurrentTable()->pages[page].knob, current[page][0], sizeof current[page][0]);
        memcpy(GetCurrentTable()->pages[page].button, current[page][1], sizeof current[page][1]);
        memcpy(GetDefaultTable()->pages[page].knob, defaults[page][0], sizeof defaults[page][0]);
        memcpy(GetDefaultTable()->pages[page].button, defaults[page][1], sizeof defaults[page][1]);
    }
    m_declared = TRUE;
}

namespace {
const int kSentinelId = -77;
}

// The library offers no look at its list: a record that this program adds before any other is the
// head, and never goes away.
static DialbankVariable* ListHead()
{
    // A static local is set once, so later calls return the same record without adding another.
    static DialbankVariable* const head = TSHWCP_UI_AddVariable(kSentinelId, 0, 9, "sentinel");   // a page no test shows
    return head;
}

std::vector<std::string> ListedVariables()
{
    std::vector<std::string> listed;
    // Starting at next leaves the sentinel out. A knob record reads "202:0:0:Amplitude", a button
    // record "201:1:0:Holding on".
    for (const DialbankVariable* v = ListHead()->next; v != NULL; v = v->next)
        listed.push_back(std::to_string(v->id) + ":" + std::to_string(v->kind) + ":" +
                         std::to_string(v->page) + ":" + v->name);
    return listed;
}

void DialbankTest::SetUp()
{
    PanelTest::SetUp();
    // This first call must come before DeclareVariables, or the sentinel would not be the head.
    ASSERT_TRUE(ListHead() != NULL);
    ASSERT_TRUE(ListedVariables().empty()) << "a host of an earlier test left variables";
    window = windows.Create();
    windows.SetNoticeCheck([this](WPARAM wParam) { return host.IsOwnDisconnect(wParam) != FALSE; });
    host.SetClientWindow(window);
    host.DeclareVariables();
}

void DialbankTest::TearDown()
{
    // The host lets go of the panel while its client window still exists.
    host.Close(NULL);
    DestroyWindow(window);
    PanelTest::TearDown();
}

void DialbankTest::OpenHost()
{
    // An unlikely start value, so that the check for 0 shows that Open wrote the result.
    int error = 12345;
    ASSERT_TRUE(host.Open(&error, "COM 3")) << error;
    EXPECT_EQ(0, error);
}
