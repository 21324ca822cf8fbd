// Saved settings: the profile values a display writes, and what a load applies, keeps and
// refuses. The test program keeps its values under a registry root of its own, removed at the end.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ScopeInternals.h"
#include "ScopeTestKit.h"
#include "TraceRecords.h"
#include "TraceTestSupport.h"

namespace {

// These tests save a display's settings to the registry or plant value texts there by hand, load
// them into a display, and compare what its getters then return. The fixture directs each suite to
// a registry root of its own through an environment variable, and each test or case to a fresh
// profile under that root. Reading and planting go straight to the registry, so saving and loading
// are checked apart as well as in a round trip. The table of refused values is used twice: in this
// process for its effect on the display, and in a child process for the debug lines it causes.
const char SECTION[] = "Scope";
// Only the address matters: passed to CScopeHost as a non-NULL parameter, it gives a display that
// saves XMin and XMax, where NULL gives one that saves XRange. The value is not read here.
int SweepHost = 1;

// Static because the suite-wide functions need it. ScopeSettingsRefused inherits those functions,
// so the name is made anew for that suite too.
std::string g_root;

class ScopeSettings : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_root = UniqueTestName("ScopeSettings");
        // This has to come before any save or load, because KeyPath() looks under this root and
        // would otherwise find none of the display's values.
        SetEnvironmentVariableA("TSU_REGISTRY_ROOT", g_root.c_str());
    }
    static void TearDownTestSuite()
    {
        // The whole tree goes at once, with every profile the suite made. The variable is cleared
        // afterwards so that later suites in the process do not write under the deleted root.
        RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + g_root).c_str());
        SetEnvironmentVariableA("TSU_REGISTRY_ROOT", NULL);
    }
    // Each test saves under a profile of its own.
    void SetUp() override { m_profile = UniqueTestName("Profile"); }

    const char* Profile() const { return m_profile.c_str(); }
    std::string KeyPath() const { return "Software\\" + g_root + "\\" + m_profile + "\\" + SECTION; }

    // The stored text, or "<missing>".
    std::string Value(const char* key) const
    {
        HKEY section = NULL;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath().c_str(), 0, KEY_READ, &section) != ERROR_SUCCESS)
            return "<missing>";
        // The registry does not promise a terminated string. The zeroed buffer and the size of one
        // byte less keep a terminator in place; a text of more than 511 bytes fails the query and
        // reads as "<missing>".
        char text[512] = {};
        DWORD size = sizeof(text) - 1, type = 0;
        const LONG result = RegQueryValueExA(section, key, NULL, &type, (BYTE*)text, &size);
        RegCloseKey(section);
        // The type is checked too, so a number stored as a DWORD also reads as "<missing>" and
        // cannot pass for text.
        return result == ERROR_SUCCESS && type == REG_SZ ? std::string(text) : "<missing>";
    }
    void Write(const char* key, const std::string& text) const
    {
        HKEY section = NULL;
        // Creating a key that exists merely opens it, so a test can replace one value of a saved
        // profile and leave the others. A failed assertion returns from Write alone, not from the
        // calling test.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath().c_str(), 0, NULL, 0, KEY_WRITE, NULL,
                                                 &section, NULL));
        // The size of a REG_SZ value includes its terminator, hence the extra byte.
        RegSetValueExA(section, key, 0, REG_SZ, (const BYTE*)text.c_str(), (DWORD)text.size() + 1);
        RegCloseKey(section);
    }
    void Remove(const char* key) const
    {
        HKEY section = NULL;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath().c_str(), 0, KEY_WRITE, &section) == ERROR_SUCCESS) {
            RegDeleteValueA(section, key);
            RegCloseKey(section);
        }
    }
    BOOL Save(HWND scope, int* error = NULL) const { return SCOPE_SerializeToINI(scope, SECTION, Profile(), error); }
    BOOL Load(HWND scope, int* error = NULL) const { return SCOPE_LoadValuesFromINI(scope, SECTION, Profile(), error); }

