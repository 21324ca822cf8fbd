// The real GetVersionExA answers, with Wine told to be a given Windows version for one copy of
// the probe program each (the version is chosen by file name, and the flags are cached).
#include "SysfactsProbe.h"

#include <gtest/gtest.h>

namespace {

struct VersionRow {
    const char* version;   // NULL: Wine's default
    DWORD flags;
    const char* name;
    int code;
    const char* text;
};

const VersionRow kRows[] = {
    {"win95", 0x40, "Windows 95", 1, "4.0.950"},
    {"win98", 0x240, "Windows 98 SE", 6, "4.10.2222"},
    {"winme", 0xA40, "Windows ME", 7, "4.90.3000"},
    {"nt40", 0x80, "Windows NT 4", 102, "4.0.1381"},
    {"win2k", 0x480, "Windows 2000", 103, "5.0.2195"},
    {"winxp", 0xC80, "Windows XP", 104, "5.1.2600"},
    {"win2003", 0x1C80, "Windows 2003 Server", 105, "5.2.3790"},
    {"vista", 0x480, "unknown Windows version", 0, "6.0.6002"},
    {NULL, 0xC80, "unknown Windows version", 0, "6.1.7601"},
    {"win10", 0x1C80, "unknown Windows version", 0, "6.2.9200"},
};

// Each test is TRUE exactly when all of its flags are set.
const struct {
    const char* key;
    DWORD flags;
} kTests[] = {
    {"win32s", 0x20},  {"nt", 0x80},    {"2000", 0x480},  {"xp", 0xC80},  {"reserved", 0x2C80},
    {"2003", 0x1C80},  {"9x", 0x40},    {"98me", 0x240},  {"me", 0xA40},
};

TEST(OSVersionRows, FollowWinesPerProgramVersion)
{
    for (const VersionRow& row : kRows) {
        const char* version = row.version ? row.version : "default";
        SCOPED_TRACE(version);
        std::string exe = std::string("sysfacts_os_") + version + ".exe";
        std::vector<ProbeSetting> settings;
        if (row.version)
            settings.push_back({"", "Version", row.version});
        ProbeFacts facts;
        ASSERT_EQ("", RunProbe("", exe.c_str(), settings, "os", &facts));

        char flags[16];
        snprintf(flags, sizeof flags, "0x%lX", (unsigned long)row.flags);
        EXPECT_EQ(flags, facts["flags"]);
        for (const auto& t : kTests)
            EXPECT_EQ((row.flags & t.flags) == t.flags ? "1" : "0", facts[t.key]) << t.key;
        EXPECT_EQ("1", facts["nameok"]);
        EXPECT_EQ(row.name, facts["name"]);
        EXPECT_EQ(std::to_string(row.code), facts["code"]);
        EXPECT_EQ(row.text, facts["text"]);
    }
}

}  // namespace
