// Exports of the saved settings: the user-visible part of a display's properties as profile
// values (registry values of the section under the profile name).
#include <math.h>

#include <vector>

#include "Profile.h"
#include "StrUtil.h"
#include "Trace.h"
#include "TsScope32.h"
#include "window/SavedSettings.h"
#include "window/ScopeProperties.h"
#include "window/ScopeWindow.h"

namespace {

// A count above this is a damaged value: reading its lines would hold the host for hours.
const unsigned MAX_SAVED_TRACES = 4096;
// Fits the longest key, "Trace4294967295": 15 characters and the terminator.
const int KEY_SIZE = 16;

// The profile values of one section of one profile.
class CSettingsSection {
public:
    // The two names are kept as pointers, not copied, so the caller's strings must outlive the
    // section object.
    CSettingsSection(const char* section, const char* profile)
        : m_section(section), m_profile(profile), m_batch(profile)
    {
    }

    const char* Section() const { return m_section; }
    const char* Profile() const { return m_profile; }

    BOOL ReadText(const char* key, char* text, int size) const
    {
        return TSU_GetProfileString(m_section, key, NULL, text, size, m_profile);
    }

    // Tells a value that is there but unreadable from one that is absent; the text read into the
    // probe is dropped.
    BOOL IsPresent(const char* key) const
    {
        char probe[2];
        return ReadText(key, probe, sizeof(probe));
    }

    // A float setting; a value the display cannot show is reported. Read as text: the float
    // reader makes 0 of "nan" and "inf".
    enum class Stored { Missing, Good, Refused };
    // Writes *value only for Good. After Missing or Refused it still holds what the caller put
    // there, and LoadXLimits relies on this for its fallbacks.
    Stored ReadFloat(const char* key, float* value) const
    {
        char text[64];
        if (!ReadText(key, text, sizeof(text)))
            return Stored::Missing;
        const float v = ParseSettingFloat(text);
        if (!isfinite(v)) {
            Refuse(key, text);
            return Stored::Refused;
        }
        *value = v;
        return Stored::Good;
    }

    // Only writes a trace line; keeping the old setting is up to the caller. Both names may be
    // NULL and are then shown as empty.
    void Refuse(const char* key, const char* what) const
    {
        TSU_Trace("SCOPE_LoadValuesFromINI: [%s] %s of \"%s\" cannot be shown (%s); the setting is not applied\n",
                  m_section ? m_section : "", key, m_profile ? m_profile : "", what);
    }

private:
    const char* m_section;
    const char* m_profile;
    CProfileKeyBatch m_batch;   // every value of the section through one open key
};

void TraceKey(char* key, UINT index)
{
    TSU_StrPrintf(key, KEY_SIZE, "Trace%u", index);
}

// Three traces give TraceCount 3 and the keys Trace0 to Trace2. A trace that cannot be formatted
// leaves its key unwritten but keeps its number, so the keys after it do not shift; LoadTraces
// steps over a line it cannot read.
void SaveTraces(const CSettingsSection& s, const std::vector<SCOPE_Trace>& traces)
{
    TSU_WriteProfileInt(s.Section(), "TraceCount", (int)traces.size(), s.Profile());
    for (UINT i = 0; i < traces.size(); ++i) {
        char key[KEY_SIZE], line[2 * SAVED_TRACE_LINE_SIZE];
        TraceKey(key, i);
        if (FormatTraceLine(traces[i], line, sizeof(line)) >= 0)
            TSU_WriteProfileString(s.Section(), key, line, s.Profile());
    }
}

// Every trace takes the settings of the saved lines that match it; the traces are set again,
// changed or not.
void LoadTraces(HWND scope, const CSettingsSection& s)
{
    // Work is done on a copy of the display's records, and the display sees the result in one
    // SCOPE_SetTraces call at the end. Saved lines change only traces that exist; they add none.
    std::vector<SCOPE_Trace> traces;
    if (!GetAllTraces(scope, &traces) || traces.empty())
        return;
    unsigned count = 0;
    TSU_GetProfileUInt(s.Section(), "TraceCount", 0, &count, s.Profile());
    if (count > MAX_SAVED_TRACES) {
        s.Refuse("TraceCount", "more traces than a display keeps");
        // The loop is skipped, but the unchanged traces are still set again below.
        count = 0;
    }
    static const struct {
        UINT bit;
        const char* what;
    } REFUSALS[] = {
        {REFUSED_LINE_WIDTH, "line width"},
        {REFUSED_HEIGHT_SHARE, "height share"},
        {REFUSED_Y_RANGE, "Y range"},
    };
    for (unsigned i = 0; i < count; ++i) {
        char key[KEY_SIZE], text[SAVED_TRACE_LINE_SIZE];
        TraceKey(key, i);
        SCOPE_Trace line;
        if (!s.ReadText(key, text, sizeof(text)) || !ParseTraceLine(text, &line))
            continue;
        // The lines are matched to traces by MatchTraceLine and not by their number, so a saved
        // Trace0 may apply to a trace at another place. When two lines match the same trace, the
        // later one is applied over the earlier.
        const int match = MatchTraceLine(line, traces.data(), (UINT)traces.size());
        if (match < 0)
            continue;
        // The result has one bit for each refused setting, so a single line can produce up to
        // three reports.
        const UINT refused = TakeTraceLine(&traces[match], line);
        for (const auto& r : REFUSALS) {
            if (refused & r.bit)
                s.Refuse(key, r.what);
        }
    }
    SCOPE_SetTraces(scope, traces.data(), (int)traces.size());
}

// A refused limit keeps the one shown when the load began.
void LoadXLimits(HWND scope, const CSettingsSection& s, const float shown[2])
{
    using Stored = CSettingsSection::Stored;
    if (SCOPE_GetMode(scope) != SCOPE_MODE_SWEEP) {
        // Outside sweep mode the range starts at 0 and only its length is saved. A missing value
        // makes no call at all, while a refused one sets the length shown before the load.
        float range = shown[1];
        if (s.ReadFloat("XRange", &range) != Stored::Missing)
            SCOPE_SetDisplayLimits(scope, 0.0f, range, NULL);
        return;
    }
    // An absent limit is 0 (both absent: the whole sweep).
    float limits[2] = {shown[0], shown[1]};
    const char* const keys[2] = {"XMin", "XMax"};
    // Example with 10 to 50 shown before the load: XMin "nan" and XMax 40 give 10 to 40, because a
    // refused limit keeps its preset. With XMin absent and XMax 40 the result is 0 to 40.
    for (int i = 0; i < 2; ++i) {
        if (s.ReadFloat(keys[i], &limits[i]) == Stored::Missing)
            limits[i] = 0.0f;
    }
    SCOPE_SetDisplayLimits(scope, limits[0], limits[1], NULL);
}

}  // namespace

