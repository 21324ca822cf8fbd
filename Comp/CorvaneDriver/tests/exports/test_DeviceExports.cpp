// Finding, opening and closing the amplifier and storing its settings, through the DLL as a
// program calls them, on the demo amplifier.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "TscApi.h"
#include "RunUnique.h"

namespace {

// Gives each test a demo handle that is created but not yet opened, and a settings path of its own
// run that holds no file at the start.
class DemoExports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = TSC_CreateHandle(TRUE, &error);
        ASSERT_NE(h, nullptr);
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        path = std::string(folder) + "exports_" + RunUniqueTag() + ".ccf";
        // A file left at this path would let the load that must fail for want of a file succeed.
        DeleteFileA(path.c_str());
    }
    void TearDown() override
    {
        TSC_DestroyHandle(h);
        DeleteFileA(path.c_str());
    }

    int error = 0;
    TSC_HANDLE h = NULL;
    std::string path;
};

TEST_F(DemoExports, FindOpenAndClose)
{
    char serial[16] = "";
    EXPECT_TRUE(TSC_FindFirstDevice(h, serial, sizeof(serial), &error));
    EXPECT_STREQ(serial, "Demo");
    // The demo bus holds a single device, so the second search step fails with a code from the
    // device range.
    EXPECT_FALSE(TSC_FindNextDevice(h, serial, sizeof(serial), &error));
    EXPECT_GE(error, TSC_ERROR_DEVICE_BASE);
    // The search also works for a caller that wants no serial number.
    EXPECT_TRUE(TSC_FindFirstDevice(h, NULL, 0, &error));

    error = 0;
    EXPECT_FALSE(TSC_CloseDevice(h, &error));
    EXPECT_EQ(error, TSC_ERROR_DEVICE_ALREADY_CLOSED);
    // 77 is an arbitrary mark that a successful open must not overwrite.
    error = 77;
    EXPECT_TRUE(TSC_OpenDevice(h, serial, TRUE, &error));
    EXPECT_EQ(error, 77) << "success leaves the error field alone";
    EXPECT_TRUE(TSC_CloseDevice(h, &error));
    EXPECT_FALSE(TSC_OpenDevice(h, NULL, FALSE, &error));
    EXPECT_EQ(error, TSC_ERROR_INVALID_PARAMETER);
}

TEST_F(DemoExports, SettingsRoundTripAndRefusals)
{
    // Nothing is open yet, so the save is refused before the file matters.
    EXPECT_FALSE(TSC_SaveProperties(h, path.c_str(), NULL, TRUE, &error));
    EXPECT_EQ(error, TSC_ERROR_DEVICE_NOT_OPEN);

    ASSERT_TRUE(TSC_OpenDevice(h, "Demo", TRUE, &error));
    ASSERT_TRUE(TSC_LoadProperties(h, TSC_CONFIG_DEFAULT, "App", FALSE, &error)) << error;
    // The file does not exist at this point; the same call succeeds below once the save has made
    // it.
    EXPECT_FALSE(TSC_LoadProperties(h, path.c_str(), NULL, TRUE, &error));
    EXPECT_EQ(error, TSC_ERROR_INVALID_CONFIG_FILE);
    EXPECT_TRUE(TSC_SaveProperties(h, path.c_str(), NULL, TRUE, &error)) << error;
    EXPECT_TRUE(TSC_LoadProperties(h, path.c_str(), NULL, TRUE, &error)) << error;

    char text[32];
    // The default is an empty text, so a missing section or key fails the check that follows.
    GetPrivateProfileStringA("SYSTEM", "TSC_PROP_AUDIO_ENBL", "", text, sizeof(text), path.c_str());
    EXPECT_STRNE(text, "");
}

TEST(DeviceExports, NoHandle)
{
    const struct
    {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, which lets calls with
        // different arguments share one loop.
        BOOL (*call)(int*);
    } cases[] = {
        {"FindFirst", [](int* e) { char s[8]; return TSC_FindFirstDevice(NULL, s, 8, e); }},
        {"FindNext", [](int* e) { char s[8]; return TSC_FindNextDevice(NULL, s, 8, e); }},
        {"Open", [](int* e) { return TSC_OpenDevice(NULL, "Demo", TRUE, e); }},
        {"Close", [](int* e) { return TSC_CloseDevice(NULL, e); }},
        {"Load", [](int* e) { return TSC_LoadProperties(NULL, "x.ccf", NULL, TRUE, e); }},
        {"Save", [](int* e) { return TSC_SaveProperties(NULL, "x.ccf", NULL, TRUE, e); }},
    };
    for (const auto& c : cases) {
        int e = 0;
        EXPECT_FALSE(c.call(&e)) << c.name;
        EXPECT_EQ(e, TSC_ERROR_INVALID_HANDLE) << c.name;
        // The error pointer is optional: without it the call must still return FALSE.
        EXPECT_FALSE(c.call(NULL)) << c.name;
    }
}

}  // namespace