private:
    std::string m_profile;
};

std::vector<SCOPE_Trace> TracesOf(HWND scope)
{
    std::vector<SCOPE_Trace> traces((size_t)SCOPE_GetNumTraces(scope));
    // An empty vector has no buffer to hand over, so the call is skipped. The check is an EXPECT
    // because a fatal assertion cannot be used in a function that returns a value.
    if (!traces.empty()) {
        EXPECT_TRUE(SCOPE_GetTraces(scope, traces.data(), 0, (UINT)traces.size()));
    }
    return traces;
}

// The scope monitor program's one trace.
SCOPE_Trace MonitorTrace()
{
    SCOPE_Trace t = {};
    lstrcpyA(t.name, " ");
    lstrcpyA(t.units, "V");
    t.stride = 1;
    t.color = 0xFF0000;
    t.lineWidth = 1;
    t.heightShare = 1.0f;
    t.yMax = t.fullScaleMax = 10.2f;
    t.yMin = t.fullScaleMin = -10.2f;
    // This is 0.00030517578125, which takes more than six significant digits: the saved line has
    // it rounded to 0.000305176.
    t.scale = 10.0f / 32768.0f;
    return t;
}

// Stored numbers are compared as text, so the prefix and the upper-case digits must match what a
// save writes, for example 48 as "0x30".
std::string Hex(unsigned long value)
{
    char text[16];
    snprintf(text, sizeof(text), "0x%lX", value);
    return text;
}

struct Limits {
    // Limits that the getter does not fill in stay at -1 instead of holding stack garbage.
    float xMin = -1.0f, xMax = -1.0f;
};

Limits LimitsOf(HWND scope)
{
    Limits l;
    SCOPE_GetDisplayLimits(scope, &l.xMin, &l.xMax);
    return l;
}

// Three traces with looks and a zoomed range, in a display set away from its defaults.
void Restyle(HWND scope)
{
    std::vector<SCOPE_Trace> traces = MakeTraces(3);
    for (UINT i = 0; i < traces.size(); ++i) {
        // Each trace gets a colour of its own, 0x010203, 0x020406 and 0x030609, so lines applied
        // to the wrong trace show up in the comparison.
        traces[i].color = 0x010203 * (i + 1);
        traces[i].lineWidth = 2 + i;
        traces[i].drawDots = i == 2;
        traces[i].heightShare = 1.0f + i;
        traces[i].yMax = 4.0f;
        // The lower limits are -2, -1 and 0, all below the upper limit of 4 and all exact in a few
        // digits, so a round trip can be compared for equality.
        traces[i].yMin = -2.0f + i;
        traces[i].anchoredZoom = 1;
    }
    traces[1].flags = SCOPE_TRACE_KEEP_ON_MAXIMIZE;
    traces[0].position = 2;   // shown last
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 3));
    // SET replaces the flags as a whole. The zoom area is among them so that the round trip can
    // show that it is left out.
    SCOPE_SetFlags(scope, SCOPE_OP_SET, SCOPE_FLAG_NO_VGRID | SCOPE_FLAG_CLIP | SCOPE_FLAG_ZOOM_AREA);
    // Every index gets a different colour, for example RGB(30, 128, 225) for index 3, so two
    // swapped entries cannot go unnoticed.
    for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i)
        SCOPE_SetColor(scope, i, RGB(10 * i, 0x80, 255 - 10 * i));
    // Zeroed as a whole, including the bytes behind the face name, because the round trip compares
    // fonts with memcmp.
    LOGFONTA font = {};
    font.lfHeight = -15;
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    lstrcpyA(font.lfFaceName, "Arial");
    SCOPE_SetFont(scope, &font, FALSE);
    SCOPE_SetYAxisWidth(scope, 90);
    DisplayOf(scope)->SetEraseStrategy(SCOPE_ERASE_TRIAL);
    SCOPE_SetDisplayLimits(scope, 100.0f, 300.0f, NULL);
}

