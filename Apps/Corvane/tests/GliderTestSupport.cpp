/*
 * Adds a glider dialog and a registry root per test to the controller fixture. The root is set
 * before the base SetUp runs, and the dialog is closed before the controller that its gliders
 * point to.
 */
#include "GliderTestSupport.h"

#include "Profile.h"
#include "RunUnique.h"

void GliderTest::SetUp()
{
    // Counts the tests of this process, so their roots end in _1, _2 and so on.
    static int s_count;
    m_root = "CorvaneGliderTest" + RunUniqueTag() + "_" + std::to_string(++s_count);
    TSU_SetRegistryRoot(m_root.c_str());
    ControllerTest::SetUp();
}

void GliderTest::TearDown()
{
    CloseHost();
    ControllerTest::TearDown();
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_root).c_str());
    TSU_SetDefaultRegistryRoot();
}

CParameterGliderHost& GliderTest::OpenHost(const std::vector<GliderItem>& items)
{
    // The new host is built before the old one is destroyed.
    m_host.reset(new CParameterGliderHost(&m_controller, items));
    EXPECT_TRUE(m_host->Open());
    return *m_host;
}

CQMGlider& GliderTest::SetUpGlider(GliderKind kind)
{
    CQMGlider& glider = m_host->Glider(kind);
    EXPECT_TRUE(glider.SetupRange()) << GliderName(kind);
    return glider;
}

std::string GliderTest::Text(CQMGlider& glider, int pos)
{
    CString text;
    glider.FormatValue(pos, text, TRUE);
    return (const char*)text;
}
