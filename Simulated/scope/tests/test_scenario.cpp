// A program started with a scenario file sees its devices, and the log lands in the file the
// scenario names.
#include <fstream>
#include <sstream>

#include "KitTestSupport.h"

TEST(Scenario, AProgramSeesTheScenariosDevicesAndItsLogFile)
{
    KitRegistration registration;
    ASSERT_TRUE(registration.WaitAttaches(2));
    std::vector<std::string> serials;
    for (const KitEvents::Attach& attach : registration.events.attaches) {
        BYTE info[64];
        if (VendorIn(attach.handle, 0x20, info, 64) == WD_STATUS_SUCCESS)
            serials.push_back(std::to_string(*(DWORD*)(info + 4)));
        else
            serials.push_back("no RAMware");
    }
    std::sort(serials.begin(), serials.end());
    EXPECT_EQ((std::vector<std::string>{"417101", "no RAMware"}), serials);

    char path[MAX_PATH] = {};
    ASSERT_NE(0u, GetEnvironmentVariableA("TSSIM_SCOPE_LOG", path, sizeof(path)));
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("417101 ctl IN req=0x20")) << text.str();
    EXPECT_NE(std::string::npos, text.str().find("417102 ctl IN req=0x20 value=0x0000 index=0x0000 length=64 -> stall"));
    EXPECT_EQ(std::string::npos, text.str().find("scenario-error"));
}