// A host's trace definitions as it makes them again: the default looks.
std::vector<SCOPE_Trace> HostTraces(UINT n)
{
    return MakeTraces(n);
}

}  // namespace

TEST_F(ScopeSettings, TheMonitorsDisplayIsSavedAsTheKeysSay)
{
    for (void* parameter : {(void*)NULL, (void*)&SweepHost}) {
        // Called by hand for a new profile in each pass. With a shared one, the XRange saved in
        // the first pass could still be there when the second expects it to be missing.
        SetUp();
        CScopeHost host(CScopeHost::Made::CreateScope, parameter);
        HWND scope = host.Scope();
        const SCOPE_Trace trace = MonitorTrace();
        ASSERT_TRUE(SCOPE_SetTraces(scope, &trace, 1));
        SCOPE_SetFlags(scope, SCOPE_OP_OR, SCOPE_FLAG_NO_HGRID | SCOPE_FLAG_ZOOM_AREA);
        // Without this check the test for a saved value without the zoom area could pass on a
        // display that never took the flag.
        ASSERT_TRUE(SCOPE_GetFlags(scope) & SCOPE_FLAG_ZOOM_AREA);
        SCOPE_SetDisplayLimits(scope, 10.0f, 400.0f, NULL);
        int error = 0;
        ASSERT_TRUE(Save(scope, &error));
        EXPECT_EQ(0, error);

        // The colour 0xFF0000 appears in decimal as 16711680, and the scale is cut to six
        // significant digits. The name is a single blank and must survive as one.
        EXPECT_EQ("Name= ,Units=V,,0,1,16711680,1,0,0,1,10.2,-10.2,0.000305176,0,0,10.2,-10.2,0", Value("Trace0"));
        EXPECT_EQ("<missing>", Value("Trace1"));
        EXPECT_EQ("1", Value("TraceCount"));
        EXPECT_EQ(Hex(SCOPE_GetFlags(scope) & ~SCOPE_FLAG_ZOOM_AREA), Value("Flags")) << "no zoom area";
        for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i)
            EXPECT_EQ(Hex(SCOPE_GetColor(scope, i)), Value(("Color" + std::to_string(i)).c_str())) << i;
        EXPECT_EQ(std::to_string(SCOPE_GetYAxisWidth(scope)), Value("YAxisWidth"));
        EXPECT_EQ("2", Value("EraseStrategy"));
        LOGFONTA f;
        ASSERT_TRUE(SCOPE_GetFont(scope, &f));
        char font[160];
        // The expected text is built from the font the display reports, so sizes may differ
        // between machines. Fixed are the two zeros after the width, for escapement and
        // orientation, and the face name Arial.
        snprintf(font, sizeof(font), "%d, %d, 0, 0, %d, %d, %d, %d, %d, %d, %d, %d, %d, Arial", (int)f.lfHeight,
                 (int)f.lfWidth, (int)f.lfWeight, f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet,
                 f.lfOutPrecision, f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily);
        EXPECT_EQ(font, Value("Font"));
        const Limits l = LimitsOf(scope);
        // The two kinds of display save their X limits under different keys: one writes both ends,
        // the other only the right end. The keys of the other kind must be absent.
        if (parameter) {
            EXPECT_EQ(l.xMin, atof(Value("XMin").c_str()));
            EXPECT_EQ(l.xMax, atof(Value("XMax").c_str()));
            EXPECT_EQ("<missing>", Value("XRange"));
        } else {
            EXPECT_EQ(l.xMax, atof(Value("XRange").c_str()));
            EXPECT_EQ("<missing>", Value("XMin"));
            EXPECT_EQ("<missing>", Value("XMax"));
        }
    }
}

TEST_F(ScopeSettings, ADisplayWithoutTracesSavesACountOfNone)
{
    CScopeHost host;
    ASSERT_TRUE(Save(host.Scope()));
    EXPECT_EQ("0", Value("TraceCount"));
    EXPECT_EQ("<missing>", Value("Trace0"));
}

