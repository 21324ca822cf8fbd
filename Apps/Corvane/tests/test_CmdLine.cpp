// The program's command line, argument by argument as the framework hands them over.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/QMCmdLineInfo.h"
#include "MessageBoxWatcher.h"

namespace {

// Feeds argument lists to the command line parser one argument at a time, while a watcher collects
// the message boxes shown on the way. The tests then check the parsed fields together with the
// boxes. Each case starts from a new object, so no value carries over from the case before.
struct Parsed
{
    CQMCmdLineInfo info;
    std::vector<SeenBox> boxes;
};

// Splits the arguments as the framework does: a leading '/' or '-' marks a switch.
void Parse(Parsed& parsed, const std::vector<std::string>& arguments)
{
    // Created before the loop so that it covers every ParseParam call.
    CMessageBoxWatcher watcher(IDOK);
    for (size_t i = 0; i < arguments.size(); ++i) {
        const char* argument = arguments[i].c_str();
        BOOL flag = argument[0] == '/' || argument[0] == '-';
        // The switch character is cut off and passed on as the flag: "/TRig 2" arrives as "TRig 2"
        // with TRUE, and a lone "/" as an empty switch. Only the final argument is marked as last.
        parsed.info.ParseParam(flag ? argument + 1 : argument, flag, i + 1 == arguments.size());
    }
    parsed.boxes = watcher.Seen();
}

TEST(CommandLine, SwitchesSetTheirValuesInEitherFormAndCase)
{
    // An unknown switch, a plain file name and an empty switch must leave the fields empty and
    // show no box. Fifteen characters are the longest serial number tested as valid; the next test
    // has sixteen refused.
    const struct {
        std::vector<std::string> arguments;
        bool demo;
        const char* serial;
        const char* config;
        const char* title;
    } cases[] = {
        {{"/D"}, true, "", "", ""},
        {{"-d"}, true, "", "", ""},
        {{"/SA1"}, false, "A1", "", ""},
        {{"-sA1"}, false, "A1", "", ""},
        {{"/Crig.ccf", "/TRig 2"}, false, "", "rig.ccf", "Rig 2"},
        {{"/X", "file.txt", "/"}, false, "", "", ""},
        {{"/S" + std::string(15, '9')}, false, "999999999999999", "", ""},
    };
    for (const auto& c : cases) {
        Parsed parsed;
        Parse(parsed, c.arguments);
        SCOPED_TRACE(c.arguments[0]);
        EXPECT_EQ(c.demo, parsed.info.m_bDemo != FALSE);
        EXPECT_STREQ(c.serial, parsed.info.m_strSerialNumber);
        EXPECT_STREQ(c.config, parsed.info.m_strConfigFile);
        EXPECT_STREQ(c.title, parsed.info.m_strTitle);
        EXPECT_TRUE(parsed.boxes.empty());
    }
}

TEST(CommandLine, MissingOrUnusableValuesAreReportedAndParsingGoesOn)
{
    const struct {
        std::string argument;
        const char* text;
    } cases[] = {
        {"/S", "Error in command line argument /S. \n\r\n\rSerial number was not specified.\n"},
        {"/C", "Error in command line argument /C. \n\r\n\rConfiguration file name was not "
               "specified.\n"},
        {"/T", "Error in command line argument /T. \n\r\n\rDialog title was not specified.\n"},
        {"/S" + std::string(16, '9'),
         "Error in command line argument /S. \n\r\n\rSerial number is not valid.\n"},
        {"/SA1\\DIALOGFRAME",
         "Error in command line argument /S. \n\r\n\rSerial number is not valid.\n"},
        {"/SA\x01", "Error in command line argument /S. \n\r\n\rSerial number is not valid.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        Parsed parsed;
        // The trailing "/D" shows that parsing goes on after the error.
        Parse(parsed, {c.argument, "/D"});
        // Stops the test here if no box came, as boxes[0] is read next.
        ASSERT_EQ(1u, parsed.boxes.size());
        // The box shows the text with its line breaks as given.
        std::string shown = parsed.boxes[0].text;
        EXPECT_EQ(c.text, shown);
        // System icons are shared, so equal handles mean the same icon.
        EXPECT_EQ(LoadIcon(NULL, IDI_ERROR), parsed.boxes[0].icon);
        EXPECT_TRUE(parsed.info.m_bDemo) << "the next argument is still read";
        // A refused serial number is dropped whole, not cut to a valid length.
        EXPECT_STREQ("", parsed.info.m_strSerialNumber);
        EXPECT_STREQ("", parsed.info.m_strConfigFile);
        EXPECT_STREQ("", parsed.info.m_strTitle);
    }
}

}  // namespace
