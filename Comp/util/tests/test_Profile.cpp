/*
 * Writes values through the TSU_ profile functions, then checks both the raw stored text and the
 * value read back. A mode switch held by the module selects the registry or an INI file, and with
 * it whether the profile argument is a key name or a file path. That mode, the base key, the root
 * and an environment variable are shared state, which the fixture puts back after a test. The
 * later cases compare the INI read cache and the registry key batch with plain calls: results must
 * be the same, and no key may stay open.
 */
#include "Profile.h"

#include "ModuleProbe.h"
#include "RegistryKey.h"
#include "RegistryOpenCounter.h"
#include "TraceTestSupport.h"

#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <string>

namespace {

// Modules pass the registry root to one another through this environment variable, and a value set
// directly redirects later calls too.
const char kRootVariable[] = "TSU_REGISTRY_ROOT";
const char kSection[] = "Settings";

// Each test works on a profile of its own (tests of other programs may run at the same time)
// and leaves the module's root, base key and mode as it found them.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A variable inherited from the caller or left by another test would redirect the registry
        // root, so it is removed first.
        SetEnvironmentVariableA(kRootVariable, NULL);
        m_profile = UniqueTestName("util_profile");
        m_ini = TempPath(m_profile + ".ini");
    }
    void TearDown() override
    {
        // The mode goes back first, because in INI mode the registry root and base key are not
        // available.
        TSU_SetUseIniFiles(FALSE);
        TSU_SetRegistryBaseKey(HKEY_CURRENT_USER);
        // Setting the default also puts it in the environment; then the variable goes.
        TSU_SetDefaultRegistryRoot();
        SetEnvironmentVariableA(kRootVariable, NULL);
        // This clears the profile below the default root; a test that uses another root deletes
        // that tree itself.
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\Tessel\\" + m_profile).c_str());
        DeleteFileA(m_ini.c_str());
    }

    // The profile argument for the store in use.
    const char* Profile(bool ini) const { return ini ? m_ini.c_str() : m_profile.c_str(); }

    // The raw REG_SZ text of a value, read past the library; "<missing>" or "<type n>".
    std::string RegistryText(const char* key, const char* root = "Tessel") const
    {
        // The section is a key below the profile, which is itself a key below the root. A test
        // that moves the root has to name it here, since the helper does not ask the library.
        std::string path = std::string("Software\\") + root + "\\" + m_profile + "\\" + kSection;
        HKEY handle;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &handle) != 0)
            return "<missing>";
        char data[256] = "";
        // One byte is held back and the buffer starts zeroed, so the text is terminated even if
        // the stored data has no zero.
        DWORD type = 0, size = sizeof data - 1;
        LONG result = RegQueryValueExA(handle, key, NULL, &type, (BYTE*)data, &size);
        RegCloseKey(handle);
        if (result != 0)
            return "<missing>";
        if (type != REG_SZ)
            return "<type " + std::to_string(type) + ">";
        // size now holds the stored byte count: the text 42 must take 3 bytes.
        EXPECT_EQ(strlen(data) + 1, size) << key << ": stored with its zero";
        return data;
    }

    // The INI line of a key, read from the file's bytes.
    std::string IniText(const char* key) const
    {
        std::string bytes = ReadFileBytes(m_ini);
        // The leading newline keeps a key from matching the tail of a longer one, such as Int in
        // UInt. A key on the first line would not be found, but a section header stands there.
        // Sections are not told apart: the first match in the file wins.
        std::string start = std::string("\n") + key + "=";
        size_t at = bytes.find(start);
        if (at == std::string::npos)
            return "<missing>";
        at += start.size();
        // Without a CRLF after the value the marker text is returned, so a wrong line end shows up
        // in the comparison.
        size_t end = bytes.find("\r\n", at);
        return end == std::string::npos ? "<no CRLF>" : bytes.substr(at, end - at);
    }

    std::string StoredText(bool ini, const char* key) const
    {
        return ini ? IniText(key) : RegistryText(key);
    }

    std::string m_profile;
    std::string m_ini;
};

LOGFONTA SampleFont()
{
    // Zeroing matters because fonts are compared byte by byte, including the fields not set here.
    LOGFONTA font = {};
    font.lfHeight = -12;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = 238;
    font.lfQuality = 5;
    font.lfPitchAndFamily = 34;
    // With its zero the name fills the 32 characters of lfFaceName, so this is the longest that
    // fits.
    strcpy(font.lfFaceName, "Lucida Sans Typewriter Regular1");   // 31 characters
    return font;
}

// A case writes through one function, states the text expected in either store and reads the value
// back, in some cases with a second reader type. The lambdas capture locals of the test by
// reference, so a case must not outlive it.
struct TypedCase {
    const char* key;
    std::function<BOOL(const char* profile)> write;
    const char* text;
    std::function<bool(const char* profile)> readsBack;
};