TEST_F(ScopeSettings, ARoundTripBringsBackEverySavedField)
{
    CScopeHost source(CScopeHost::Made::CreateScope, &SweepHost);
    // The two time bases add up to 100 + 924 = 1024 samples, the length of the single one on the
    // loaded display, so the limits 100 to 300 fit both.
    const SCOPE_Timebase timebases[2] = {{0.1, 100}, {1.0, 924}};
    ASSERT_TRUE(SCOPE_SetTimebases(source.Scope(), timebases, 2));
    Restyle(source.Scope());
    ASSERT_TRUE(Save(source.Scope()));

    CScopeHost loaded(CScopeHost::Made::CreateScope, &SweepHost);
    const SCOPE_Timebase one = {0.1, 1024};
    ASSERT_TRUE(SCOPE_SetTimebases(loaded.Scope(), &one, 1));
    const std::vector<SCOPE_Trace> host = HostTraces(3);
    // The loading display has its own three traces with default looks first, so every look that
    // matches the source afterwards came from the profile.
    ASSERT_TRUE(SCOPE_SetTraces(loaded.Scope(), host.data(), 3));
    int error = 0;
    ASSERT_TRUE(Load(loaded.Scope(), &error));
    EXPECT_EQ(0, error);

    HWND a = source.Scope(), b = loaded.Scope();
    // Only the source's side is masked, so this also fails if the loaded display has the zoom area
    // switched on.
    EXPECT_EQ(SCOPE_GetFlags(a) & ~SCOPE_FLAG_ZOOM_AREA, SCOPE_GetFlags(b));
    for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i)
        EXPECT_EQ(SCOPE_GetColor(a, i), SCOPE_GetColor(b, i)) << i;
    LOGFONTA fa, fb;
    SCOPE_GetFont(a, &fa);
    SCOPE_GetFont(b, &fb);
    EXPECT_EQ(0, memcmp(&fa, &fb, sizeof(fa)));
    EXPECT_EQ(SCOPE_GetYAxisWidth(a), SCOPE_GetYAxisWidth(b));
    EXPECT_EQ(SCOPE_ERASE_TRIAL, DisplayOf(b)->GetEraseStrategy());
    EXPECT_EQ(LimitsOf(a).xMin, LimitsOf(b).xMin);
    EXPECT_EQ(LimitsOf(a).xMax, LimitsOf(b).xMax);
    EXPECT_EQ(1, SCOPE_GetNumTimebases(b)) << "a second time base is not carried";

    const std::vector<SCOPE_Trace> ta = TracesOf(a), tb = TracesOf(b);
    ASSERT_EQ(ta.size(), tb.size());
    for (size_t i = 0; i < ta.size(); ++i) {
        EXPECT_STREQ(ta[i].name, tb[i].name) << "the same display order";
        EXPECT_EQ(ta[i].color, tb[i].color) << i;
        EXPECT_EQ(ta[i].lineWidth, tb[i].lineWidth) << i;
        EXPECT_EQ(ta[i].drawDots, tb[i].drawDots) << i;
        EXPECT_EQ(ta[i].flags, tb[i].flags) << i;
        // A share may need more digits than the six that are stored, so it is compared with a
        // tolerance; the limits are whole numbers and come back exactly.
        EXPECT_NEAR(ta[i].heightShare, tb[i].heightShare, 1e-6) << "six digits";
        EXPECT_EQ(ta[i].yMax, tb[i].yMax) << i;
        EXPECT_EQ(ta[i].yMin, tb[i].yMin) << i;
        EXPECT_EQ(ta[i].position, tb[i].position) << i;
        // The source had 1 here and the host's definitions have 0. The loaded display still shows
        // 0, so the field did not travel with the profile.
        EXPECT_EQ(0, tb[i].anchoredZoom) << "the host's anchor stays";
    }

    // The mode is not carried either.
    CScopeHost continuous;
    ASSERT_TRUE(SCOPE_SetTraces(continuous.Scope(), host.data(), 3));
    // The profile comes from a sweep display. Loading it into a continuous one succeeds and leaves
    // the mode alone.
    ASSERT_TRUE(Load(continuous.Scope()));
    EXPECT_EQ(SCOPE_MODE_CONTINUOUS, SCOPE_GetMode(continuous.Scope()));
}

