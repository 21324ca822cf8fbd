#pragma once
// The test host: a client that declares variables on two pages and fills both tables, and a
// window that records what the panel sends it.
#include "DialbankInterface.h"
#include "PanelTestSupport.h"

// Page 0: knob variables 201, 202, 203; button variables 112, 113, and 201 once more.
// Page 1: knob variables 204, 205; button variables 114, 118.
class TestDialbank : public CDialbankInterface {
public:
    void DeclareVariables() override;
};

// Every declared record from the list head on, as "id:kind:page:name".
std::vector<std::string> ListedVariables();

class DialbankTest : public PanelTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The host opens COM3 and checks that it worked.
    void OpenHost();

    TestDialbank host;
    HWND window = NULL;
};