TEST_F(ProfileTest, TypedValuesRoundTripInBothStores)
{
    const char* s = kSection;
    const LOGFONTA font = SampleFont();
    const TypedCase cases[] = {
        {"Text", [&](const char* p) { return TSU_WriteProfileString(s, "Text", "a b, c", p); },
         "a b, c",
         [&](const char* p) {
             char text[16];
             return TSU_GetProfileString(s, "Text", "x", text, sizeof text, p) &&
                    strcmp(text, "a b, c") == 0;
         }},
        {"Hex", [&](const char* p) { return TSU_WriteProfileHex(s, "Hex", 26, p); }, "0x1A",
         [&](const char* p) {
             unsigned long ul = 0;
             unsigned u = 0;
             // 26 is 1 * 16 + 10, stored as 0x1A; both unsigned readers must accept the prefix.
             return TSU_GetProfileULong(s, "Hex", 0, &ul, p) && ul == 26 &&
                    TSU_GetProfileUInt(s, "Hex", 0, &u, p) && u == 26;
         }},
        {"Double", [&](const char* p) { return TSU_WriteProfileDouble(s, "Double", 3.14159265, p); },
         "3.14159",
         [&](const char* p) {
             double d = 0;
             // Writing keeps six significant digits, so 3.14159265 comes back as 3.14159. The
             // comparison can be exact because the stored text and the literal are the same
             // decimal.
             return TSU_GetProfileDouble(s, "Double", 0, &d, p) && d == 3.14159;
         }},
        {"Float", [&](const char* p) { return TSU_WriteProfileFloat(s, "Float", -2.5f, p); }, "-2.5",
         [&](const char* p) {
             float f = 0;
             return TSU_GetProfileFloat(s, "Float", 0, &f, p) && f == -2.5f;
         }},
        {"Int", [&](const char* p) { return TSU_WriteProfileInt(s, "Int", -42, p); }, "-42",
         [&](const char* p) {
             int i = 0;
             return TSU_GetProfileInt(s, "Int", 0, &i, p) && i == -42;
         }},
        {"Number", [&](const char* p) { return TSU_WriteProfileNumber(s, "Number", 7, p); }, "7",
         [&](const char* p) {
             long l = 0;
             return TSU_GetProfileLong(s, "Number", 0, &l, p) && l == 7;
         }},
        {"Long", [&](const char* p) { return TSU_WriteProfileLong(s, "Long", -100000, p); },
         "-100000",
         [&](const char* p) {
             long l = 0;
             return TSU_GetProfileLong(s, "Long", 0, &l, p) && l == -100000;
         }},
        // A short is sign-extended, an unsigned short zero-extended; readers keep 16 bits.
        {"Short", [&](const char* p) { return TSU_WriteProfileShort(s, "Short", -2, p); }, "-2",
         [&](const char* p) {
             short sh = 0;
             unsigned short us = 0;
             // The text -2 read as an unsigned short keeps its low 16 bits: 65536 - 2 = 65534.
             return TSU_GetProfileShort(s, "Short", 0, &sh, p) && sh == -2 &&
                    TSU_GetProfileUShort(s, "Short", 0, &us, p) && us == 65534;
         }},
        {"UShort", [&](const char* p) { return TSU_WriteProfileUShort(s, "UShort", 65535, p); },
         "65535",
         [&](const char* p) {
             short sh = 0;
             // 65535 has all 16 bits set, which a signed short reads as -1.
             return TSU_GetProfileShort(s, "UShort", 0, &sh, p) && sh == -1;
         }},
        {"Bool", [&](const char* p) { return TSU_WriteProfileBool(s, "Bool", 5, p); }, "TRUE",
         [&](const char* p) {
             BOOL b = FALSE;
             // The 5 is not kept: it is written as TRUE and comes back as 1.
             return TSU_GetProfileBool(s, "Bool", FALSE, &b, p) && b == 1;
         }},
        {"ByteBool", [&](const char* p) { return TSU_WriteProfileByteBool(s, "ByteBool", false, p); },
         "FALSE",
         [&](const char* p) {
             // Both the start value and the default are true, so the stored FALSE has to be read
             // for this to pass.
             bool b = true;
             return TSU_GetProfileByteBool(s, "ByteBool", true, &b, p) && !b;
         }},
        {"Point",
         [&](const char* p) {
             POINT pt = {3, -4};
             return TSU_WriteProfilePoint(s, "Point", &pt, p);
         },
         "3, -4",
         [&](const char* p) {
             POINT pt = {};
             // The default record may be NULL; with a complete value in the store it is not
             // needed.
             return TSU_GetProfilePoint(s, "Point", NULL, &pt, p) && pt.x == 3 && pt.y == -4;
         }},
        {"Rect",
         [&](const char* p) {
             RECT r = {1, 2, 3, 4};
             return TSU_WriteProfileRect(s, "Rect", &r, p);
         },
         "1, 2, 3, 4",
         [&](const char* p) {
             RECT r = {};
             return TSU_GetProfileRect(s, "Rect", NULL, &r, p) && r.left == 1 && r.top == 2 &&
                    r.right == 3 && r.bottom == 4;
         }},
        {"Font", [&](const char* p) { return TSU_WriteProfileFont(s, "Font", &font, p); },
         "-12, 0, 0, 0, 700, 1, 0, 0, 238, 0, 0, 5, 34, Lucida Sans Typewriter Regular1",
         [&](const char* p) {
             LOGFONTA read;
             // The fill makes a field that the reader leaves alone differ in the memcmp.
             memset(&read, 0x55, sizeof read);
             return TSU_GetProfileFont(s, "Font", NULL, &read, p) &&
                    memcmp(&read, &font, sizeof font) == 0;
         }},
    };
    for (bool ini : {false, true}) {
        // The mode is switched before Profile() is used, so that the argument and the store belong
        // together.
        TSU_SetUseIniFiles(ini);
        for (const TypedCase& c : cases) {
            // EXPECT rather than ASSERT lets the remaining cases run and keeps the switch back to
            // registry mode below from being skipped.
            EXPECT_TRUE(c.write(Profile(ini))) << c.key << (ini ? " (INI)" : "");
            EXPECT_EQ(c.text, StoredText(ini, c.key)) << c.key << (ini ? " (INI)" : "");
            EXPECT_TRUE(c.readsBack(Profile(ini))) << c.key << (ini ? " (INI)" : "");
        }
        TSU_SetUseIniFiles(FALSE);
    }
}