TEST_F(ScopeSettings, MissingLinesAreSkippedAndFlagsReadWithBasePrefixes)
{
    CScopeHost host;
    HWND scope = host.Scope();
    const std::vector<SCOPE_Trace> traces = HostTraces(5);
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 5));
    Write("TraceCount", "5");
    // The count says five but only three lines exist. Traces 0, 1 and 3 get the colours 0x100,
    // 0x101 and 0x103; traces 2 and 4 must keep the host's 0xFF0000 through every load below.
    for (int i : {0, 1, 3}) {
        char line[128];
        snprintf(line, sizeof(line), "Name=t%d,Units=V,,0,5,%d,1,0,0,1,10,-10,1,0,0,10,-10,%d", i, 0x100 + i, i);
        Write(("Trace" + std::to_string(i)).c_str(), line);
    }
    struct Case {
        const char* text;
        UINT flags;
    };
    // Decimal 48, hexadecimal 0x30 and octal 060 are one number. Text without a number gives 0,
    // and of 0x1030 the bit 0x1000 is not taken over.
    const Case cases[] = {{"48", 0x30}, {"0x30", 0x30}, {"060", 0x30}, {"garbage", 0}, {"0x1030", 0x30}};
    for (const Case& c : cases) {
        Write("Flags", c.text);
        ASSERT_TRUE(Load(scope));
        EXPECT_EQ(c.flags, SCOPE_GetFlags(scope)) << c.text;
        const std::vector<SCOPE_Trace> now = TracesOf(scope);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(i == 2 || i == 4 ? 0xFF0000u : 0x100u + i, now[i].color) << i;
    }
}

TEST_F(ScopeSettings, EveryTraceOfALargeDisplayTakesItsLine)
{
    CScopeHost host(CScopeHost::Made::CreateScope, NULL, 600, 800);
    HWND scope = host.Scope();
    std::vector<SCOPE_Trace> traces = HostTraces(40);
    for (UINT i = 0; i < traces.size(); ++i)
        traces[i].color = 0x010000 + i;
    ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 40));
    ASSERT_TRUE(Save(scope));
    EXPECT_EQ("40", Value("TraceCount"));

    const std::vector<SCOPE_Trace> fresh = HostTraces(40);
    // Setting fresh traces wipes the colours from the display, so the ones found after the load,
    // up to 0x010027 for the last trace, can only come from the stored lines.
    ASSERT_TRUE(SCOPE_SetTraces(scope, fresh.data(), 40));
    ASSERT_TRUE(Load(scope));
    const std::vector<SCOPE_Trace> now = TracesOf(scope);
    ASSERT_EQ(40u, now.size());
    for (UINT i = 0; i < now.size(); ++i)
        EXPECT_EQ(0x010000u + i, now[i].color) << i;
}

