// The scope monitor's command line, argument by argument as the framework hands them over.
#include "ScopeCmdLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A serial of -1 and an empty title are what a row expects when no switch sets them.
struct Case {
    const char* name;
    // Borrowed pointers: a string built at run time must outlive the tests.
    std::vector<const char*> args;   // as typed, with '/' or '-' where the user put one
    int serial;
    std::string title;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CmdLine : public ::testing::TestWithParam<Case> {};

// One info takes all of a row's arguments in order, so "/s5678" after "/s1234" leaves 5678. With
// no arguments, the constructor's values are checked.
TEST_P(CmdLine, SwitchesSetSerialAndTitle)
{
    CScopeCmdLineInfo info;
    const auto& args = GetParam().args;
    for (size_t i = 0; i < args.size(); ++i) {
        const char* a = args[i];
        // "-S5678" is passed as "S5678" with the flag set, "s1234" unchanged with it clear.
        BOOL flag = a[0] == '/' || a[0] == '-';
        info.ParseParam(flag ? a + 1 : a, flag, i + 1 == args.size());
    }
    EXPECT_EQ(info.m_serial, GetParam().serial);
    EXPECT_EQ(std::string(info.m_title), GetParam().title);
}

// At namespace scope because its row keeps only the c_str() pointer.
const std::string kLongTitleArg = "/t" + std::string(1000, 'x');

// The names end up in test names: unique, with letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cases, CmdLine,
    ::testing::Values(
        Case{"none", {}, -1, ""},
        Case{"lower_s", {"/s5678"}, 5678, ""},
        Case{"upper_s_dash", {"-S5678"}, 5678, ""},
        Case{"s_alone_ignored", {"/s"}, -1, ""},
        Case{"s_with_letters_ignored", {"/sabc"}, -1, ""},
        Case{"s_with_trailing_letters_ignored", {"/s12ab"}, -1, ""},
        Case{"s_beyond_int_ignored", {"/s99999999999"}, -1, ""},
        Case{"s_zero", {"/s0"}, 0, ""},
        Case{"later_s_wins", {"/s1234", "/s5678"}, 5678, ""},
        Case{"title", {"/tTitle"}, -1, "Title"},
        Case{"title_with_blanks", {"/tElectrode Voltage Monitor"}, -1, "Electrode Voltage Monitor"},
        Case{"title_quotes_dropped", {"/T\"Electrode Voltage Monitor\""}, -1, "Electrode Voltage Monitor"},
        Case{"title_cut_to_259", {kLongTitleArg.c_str()}, -1, std::string(259, 'x')},
        Case{"plain_argument_ignored", {"foo", "s1234"}, -1, ""},
        Case{"program_path_and_title", {"C:\\x\\QM417Scope.exe", "/tScope"}, -1, "Scope"},
        Case{"other_switch_ignored", {"/x1", "/s42"}, 42, ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