TEST_F(ProfileTest, MissingAndEmptyEntries)
{
    for (bool ini : {false, true}) {
        TSU_SetUseIniFiles(ini);
        const char* p = Profile(ini);
        int value = 0;
        // The result tells whether the entry exists; the value is filled in either way, here with
        // the default 17.
        EXPECT_FALSE(TSU_GetProfileInt(kSection, "Missing", 17, &value, p));
        EXPECT_EQ(17, value);

        char text[8];
        EXPECT_FALSE(TSU_GetProfileString(kSection, "Missing", "dflt", text, sizeof text, p));
        EXPECT_STREQ("dflt", text);
        // Without a default a missing text reads as empty, and the old buffer content does not
        // stay.
        EXPECT_FALSE(TSU_GetProfileString(kSection, "Missing", NULL, text, sizeof text, p));
        EXPECT_STREQ("", text);
        strcpy(text, "mine");   // a default that is the buffer keeps its text
        EXPECT_FALSE(TSU_GetProfileString(kSection, "Missing", text, text, sizeof text, p));
        EXPECT_STREQ("mine", text);

        ASSERT_TRUE(TSU_WriteProfileString(kSection, "Empty", "", p));
        // An empty entry counts as present, so the default is not used.
        EXPECT_TRUE(TSU_GetProfileString(kSection, "Empty", "dflt", text, sizeof text, p))
            << (ini ? "INI" : "registry");
        EXPECT_STREQ("", text);
        value = 17;
        // Empty text parses as 0. Neither the default 5 nor the earlier 17 may show.
        EXPECT_TRUE(TSU_GetProfileInt(kSection, "Empty", 5, &value, p));
        EXPECT_EQ(0, value);

        // A text longer than the buffer is cut.
        ASSERT_TRUE(TSU_WriteProfileString(kSection, "Long", "0123456789", p));
        // The size counts the zero, so 5 leaves room for four characters. A cut text still counts
        // as read.
        EXPECT_TRUE(TSU_GetProfileString(kSection, "Long", NULL, text, 5, p));
        EXPECT_STREQ("0123", text);
        TSU_SetUseIniFiles(FALSE);
    }
}

TEST_F(ProfileTest, TextsParseAsTheirType)
{
    const char* p = Profile(false);
    // Booleans and numbers parse by different rules. TRUE must be in capitals, and a text that
    // starts with a nonzero decimal number is true as well; 0x10 stops at the x and is false.
    // Numbers take the C prefixes, so 010 is octal 8 and 0x10 is 16, while a word gives 0.
    const struct {
        const char* text;
        BOOL boolean;
        unsigned long ul;
    } cases[] = {
        {"TRUE", 1, 0}, {"FALSE", 0, 0}, {"7", 1, 7},   {"true", 0, 0},
        {"0", 0, 0},    {"010", 1, 8},   {"0x10", 0, 16},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(TSU_WriteProfileString(kSection, "Value", c.text, p));
        // -1 and 99 are also the defaults and appear in no expected result, so a value that was
        // not parsed would be seen.
        BOOL boolean = -1;
        unsigned long ul = 99;
        EXPECT_TRUE(TSU_GetProfileBool(kSection, "Value", -1, &boolean, p));
        EXPECT_TRUE(TSU_GetProfileULong(kSection, "Value", 99, &ul, p));
        EXPECT_EQ(c.boolean, boolean) << c.text;
        EXPECT_EQ(c.ul, ul) << c.text;
    }
    // Typed texts are cut to 31 characters before they are parsed.
    ASSERT_TRUE(TSU_WriteProfileString(kSection, "Value", "0000000000000000000000000000000012", p));
    int value = -1;
    EXPECT_TRUE(TSU_GetProfileInt(kSection, "Value", -1, &value, p));
    // The closing 12 lies behind the cut, so just zeros are left to parse.
    EXPECT_EQ(0, value);
}