namespace {

// A stored value that a load refuses: the key, its text and the field it would set.
enum class Field { XRange, XMin, LineWidth, Share, Font, TraceCount };
struct BadValue {
    const char* key;
    const char* text;
    Field field;
};

// 1e40 is a valid double but beyond the range of a float. 4294967295 would be -1 as a signed
// 32-bit number, while 4097 is refused although it is an ordinary count. The font has its 13
// numbers but no face name. The Trace0 lines carry the colour 255, which shows that the rest of a
// line is applied. The position in the table is also the case number in the child's markers.
const BadValue BAD_VALUES[] = {
    {"XRange", "nan", Field::XRange},
    {"XRange", "inf", Field::XRange},
    {"XRange", "1e40", Field::XRange},
    {"XMin", "nan", Field::XMin},
    {"XMin", "-inf", Field::XMin},
    {"XMin", "1e40", Field::XMin},
    {"Trace0", "Name=t0,Units=V,,0,2,255,0,0,0,0.5,10,-10,1,0,0,10,-10,0", Field::LineWidth},
    {"Trace0", "Name=t0,Units=V,,0,2,255,1000,0,0,0.5,10,-10,1,0,0,10,-10,0", Field::LineWidth},
    {"Trace0", "Name=t0,Units=V,,0,2,255,1,0,0,0,10,-10,1,0,0,10,-10,0", Field::Share},
    {"Trace0", "Name=t0,Units=V,,0,2,255,1,0,0,-2,10,-10,1,0,0,10,-10,0", Field::Share},
    {"Trace0", "Name=t0,Units=V,,0,2,255,1,0,0,nan,10,-10,1,0,0,10,-10,0", Field::Share},
    {"Trace0", "Name=t0,Units=V,,0,2,255,1,0,0,inf,10,-10,1,0,0,10,-10,0", Field::Share},
    {"Font", "-15, 0, 0, 0, 700, 1, 0, 0, 0, 7, 0, 0, 0", Field::Font},
    {"TraceCount", "4294967295", Field::TraceCount},
    {"TraceCount", "4097", Field::TraceCount},
};

// Saved in one colour slot and then overwritten with 0 on the display, it shows by its return that
// the load went on despite the refused value.
const COLORREF SENTINEL = RGB(0x12, 0x34, 0x56);

}  // namespace

// One refused value on a display whose other settings are good: the field stays, the rest loads.
class ScopeSettingsRefused : public ScopeSettings {
public:
    // The order matters: save good values, plant the bad one over them, move the display away from
    // the saved state, then load. A field that equals its state just before the load was refused;
    // one that equals the saved state was loaded.
    void Run(const BadValue& c)
    {
        SetUp();
        // XMin is only used by a sweep display, so those cases need the non-NULL parameter.
        CScopeHost host(CScopeHost::Made::CreateScope, c.field == Field::XMin ? &SweepHost : NULL);
        HWND scope = host.Scope();
        std::vector<SCOPE_Trace> traces = HostTraces(2);
        ASSERT_TRUE(SCOPE_SetTraces(scope, traces.data(), 2));
        // Good settings first: a sentinel colour, trace lines, X limits.
        SCOPE_SetColor(scope, 5, SENTINEL);
        SCOPE_SetDisplayLimits(scope, 100.0f, 300.0f, NULL);
        ASSERT_TRUE(Save(scope));
        // If the saved right end were already 400, the XRange cases could not tell a kept limit
        // from a loaded one.
        ASSERT_NE(LimitsOf(scope).xMax, 400.0f);
        // The other trace's line, with the share that a reset gives each of two traces.
        Write("Trace1", "Name=t1,Units=V,,1,2,65280,3,0,0,0.5,10,-10,1,0,0,10,-10,1");
        Write(c.key, c.text);
        // The display as it is before the load.
        SCOPE_SetColor(scope, 5, 0);
        SCOPE_SetDisplayLimits(scope, 50.0f, 400.0f, NULL);
        // The limits are read back instead of assumed, so the comparison holds for what the
        // display really shows.
        const Limits before = LimitsOf(scope);
        LOGFONTA fontBefore;
        SCOPE_GetFont(scope, &fontBefore);

        ASSERT_TRUE(Load(scope));
        EXPECT_EQ(SENTINEL, SCOPE_GetColor(scope, 5)) << c.key << "=" << c.text << ": the rest loads";
        const Limits after = LimitsOf(scope);
        const std::vector<SCOPE_Trace> now = TracesOf(scope);
        ASSERT_EQ(2u, now.size());
        switch (c.field) {
        case Field::XRange: EXPECT_EQ(before.xMax, after.xMax) << c.text; break;
        // The ends are judged separately: a refused XMin keeps the left end, while the good XMax
        // of 300 still replaces 400.
        case Field::XMin:
            EXPECT_EQ(before.xMin, after.xMin) << c.text;
            EXPECT_EQ(300.0f, after.xMax) << c.text;
            break;
        case Field::LineWidth:
            EXPECT_EQ(255u, now[0].color) << c.text << ": the rest of the line";
            EXPECT_EQ(1u, now[0].lineWidth) << c.text;
            break;
        case Field::Share:
            EXPECT_EQ(255u, now[0].color) << c.text << ": the rest of the line";
            // The planted Trace1 line has the share 0.5, so the refused trace must also end up
            // with an equal half.
            EXPECT_EQ(now[1].heightShare, now[0].heightShare) << c.text << ": the share a reset gives";
            break;
        case Field::Font: {
            LOGFONTA font;
            SCOPE_GetFont(scope, &font);
            EXPECT_EQ(0, memcmp(&fontBefore, &font, sizeof(font))) << "the default font stays";
            break;
        }
        case Field::TraceCount: EXPECT_EQ(0xFF0000u, now[1].color) << c.text << ": no line is read"; break;
        }
        // 65280 in the planted Trace1 line is 0x00FF00. A refused count is the exception, since
        // then no trace line is applied at all.
        if (c.field != Field::TraceCount) {
            EXPECT_EQ(0x00FF00u, now[1].color) << c.key << "=" << c.text << ": the other trace loads";
        }
    }
};