// The properties and traces are all fetched before the first value is written, so a failed fetch
// leaves the saved settings as they were.
BOOL WINAPI SCOPE_SerializeToINI(HWND scope, const char* section, const char* profile, int* error)
{
    if (!CheckScopeHandle(scope, error))
        return FALSE;
    return ScopeCall(scope, FALSE, [&](CScopeEntry&) {
        SCOPE_Properties props;
        std::vector<SCOPE_Trace> traces;
        if (!GetAllProperties(scope, &props, &traces, error))
            return FALSE;
        CSettingsSection s(section, profile);
        // The zoom-area bit lasts one drag: a load must not start one.
        TSU_WriteProfileHex(section, "Flags", props.flags & ~SCOPE_FLAG_ZOOM_AREA, profile);
        for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i) {
            char key[KEY_SIZE];
            TSU_StrPrintf(key, sizeof(key), "Color%u", i);
            TSU_WriteProfileHex(section, key, props.colors[i], profile);
        }
        TSU_WriteProfileInt(section, "YAxisWidth", props.yAxisWidth, profile);
        TSU_WriteProfileInt(section, "EraseStrategy", props.eraseStrategy, profile);
        TSU_WriteProfileFont(section, "Font", &props.font, profile);
        SaveTraces(s, traces);
        // The mode decides which keys are written, and LoadXLimits picks its keys by the mode of
        // the display being loaded. Settings saved in one mode therefore give no X limits to a
        // display in the other, unless the section also holds that mode's keys.
        if (props.mode == SCOPE_MODE_SWEEP) {
            TSU_WriteProfileFloat(section, "XMin", props.xMin, profile);
            TSU_WriteProfileFloat(section, "XMax", props.xMax, profile);
        } else {
            TSU_WriteProfileFloat(section, "XRange", props.xMax, profile);
        }
        return TRUE;
    });
}

// Resets the display first and then applies the values found one by one. Settings without a saved
// value thus mostly end at what the reset left, not at what was shown before the load; the X
// limits have rules of their own in LoadXLimits.
BOOL WINAPI SCOPE_LoadValuesFromINI(HWND scope, const char* section, const char* profile, int* error)
{
    if (!CheckScopeHandle(scope, error))
        return FALSE;
    return ScopeCall(scope, FALSE, [&](CScopeEntry&) {
        float shown[2] = {0.0f, 0.0f};
        // Must come before the reset, since LoadXLimits falls back on the limits the user was
        // seeing.
        SCOPE_GetDisplayLimits(scope, &shown[0], &shown[1]);
        SCOPE_ResetToDefaults(scope);
        CSettingsSection s(section, profile);
        unsigned long value = 0;
        if (TSU_GetProfileULong(section, "Flags", 0, &value, profile))
            SCOPE_SetFlags(scope, SCOPE_OP_SET, (UINT)value & ~SCOPE_FLAG_ZOOM_AREA);
        for (UINT i = 0; i < SCOPE_COLOR_COUNT; ++i) {
            char key[KEY_SIZE];
            TSU_StrPrintf(key, sizeof(key), "Color%u", i);
            if (TSU_GetProfileULong(section, key, 0, &value, profile))
                SCOPE_SetColor(scope, i, (COLORREF)value);
        }
        LOGFONTA font;
        // Three outcomes: a readable font is set, one that is present but unreadable is reported,
        // and an absent one is passed over in silence.
        if (TSU_GetProfileFont(section, "Font", NULL, &font, profile))
            SCOPE_SetFont(scope, &font, FALSE);
        else if (s.IsPresent("Font"))
            s.Refuse("Font", "not the 14 fields of a font");
        LoadTraces(scope, s);
        int width = 0;
        if (TSU_GetProfileInt(section, "YAxisWidth", 0, &width, profile))
            SCOPE_SetYAxisWidth(scope, width);
        // Unlike the values above, the strategy is set even when none is saved, then as
        // SCOPE_ERASE_RUN.
        unsigned strategy = SCOPE_ERASE_RUN;
        TSU_GetProfileUInt(section, "EraseStrategy", SCOPE_ERASE_RUN, &strategy, profile);
        SetDisplayEraseStrategy(scope, (int)strategy);
        LoadXLimits(scope, s, shown);
        return TRUE;
    });
}