TEST_F(ProfileTest, RecordTexts)
{
    const char* p = Profile(false);
    const RECT fallback = {9, 9, 9, 9};
    // Commas and blanks both separate numbers. A short text fails in two ways: with a default the
    // whole record is replaced by it, without one the fields already read stay. So 1,2,3 gives {9,
    // 9, 9, 9} in the first case and {1, 2, 3, -1} in the second.
    const struct {
        const char* text;
        BOOL read;
        RECT withDefault;
        RECT withoutDefault;   // starts as {-1, -1, -1, -1}
    } cases[] = {
        {"1, 2, 3, 4", TRUE, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"1 2 3 4", TRUE, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"1,2,3", FALSE, {9, 9, 9, 9}, {1, 2, 3, -1}},
        {"1", FALSE, {9, 9, 9, 9}, {1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(TSU_WriteProfileString(kSection, "Rect", c.text, p));
        RECT rect = {-1, -1, -1, -1};
        EXPECT_EQ(c.read, TSU_GetProfileRect(kSection, "Rect", &fallback, &rect, p)) << c.text;
        EXPECT_TRUE(EqualRect(&c.withDefault, &rect)) << c.text;
        // Reset between the two reads, so that fields from the first cannot pass for results of
        // the second.
        rect = {-1, -1, -1, -1};
        EXPECT_EQ(c.read, TSU_GetProfileRect(kSection, "Rect", NULL, &rect, p)) << c.text;
        EXPECT_TRUE(EqualRect(&c.withoutDefault, &rect)) << c.text;
    }

    // A font text must go on after the thirteenth number; the face name is trimmed.
    LOGFONTA font;
    ASSERT_TRUE(TSU_WriteProfileString(kSection, "Font", "1,2,3,4,5,6,7,8,9,10,11,12,13", p));
    EXPECT_FALSE(TSU_GetProfileFont(kSection, "Font", NULL, &font, p));
    // The read fails, yet the thirteen numbers are already stored and the face name is set to
    // empty.
    EXPECT_EQ(1, font.lfHeight);
    EXPECT_EQ(13, font.lfPitchAndFamily);
    EXPECT_STREQ("", font.lfFaceName);
    ASSERT_TRUE(TSU_WriteProfileString(kSection, "Font", "1,2,3,4,5,6,7,8,9,10,11,12,13, Arial \t", p));
    // The text now goes on after the number 13. The blank before Arial and the blank and tab after
    // it are dropped.
    EXPECT_TRUE(TSU_GetProfileFont(kSection, "Font", NULL, &font, p));
    EXPECT_STREQ("Arial", font.lfFaceName);

    // The start values differ from the default, so the 0 below has to come from origin.
    POINT point = {5, 5};
    const POINT origin = {0, 0};
    EXPECT_FALSE(TSU_GetProfilePoint(kSection, "Missing", &origin, &point, p));
    EXPECT_EQ(0, point.x);
}

// One record passed as both default and result: a bad or missing value leaves the default.
TEST_F(ProfileTest, RecordThatIsItsOwnDefaultSurvivesAFailedRead)
{
    const char* p = Profile(false);
    ASSERT_TRUE(TSU_WriteProfileString(kSection, "Rect", "1,2,3", p));
    ASSERT_TRUE(TSU_WriteProfileString(kSection, "Point", "1", p));
    ASSERT_TRUE(TSU_WriteProfileString(kSection, "Font", "1,2,3,4,5,6,7,8,9,10,11,12,13", p));
    ASSERT_TRUE(TSU_WriteProfileString(kSection, "Good", "5, 6, 7, 8", p));
    const struct {
        const char* key;
        BOOL read;
        RECT expected;
    } rects[] = {
        {"Rect", FALSE, {10, 20, 30, 40}},
        {"Missing", FALSE, {10, 20, 30, 40}},
        {"Good", TRUE, {5, 6, 7, 8}},
    };
    // A reader that parsed straight into the result would spoil the default before using it: 1,2,3
    // would leave {1, 2, 3, 40}. The record must come back as {10, 20, 30, 40}, while a complete
    // text replaces it as usual.
    for (const auto& c : rects) {
        RECT rect = {10, 20, 30, 40};
        EXPECT_EQ(c.read, TSU_GetProfileRect(kSection, c.key, &rect, &rect, p)) << c.key;
        EXPECT_TRUE(EqualRect(&c.expected, &rect)) << c.key;
    }
    // Point holds a single number, so x could be parsed and y could not; neither may change.
    for (const char* key : {"Point", "Missing"}) {
        POINT point = {7, 8};
        EXPECT_FALSE(TSU_GetProfilePoint(kSection, key, &point, &point, p)) << key;
        EXPECT_EQ(7, point.x) << key;
        EXPECT_EQ(8, point.y) << key;
    }
    for (const char* key : {"Font", "Missing"}) {
        LOGFONTA font = SampleFont();
        EXPECT_FALSE(TSU_GetProfileFont(kSection, key, &font, &font, p)) << key;
        const LOGFONTA sample = SampleFont();
        // The whole font is compared, including the face name, which a failed read without a
        // default empties.
        EXPECT_EQ(0, memcmp(&sample, &font, sizeof font)) << key;
    }
}

TEST_F(ProfileTest, ArraysChoicesAndDeletion)
{
    const char* p = Profile(false);
    const int gains[] = {1, 20, 300};
    ASSERT_TRUE(TSU_WriteProfileIntArray(kSection, "Gain", gains, 3, p));
    // An array is stored as separate values, with the index added to the name from 0 on.
    EXPECT_EQ("1", RegistryText("Gain0"));
    EXPECT_EQ("300", RegistryText("Gain2"));
    int read[4] = {};
    // One missing element makes the result FALSE, but the others are still read and the gap gets
    // the default.
    EXPECT_FALSE(TSU_GetProfileIntArray(kSection, "Gain", -1, read, 4, p));   // Gain3 is missing
    EXPECT_EQ(1, read[0]);
    EXPECT_EQ(300, read[2]);
    EXPECT_EQ(-1, read[3]);
    unsigned uread[3] = {};
    // The stored texts carry no integer type, so an array written as int can be read as unsigned.
    EXPECT_TRUE(TSU_GetProfileUIntArray(kSection, "Gain", 0, uread, 3, p));
    EXPECT_EQ(20u, uread[1]);

    const BOOL flags[] = {TRUE, FALSE};
    const bool bytes[] = {false, true};
    // These floats and the doubles below survive the short decimal text without loss, which the
    // memcmp checks rely on.
    const float floats[] = {0.5f, -1.25f};
    const double doubles[] = {1e-5, 2.5};
    ASSERT_TRUE(TSU_WriteProfileBoolArray(kSection, "Flag", flags, 2, p));
    ASSERT_TRUE(TSU_WriteProfileByteBoolArray(kSection, "Byte", bytes, 2, p));
    ASSERT_TRUE(TSU_WriteProfileFloatArray(kSection, "Float", floats, 2, p));
    ASSERT_TRUE(TSU_WriteProfileDoubleArray(kSection, "Double", doubles, 2, p));
    BOOL flagsRead[2] = {};
    bool bytesRead[2] = {};
    float floatsRead[2] = {};
    double doublesRead[2] = {};
    EXPECT_TRUE(TSU_GetProfileBoolArray(kSection, "Flag", FALSE, flagsRead, 2, p));
    EXPECT_TRUE(TSU_GetProfileByteBoolArray(kSection, "Byte", false, bytesRead, 2, p));
    EXPECT_TRUE(TSU_GetProfileFloatArray(kSection, "Float", 0, floatsRead, 2, p));
    EXPECT_TRUE(TSU_GetProfileDoubleArray(kSection, "Double", 0, doublesRead, 2, p));
    EXPECT_EQ(0, memcmp(flags, flagsRead, sizeof flags));
    EXPECT_EQ(0, memcmp(bytes, bytesRead, sizeof bytes));
    EXPECT_EQ(0, memcmp(floats, floatsRead, sizeof floats));
    EXPECT_EQ(0, memcmp(doubles, doublesRead, sizeof doubles));

    // Choices.
    const int values[] = {5, 20, 7, -1};
    const char* names[] = {"IZERO", "ICLAMP", "DCC", ""};
    int index = -5;
    EXPECT_TRUE(TSU_GetProfileIndexOfValue(kSection, "Gain1", values, 9, &index, p));
    // Gain1 holds 20, which is values[1].
    EXPECT_EQ(1, index);
    // Gain0 holds 1, which is not in the list. The fallback 9 comes back as it is, although it
    // lies beyond the list.
    EXPECT_FALSE(TSU_GetProfileIndexOfValue(kSection, "Gain0", values, 9, &index, p));
    EXPECT_EQ(9, index);
    EXPECT_FALSE(TSU_GetProfileIndexOfValue(kSection, "Missing", values, 8, &index, p));
    EXPECT_EQ(8, index);
    ASSERT_TRUE(TSU_WriteProfileString(kSection, "Mode", "DCC", p));
    EXPECT_TRUE(TSU_GetProfileIndexOfString(kSection, "Mode", names, 0, &index, p));
    EXPECT_EQ(2, index);
    ASSERT_TRUE(TSU_WriteProfileString(kSection, "Mode", "dcc", p));
    // Names are compared with regard to case, so dcc does not match DCC and the fallback 1 is
    // given.
    EXPECT_FALSE(TSU_GetProfileIndexOfString(kSection, "Mode", names, 1, &index, p));
    EXPECT_EQ(1, index);

    // A NULL value deletes one value, a NULL key the section; all NULL flushes.
    ASSERT_TRUE(TSU_WriteProfileString(kSection, "Gain0", NULL, p));
    EXPECT_EQ("<missing>", RegistryText("Gain0"));
    // Deleting one value leaves its neighbour in the section.
    EXPECT_EQ("20", RegistryText("Gain1"));
    EXPECT_TRUE(TSU_WriteProfileString(NULL, NULL, NULL, p));
    ASSERT_TRUE(TSU_WriteProfileString(kSection, NULL, NULL, p));
    EXPECT_EQ("<missing>", RegistryText("Gain1"));
}

TEST_F(ProfileTest, BinaryBlocksInTheRegistryOnly)
{
    const char* p = Profile(false);
    // The zero byte and the bytes above 0x7F would show up a treatment as text.
    const BYTE block[5] = {0, 1, 0xFE, 0x80, 7};
    ASSERT_TRUE(TSU_WriteProfileBinary(kSection, "Block", block, sizeof block, p));
    EXPECT_EQ("<type 3>", RegistryText("Block"));   // REG_BINARY
    DWORD size = 0;
    EXPECT_TRUE(TSU_GetProfileBinarySize(kSection, "Block", &size, p));
    // The stored length is exactly 5, with no byte added for a terminator.
    EXPECT_EQ(sizeof block, size);
    BYTE read[8] = {};
    EXPECT_TRUE(TSU_GetProfileBinary(kSection, "Block", read, sizeof read, p));
    EXPECT_EQ(0, memcmp(block, read, sizeof block));
    // Unlike a text, a block that is too long for the buffer is refused rather than cut.
    EXPECT_FALSE(TSU_GetProfileBinary(kSection, "Block", read, 4, p));   // does not fit
    // A NULL block deletes the value, so asking for its size fails afterwards.
    ASSERT_TRUE(TSU_WriteProfileBinary(kSection, "Block", NULL, 0, p));
    EXPECT_FALSE(TSU_GetProfileBinarySize(kSection, "Block", &size, p));

    // In INI mode the registry root is not available: the binary functions fail.
    TSU_SetUseIniFiles(TRUE);
    EXPECT_FALSE(TSU_WriteProfileBinary(kSection, "Block", block, sizeof block, p));
    EXPECT_FALSE(TSU_GetProfileBinarySize(kSection, "Block", &size, p));
    EXPECT_FALSE(TSU_GetProfileBinary(kSection, "Block", read, sizeof read, p));
    EXPECT_EQ(NULL, TSU_GetRegistryRoot());
    EXPECT_EQ(NULL, TSU_GetRegistryBaseKey());
    TSU_SetUseIniFiles(FALSE);
    // RegistryText reads past the library, so this shows that the refused write stored nothing.
    EXPECT_EQ("<missing>", RegistryText("Block"));
}

TEST_F(ProfileTest, RootAndModeBelongToEachModule)
{
    // The two libraries hold separate copies of the module state, while the environment is shared
    // by the whole process.
    const UtilModuleApi* a = LoadUtilModule("util_module_a.dll");
    const UtilModuleApi* b = LoadUtilModule("util_module_b.dll");
    ASSERT_TRUE(a != NULL && b != NULL);
    const std::string root = UniqueTestName("TsuRoot");
    const char* p = m_profile.c_str();

    // A root set in A reaches B through the environment.
    ASSERT_TRUE(a->SetRegistryRoot(root.c_str()));
    // B was not told about the root; it has to look at the variable when it needs one.
    ASSERT_TRUE(b->WriteProfileString(kSection, "FromB", "b", p));
    EXPECT_EQ("b", RegistryText("FromB", root.c_str()));
    EXPECT_STREQ(root.c_str(), b->GetRegistryRoot());
    EXPECT_STREQ(root.c_str(), TSU_GetRegistryRoot());

    // INI mode in A leaves B (and this program) in registry mode.
    EXPECT_FALSE(a->SetUseIniFiles(TRUE));
    EXPECT_EQ(NULL, a->GetRegistryRoot());
    EXPECT_STREQ(root.c_str(), b->GetRegistryRoot());
    // A is in INI mode and gets a file path as its profile, while B still gets the key name.
    ASSERT_TRUE(a->WriteProfileString(kSection, "FromA", "a", m_ini.c_str()));
    ASSERT_TRUE(b->WriteProfileString(kSection, "FromB2", "b2", p));
    EXPECT_EQ("a", IniText("FromA"));
    EXPECT_EQ("b2", RegistryText("FromB2", root.c_str()));
    const BYTE block[2] = {1, 2};
    EXPECT_FALSE(a->WriteProfileBinary(kSection, "Block", block, sizeof block, p));
    // The switch returns the mode in force before, hence FALSE when INI mode was set and TRUE now.
    EXPECT_TRUE(a->SetUseIniFiles(FALSE));

    a->SetDefaultRegistryRoot();
    b->GetRegistryRoot();   // B follows the variable back to the default
    // TearDown clears the profile below the default root and would leave this tree behind.
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + root).c_str());
}