TEST_F(ScopeSettingsRefused, ValuesTheDisplayCannotShowLeaveTheirFields)
{
    // A fatal failure leaves only Run, so the remaining values are still tried.
    for (const BadValue& c : BAD_VALUES)
        Run(c);
}

// Run by ARefusedValueIsTracedByItsKey as a child under the debug API: each case between markers.
TEST_F(ScopeSettingsRefused, DISABLED_TraceEachCase)
{
    for (size_t i = 0; i < sizeof(BAD_VALUES) / sizeof(BAD_VALUES[0]); ++i) {
        // The marker goes out before the case runs, so all that the case traces follows it. The
        // end marker after the loop closes the last case.
        OutputDebugStringA(("#case " + std::to_string(i) + "\n").c_str());
        Run(BAD_VALUES[i]);
    }
    OutputDebugStringA("#case end\n");
}

TEST(ScopeSettingsTrace, ARefusedValueIsTracedByItsKey)
{
    // A trace viewer would take the lines: the test runs under the trace viewers' lock.
    auto viewer = [] { return FindWindowA("TesselTraceWindow", "TessTrace") != NULL; };
    ASSERT_FALSE(viewer()) << "a trace viewer takes the lines";
    const DebugRun run =
        RunChildUnderDebugger("--gtest_filter=ScopeSettingsRefused.DISABLED_TraceEachCase --gtest_also_run_disabled_tests");
    // Asked again because a viewer could have started during the run and taken lines, which would
    // look like missing traces.
    ASSERT_FALSE(viewer()) << "a trace viewer took the lines";
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(0u, run.exitCode) << "the child's own checks";
    // The lines of each case, by its marker.
    std::vector<std::string> cases;
    // Whatever the child writes before its first marker is dropped. A marker opens a new entry,
    // and the lines after it are joined into that entry.
    for (const std::string& line : run.output) {
        if (line.compare(0, 6, "#case ") == 0)
            cases.push_back("");
        else if (!cases.empty())
            cases.back() += line;
    }
    const size_t n = sizeof(BAD_VALUES) / sizeof(BAD_VALUES[0]);
    // The end marker opens one more, otherwise unused entry. A child that stopped early would
    // leave fewer.
    ASSERT_EQ(n + 1, cases.size());
    for (size_t i = 0; i < n; ++i) {
        EXPECT_NE(std::string::npos, cases[i].find(BAD_VALUES[i].key)) << BAD_VALUES[i].text << ": " << cases[i];
        EXPECT_NE(std::string::npos, cases[i].find("cannot be shown")) << cases[i];
    }
}
