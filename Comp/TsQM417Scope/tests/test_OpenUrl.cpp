// Opening a URL through Wine's shell: the handler of a registered protocol receives it, and when
// the shell cannot open it the open command of ".htm" does. A stand-in browser beside this
// program logs what it receives.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "KitTestSupport.h"
#include "ShellEvents.h"
#include "RunUnique.h"

namespace {

std::string ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1);
}

// The default value of a key under HKEY_CLASSES_ROOT; "" when it has none.
std::string ClassDefault(const std::string& key)
{
    char value[600] = {};
    LONG size = sizeof(value);
    return RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) == ERROR_SUCCESS ? value : "";
}

bool SetClassValue(const std::string& key, const char* name, const std::string& value)
{
    HKEY handle = NULL;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &handle, NULL) !=
        ERROR_SUCCESS)
        return false;
    LONG result = RegSetValueExA(handle, name, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
    RegCloseKey(handle);
    return result == ERROR_SUCCESS;
}

class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string pid = RunUniqueTag();
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        log = std::string(temp) + "qm417url" + pid + ".log";
        DeleteFileA(log.c_str());
        SetEnvironmentVariableA("QM417_URL_LOG", log.c_str());
        handler = "\"" + ProgramFolder() + "qm417_url_handler.exe\"";
        scheme = "tsurl" + pid;
        pageType = "tsurlpage" + pid;
    }
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, scheme.c_str());
        RegDeleteTreeA(HKEY_CLASSES_ROOT, pageType.c_str());
        DeleteFileA(log.c_str());
    }
    // The first line the stand-in browser logged, once it is whole; "" when none came.
    std::string HandlerLine()
    {
        std::string text;
        for (double end = NowMs() + 30000; NowMs() < end; Sleep(20)) {
            std::ifstream file(log);
            std::stringstream content;
            content << file.rdbuf();
            text = content.str();
            if (text.find('\n') != std::string::npos)
                return text.substr(0, text.find('\n'));
        }
        return "";
    }

    std::string log, handler, scheme, pageType;
};

}  // namespace

TEST_F(OpenUrlTest, AProtocolsHandlerReceivesTheUrlFromTheShell)
{
    ASSERT_TRUE(SetClassValue(scheme, NULL, "URL:test protocol"));
    ASSERT_TRUE(SetClassValue(scheme, "URL Protocol", ""));
    ASSERT_TRUE(SetClassValue(scheme + "\\shell\\open\\command", NULL, handler + " \"%1\""));
    const std::string url = scheme + "://host/page?a=1&b=2";
    EXPECT_TRUE(OpenUrl(url.c_str()));
    EXPECT_EQ(url, HandlerLine());
}

TEST_F(OpenUrlTest, WhatTheShellCannotOpenGoesToTheOpenCommandOfPages)
{
    // The page type is this test's for its duration; the one before comes back.
    struct Restore {
        std::string type = ClassDefault(".htm");
        ~Restore() { SetClassValue(".htm", NULL, type); }
    } restore;
    ASSERT_TRUE(SetClassValue(pageType + "\\shell\\open\\command", NULL, handler + " -new \"%1\" -nohome"));
    ASSERT_TRUE(SetClassValue(".htm", NULL, pageType));
    EXPECT_TRUE(OpenUrl(NULL));   // a browser exists
    const std::string url = "tsnone" + RunUniqueTag() + "://host/page";
    EXPECT_TRUE(OpenUrl(url.c_str()));
    EXPECT_EQ("-new|" + url, HandlerLine());
}