TEST_F(ProfileTest, RootNameAndBaseKey)
{
    // 63 characters and the zero make 64, which is the longest root accepted.
    const std::string fits(63, 'r');
    const std::string tooLong(64, 'r');
    EXPECT_TRUE(TSU_SetRegistryRoot(fits.c_str()));
    EXPECT_EQ(fits, TSU_GetRegistryRoot());
    EXPECT_FALSE(TSU_SetRegistryRoot(tooLong.c_str()));
    // Large enough for the 64 characters and their zero, so that the name can be compared whole.
    char variable[80] = "";
    GetEnvironmentVariableA(kRootVariable, variable, sizeof variable);
    EXPECT_EQ(tooLong, variable);   // the whole name goes to the environment
    EXPECT_EQ(fits, TSU_GetRegistryRoot());   // a variable of 64 characters is ignored
    EXPECT_FALSE(TSU_SetRegistryRoot(NULL));
    EXPECT_TRUE(TSU_SetCompanyRegistryRoot());
    EXPECT_STREQ("Orrin Labs", TSU_GetRegistryRoot());
    EXPECT_TRUE(TSU_SetDefaultRegistryRoot());
    EXPECT_STREQ("Tessel", TSU_GetRegistryRoot());

    EXPECT_FALSE(TSU_SetRegistryBaseKey(NULL));
    EXPECT_FALSE(TSU_SetRegistryBaseKey(HKEY_USERS));   // has no "Software"
    // Both refusals above leave the base key as it was.
    EXPECT_EQ(HKEY_CURRENT_USER, TSU_GetRegistryBaseKey());
    // The test writes nothing while this base key is set, so no values land in the machine-wide
    // tree.
    EXPECT_TRUE(TSU_SetRegistryBaseKey(HKEY_LOCAL_MACHINE));
    EXPECT_EQ(HKEY_LOCAL_MACHINE, TSU_GetRegistryBaseKey());
    EXPECT_TRUE(TSU_SetRegistryBaseKey(HKEY_CURRENT_USER));

    // The profile and section keys, opened for writing, then for reading.
    ASSERT_TRUE(TSU_WriteProfileInt(kSection, "Answer", 42, m_profile.c_str()));
    HKEY section = TSU_OpenProfileSectionKey(kSection, m_profile.c_str(), FALSE);
    ASSERT_TRUE(section != NULL);
    // The holder lets the test read the value straight from the section key, without the profile
    // functions.
    CRegistryKey key(section);
    char text[8];
    EXPECT_TRUE(key.QueryStringValue("Answer", text, sizeof text));
    EXPECT_STREQ("42", text);
    EXPECT_EQ(NULL, TSU_OpenProfileSectionKey(NULL, m_profile.c_str(), FALSE));
}

TEST_F(ProfileTest, RegistryKeyHolder)
{
    CRegistryKey key;
    // This is the fixture's own profile key, so TearDown removes it with its values.
    std::string path = "Software\\Tessel\\" + m_profile;
    ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, path.c_str(), REG_OPTION_NON_VOLATILE,
                           KEY_READ | KEY_WRITE));
    ASSERT_TRUE(key.SetStringValue("Ten", "0123456789"));
    ASSERT_TRUE(key.SetStringValue("Expand", "%TEMP%\\x", TRUE));
    DWORD number = 5;
    ASSERT_TRUE(key.SetValue("Number", REG_DWORD, &number, sizeof number));

    // The size includes the zero: 4 gives 012, 11 just holds the ten digits and 1 leaves an empty
    // text. The refused cases expect the fill character, so a failed query must leave the first
    // byte alone.
    const struct {
        const char* name;
        int size;
        BOOL result;
        const char* text;
        LONG error;
    } cases[] = {
        {"Ten", 4, TRUE, "012", 0},
        {"Ten", 11, TRUE, "0123456789", 0},
        {"Ten", 1, TRUE, "", 0},
        {"Ten", 0, FALSE, "<", ERROR_INVALID_PARAMETER},
        {"Number", 8, FALSE, "<", ERROR_BAD_TOKEN_TYPE},
        {"Missing", 8, FALSE, "<", ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        char buffer[16];
        memset(buffer, '<', sizeof buffer);
        EXPECT_EQ(c.result, key.QueryStringValue(c.name, buffer, c.size)) << c.name << c.size;
        EXPECT_EQ(std::string(c.text), std::string(buffer, strlen(c.text))) << c.name << c.size;
        // The byte at index size is the first one outside: buffer[4] for a size of 4, buffer[11]
        // for 11. For size 0 it is the first byte. The largest size is 11, so the index stays
        // within the 16 bytes.
        EXPECT_EQ('<', buffer[c.size > 0 ? c.size : 0]) << "written past the size";
        if (c.error != 0) {
            EXPECT_EQ(c.error, key.LastError()) << c.name << c.size;
        }
    }
    // The flag reports that the value was stored as expandable; expanding the variable is left to
    // the caller.
    bool expand = false;
    char text[32];
    EXPECT_TRUE(key.QueryStringValue("Expand", text, sizeof text, &expand));
    EXPECT_TRUE(expand);
    EXPECT_STREQ("%TEMP%\\x", text);   // not expanded

    // After detaching the holder is empty, and the test must close the key itself.
    HKEY handle = key.Detach();
    EXPECT_EQ(NULL, key.GetHandle());
    RegCloseKey(handle);
    // Without a key: operations fail, closing and flushing do not.
    EXPECT_FALSE(key.SetStringValue("Ten", "x"));
    EXPECT_FALSE(key.QueryStringValue("Ten", text, sizeof text));
    EXPECT_FALSE(key.DeleteSubKey("x"));
    EXPECT_TRUE(key.Flush());
    EXPECT_TRUE(key.Close());
}

// Wine hands out the lowest free handle value: a key left open by a batch of calls makes the
// next key opened afterwards get another value.
HKEY ProbeKey()
{
    HKEY key = NULL;
    RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key);
    RegCloseKey(key);
    // The result is a number to compare. Its key is already closed, so it must not be used as a
    // handle.
    return key;
}

TEST_F(ProfileTest, NoCallLeavesAKeyOpen)
{
    const char* p = m_profile.c_str();
    // The batch mixes calls that succeed, fail and are refused, because the early ways out must
    // close their keys too.
    auto batch = [&]() {
        int value;
        char text[8];
        RECT rect;
        DWORD size;
        BYTE block[4] = {1, 2, 3, 4};
        TSU_WriteProfileInt(kSection, "Int", 1, p);
        TSU_GetProfileInt(kSection, "Int", 0, &value, p);
        TSU_GetProfileInt(kSection, "Missing", 0, &value, p);
        TSU_GetProfileString(kSection, "Int", NULL, text, sizeof text, p);
        TSU_WriteProfileString(kSection, "Rect", "1,2", p);
        TSU_GetProfileRect(kSection, "Rect", NULL, &rect, p);
        TSU_WriteProfileBinary(kSection, "Block", block, sizeof block, p);
        TSU_GetProfileBinarySize(kSection, "Block", &size, p);
        TSU_GetProfileBinary(kSection, "Block", block, 2, p);   // too small: fails
        TSU_WriteProfileString(kSection, "Int", NULL, p);
        TSU_WriteProfileString(NULL, NULL, NULL, p);
        TSU_WriteProfileString(kSection, NULL, NULL, p);
        TSU_WriteProfileString(kSection, NULL, NULL, p);   // already gone: fails
        TSU_SetRegistryBaseKey(HKEY_USERS);                  // refused
        TSU_SetRegistryBaseKey(HKEY_CURRENT_USER);
        TSU_GetProfileString("Nothing", "Here", NULL, text, sizeof text, "");
    };
    batch();   // the first calls may set up things of their own
    // Taken after the first batch, so that a key opened once and kept does not count. One left
    // open by the second batch would take this handle value, and the next probe would get another.
    HKEY before = ProbeKey();
    batch();
    EXPECT_EQ(before, ProbeKey());
}

TEST_F(ProfileTest, ReadCacheGivesWhatTheFileReaderGives)
{
    // Lines as a person or another program may leave them: spaces, quotes, equal signs in the
    // value, empty values, repeated keys and sections, other letter case, comments, a section
    // name with a blank inside its brackets.
    const char* lines =
        "[Settings]\r\n"
        "plain=1.5\r\n"
        "  spaced  =  a b  \r\n"
        "quoted=\"q\"\r\n"
        "half=\"q\r\n"
        "single='s'\r\n"
        "equals=a=b\r\n"
        "empty=\r\n"
        "twice=first\r\n"
        "Twice=second\r\n"
        "long=0123456789abcdefghij\r\n"
        "novalue\r\n"
        "novalue=later\r\n"
        ";comment=c\r\n"
        "[settings]\r\n"
        "later=x\r\n"
        "[Other]\r\n"
        "plain=2\r\n"
        "[Held ]\r\n"
        "plain=3\r\n";
    // Written raw to get these exact bytes into the file. The handle is opened without sharing, so
    // it must be closed before the module can read.
    HANDLE file = CreateFileA(m_ini.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD written = 0;
    WriteFile(file, lines, (DWORD)strlen(lines), &written, NULL);
    CloseHandle(file);
    TSU_SetUseIniFiles(TRUE);
    // The module writes a section name that ends with a blank as the file keeps it.
    ASSERT_TRUE(TSU_WriteProfileString("Ground ", "gain ", "20", m_ini.c_str()));

    // Text and presence are compared together, because a missing key and a stored text could give
    // the same characters.
    struct Read {
        std::string text;
        BOOL present;
        bool operator==(const Read& other) const { return text == other.text && present == other.present; }
    };
    // The size passed may be smaller than the 64 bytes of the buffer, so cutting is tested without
    // risk to the stack. The default has nine characters and is itself cut at sizes of 8 and
    // below.
    auto read = [&](const char* section, const char* key, int size) {
        char text[64];
        BOOL present = TSU_GetProfileString(section, key, "<default>", text, size, m_ini.c_str());
        return Read{text, present};
    };
    // The irregular spelling is tried from the asking side too: blanks, a tab, other letter case
    // and a leading semicolon.
    const char* keys[] = {"plain", " plain", "plain\t", "spaced", "quoted", "half", "single",
                          "equals", "empty", "twice", "TWICE", "long", "novalue", ";comment",
                          " ;comment", "later", "gain", "gain ", "missing"};
    // Held and Ground are asked for with and without their closing blank, and Absent is not in the
    // file.
    for (const char* section : {"Settings", "SETTINGS", " Settings ", "Other", "Held ", "Held",
                                "Ground ", "ground", "Absent"}) {
        for (const char* key : keys) {
            // 64 holds the texts whole. The small sizes cut them, down to 1, which leaves room for
            // the zero alone.
            for (int size : {64, 8, 3, 2, 1}) {
                SCOPED_TRACE("[" + std::string(section) + "]/" + key + " in " + std::to_string(size));
                // Read before a cache exists. The cache below dies at the end of its block, so the
                // next direct read bypasses it too.
                Read direct = read(section, key, size);
                Read cached;
                {
                    CProfileReadCache cache(m_ini.c_str());
                    cached = read(section, key, size);
                }
                EXPECT_EQ(direct.text, cached.text);
                EXPECT_EQ(direct.present, cached.present);
            }
        }
    }
    // Agreement alone would also hold if both ways missed the value, so one result is checked in
    // full.
    EXPECT_TRUE(read("Ground ", "gain", 64) == (Read{"20", TRUE}));

    // A write through the module while the cache lives is read back.
    CProfileReadCache cache(m_ini.c_str());
    // Reading before the write gives the cache a chance to hold the old 1.5, which must not come
    // back afterwards.
    EXPECT_TRUE(read("Settings", "plain", 64) == (Read{"1.5", TRUE}));
    ASSERT_TRUE(TSU_WriteProfileString("Settings", "plain", "7", m_ini.c_str()));
    // A section that was not in the file when the cache was made must be found as well.
    ASSERT_TRUE(TSU_WriteProfileString("New", "k", "v", m_ini.c_str()));
    EXPECT_TRUE(read("Settings", "plain", 64) == (Read{"7", TRUE}));
    EXPECT_TRUE(read("New", "k", 64) == (Read{"v", TRUE}));
    // Once the section is deleted, the value just read must not linger in the cache.
    ASSERT_TRUE(TSU_WriteProfileString("New", NULL, NULL, m_ini.c_str()));
    EXPECT_TRUE(read("New", "k", 64) == (Read{"<default>", FALSE}));
}

}  // namespace

namespace {

// Some values of a load or save: written, read back, one missing, in two sections and in one
// whose name the registry refuses.
void WriteAndReadSections(const char* profile, int* missing)
{
    // The first two names work. The last two start with a backslash, which the registry refuses,
    // and one lies below the other. A run makes 21 calls for each section: ten writes, ten reads
    // and one read of a missing value. Four sections thus add 4 to the caller's count, which is
    // not reset here.
    for (const char* section : {"Settings", "Other\\Deeper", "\\Refused", "\\Refused\\Below"}) {
        for (int i = 0; i < 10; ++i)
            TSU_WriteProfileInt(section, ("Key" + std::to_string(i)).c_str(), i, profile);
        int value = 0;
        for (int i = 0; i < 10; ++i)
            TSU_GetProfileInt(section, ("Key" + std::to_string(i)).c_str(), -1, &value, profile);
        *missing += !TSU_GetProfileInt(section, "Missing", -1, &value, profile);
    }
}

}  // namespace

TEST_F(ProfileTest, BatchOpensEachSectionOnce)
{
    const char* p = m_profile.c_str();
    int missing = 0;
    int unbatched = 0;
    {
        // Both ways get a counter in a block of their own, so the counts do not mix.
        CRegistryOpenCounter counter;
        // Without the hook the count would stay at zero, and the upper limit below would show
        // nothing.
        ASSERT_TRUE(counter.IsHooked());
        WriteAndReadSections(p, &missing);
        unbatched = counter.Opens();
    }
    int batched = 0;
    {
        CRegistryOpenCounter counter;
        // Made after the counter, so that keys the batch opens on its own account are counted too.
        CProfileKeyBatch keys(p);
        WriteAndReadSections(p, &missing);
        batched = counter.Opens();
    }
    // Software, root and profile once, each section once, and the refused one once for the
    // writes and once for the reads; nothing for the section below it.
    EXPECT_LE(batched, 3 + 2 + 2);
    // 21 calls in 4 sections with at least two opens a call make 168, against 7 at most in the
    // batch.
    EXPECT_GE(unbatched, 2 * 21 * 4) << "every value opened its whole path";
    // The count runs on over both runs, with 4 from each.
    EXPECT_EQ(8, missing) << "a missing key reads as missing in both ways";
}

TEST_F(ProfileTest, BatchStoresWhatSingleCallsStore)
{
    const char* p = m_profile.c_str();
    const std::string root = UniqueTestName("TsuBatchRoot");
    // Taken before the batch, which may hold keys open while it lives; the second probe therefore
    // waits for the end of the block.
    HKEY before = ProbeKey();
    {
        CProfileKeyBatch keys(p);
        CProfileKeyBatch nested(p);   // only the first counts; its end closes nothing early
        int value = 0;
        // The section does not exist yet. A batch that remembers this must still create it for the
        // write that follows.
        EXPECT_FALSE(TSU_GetProfileInt(kSection, "A", 7, &value, p));
        EXPECT_EQ(7, value);
        ASSERT_TRUE(TSU_WriteProfileString(kSection, "A", "after a read", p));
        // The raw read happens inside the block, so a write must reach the registry at once and
        // not when the batch ends.
        EXPECT_EQ("after a read", RegistryText("A"));

        // A deleted section comes back with the next write.
        ASSERT_TRUE(TSU_WriteProfileString(kSection, NULL, NULL, p));
        EXPECT_EQ("<missing>", RegistryText("A"));
        // A key handle kept from before the deletion could not take this write; the section has to
        // be created anew.
        ASSERT_TRUE(TSU_WriteProfileString(kSection, "B", "rewritten", p));
        EXPECT_EQ("rewritten", RegistryText("B"));
        ASSERT_TRUE(TSU_WriteProfileString(kSection, "B", NULL, p));
        EXPECT_EQ("<missing>", RegistryText("B"));

        // A root changed meanwhile is followed.
        SetEnvironmentVariableA(kRootVariable, root.c_str());
        // The variable was changed directly, not through the setter, so the batch has to notice
        // the new root by itself.
        ASSERT_TRUE(TSU_WriteProfileString(kSection, "C", "moved", p));
        EXPECT_EQ("moved", RegistryText("C", root.c_str()));
        SetEnvironmentVariableA(kRootVariable, "Tessel");
        char text[16];
        // C was written below the other root, so it must be missing here. Finding it would mean
        // that a key from that root is still in use.
        EXPECT_FALSE(TSU_GetProfileString(kSection, "C", "", text, sizeof text, p));

        // Another profile and the INI store go their usual ways.
        const std::string other = m_profile + "_other";
        ASSERT_TRUE(TSU_WriteProfileString(kSection, "D", "other", other.c_str()));
        EXPECT_TRUE(TSU_GetProfileString(kSection, "D", "", text, sizeof text, other.c_str()));
        EXPECT_STREQ("other", text);
        // The fixture does not know this second profile, so it is deleted here.
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\Tessel\\" + other).c_str());
        TSU_SetUseIniFiles(TRUE);
        ASSERT_TRUE(TSU_WriteProfileString(kSection, "E", "ini", Profile(true)));
        EXPECT_EQ("ini", IniText("E"));
        TSU_SetUseIniFiles(FALSE);
    }
    EXPECT_EQ(before, ProbeKey()) << "no key stays open after the batch";
    // This root lies beside the default one, outside what TearDown clears.
    RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + root).c_str());
}
