/*
 * Keeps a table of output settings indexed by mode and signal, fills it from the amplifier through
 * the bound property set, and plays entries back through that same set. Bind has to come first:
 * without a set, saving, restoring, loading and storing just return FALSE. SaveCurrent and
 * SaveEntry copy from the set into the table; Restore picks the signal of a mode and hands over to
 * ApplyEntry, which sends the entry. Load fills the table from defaults or from the store and ends
 * in Restore, while Save begins with SaveCurrent, so that what is written includes the settings of
 * the moment.
 */
#include "ScaledOutputCache.h"

#include "DriverModule.h"
#include "ModeNames.h"
#include "Profile.h"
#include "StrUtil.h"

#include <math.h>
#include <string.h>

namespace {

const char kLastModeKey[] = "LAST_MODE";
const char kInUseKey[] = "IN_USE";

// The signal of each mode when nothing is remembered, per output.
const UINT kDefaultSignal[2][TSC_MODE_COUNT] = {
    {2, 2, 2, 10, 2, 2},
    {8, 8, 8, 11, 3, 11},
};

// Sections of the memory: [prefix\]CACHE_SCALED_OUTPUT, then \SOCHANNELn\<mode>, then
// \<signal name>.
class CacheSection {
public:
    // Builds the common start of the section names once; the other methods cut the text back to it
    // and append. One buffer serves them all, so a returned pointer shows the new name after the
    // next call: use it up before asking for another section.
    CacheSection(const char* prefix)
    {
        TSU_StrPrintf(m_text, sizeof m_text, "%s%sCACHE_SCALED_OUTPUT", prefix ? prefix : "",
                      prefix ? "\\" : "");
        // A null prefix adds no backslash, so the length has to be measured after formatting.
        m_rootLength = strlen(m_text);
    }
    const char* Root()
    {
        m_text[m_rootLength] = '\0';
        return m_text;
    }
    const char* Mode(int output, UINT mode)
    {
        // Drops what an earlier call appended; otherwise the names would pile up behind each
        // other.
        Root();
        // Outputs count from 0 in the code but from 1 in the store: output 0 is SOCHANNEL1, output
        // 1 is SOCHANNEL2.
        TSU_StrPrintf(m_text + m_rootLength, sizeof m_text - m_rootLength, "\\SOCHANNEL%d\\%s",
                      output + 1, TSC_ModeName(mode));
        return m_text;
    }
    const char* Signal(int output, UINT mode, UINT signal)
    {
        // The signal's section lies below the mode's, so the mode part is rebuilt first and the
        // name goes behind it. The signal indexes the table unchecked; callers keep it below
        // TSC_SIGNAL_COUNT.
        Mode(output, mode);
        size_t length = strlen(m_text);
        TSU_StrPrintf(m_text + length, sizeof m_text - length, "\\%s",
                      TSC_SignalTable[signal].pszName);
        return m_text;
    }

private:
    char m_text[512];
    size_t m_rootLength;
};

// A stored filter or gain is a non-negative finite number; a zero level any finite number.
double Checked(double stored, double fallback, bool mayBeNegative)
{
    // NaN and the infinities give the fallback even where negatives are allowed. A stored -0.2
    // survives as a zero level, but as a gain or a filter it gives way to the default.
    return isfinite(stored) && (mayBeNegative || stored >= 0.0) ? stored : fallback;
}

}  // namespace

CScaledOutputCache::CScaledOutputCache()
{
    // Index 0 is a valid signal, so GetCurrentSignal and Restore stay within the table even before
    // Load.
    memset(m_currentSignal, 0, sizeof m_currentSignal);
    memset(m_entries, 0, sizeof m_entries);
}

void CScaledOutputCache::Bind(int output, CScaledOutputPropertySet* set)
{
    m_nOutput = output;
    m_pSet = set;
}

UINT CScaledOutputCache::DefaultSignal(int output, UINT mode)
{
    // Output 1 takes the second row, any other number the first: mode 3 gives 11 for output 1 and
    // 10 for output 0. A mode past the table takes the current-clamp column.
    return kDefaultSignal[output == 1 ? 1 : 0][mode < TSC_MODE_COUNT ? mode : TSC_MODE_ICLAMP];
}

bool CScaledOutputCache::CheckMode(UINT mode)
{
    // Error codes are kept on the set, so without one there is nowhere to put a code.
    if (m_pSet == NULL)
        return false;
    return mode < TSC_MODE_COUNT || m_pSet->SetError(TSC_ERROR_INVALID_MODE);
}

bool CScaledOutputCache::CheckModeAndSignal(UINT mode, UINT signal)
{
    // The mode is judged first; when both are out of range, the set reports the mode.
    if (!CheckMode(mode))
        return false;
    return signal < TSC_SIGNAL_COUNT || m_pSet->SetError(TSC_ERROR_INVALID_SIGNAL);
}

const char* CScaledOutputCache::KeyName(int id)
{
    // Load and Save both take the store key from the property itself, so they agree on it. A
    // renamed property would no longer find values stored under its old name.
    const CProperty* p = m_pSet->GetProperties().Find(id);
    return p ? p->GetName() : "";
}

void CScaledOutputCache::FillDefaults(TSC_ScaledOutputCacheEntry* entry, UINT mode)
{
    // The mode only selects the property side, so the defaults are the same for every signal of a
    // mode.
    auto side = [this, mode](int id) { return m_pSet->FindProperty(id, mode); };
    entry->dGain = side(TSC_PROP_SIGNAL_GAINCOMBINED)->GetDefault();
    entry->nLPFType = (int)side(TSC_PROP_SIGNAL_LPFTYPE)->GetDefault();
    entry->dLPF = side(TSC_PROP_SIGNAL_LPF)->GetDefault();
    entry->dHPF = side(TSC_PROP_SIGNAL_HPF)->GetDefault();
    entry->dZeroLevel = side(TSC_PROP_SIGNAL_ZERO_LEVEL)->GetDefault();
    entry->bZeroEnable = side(TSC_PROP_SIGNAL_ZERO_ENBL)->GetDefault() != 0.0;
    memset(entry->reserved, 0, sizeof entry->reserved);
}

/* ---- Remembering and restoring --------------------------------------------------------------- */

BOOL CScaledOutputCache::SaveCurrent(UINT mode)
{
    if (!CheckMode(mode))
        return FALSE;
    // Reported as success because Save passes this result on, and having nothing to remember yet
    // is no failure.
    if (!m_pSet->IsReady())
        return TRUE;
    UINT signal;
    if (!m_pSet->GetSignal(&signal, mode))
        return FALSE;
    // Checked before the signal is stored, since Restore later uses m_currentSignal as an index
    // without another look at its source.
    if (signal >= TSC_SIGNAL_COUNT)
        return m_pSet->SetError(TSC_ERROR_INVALID_SIGNAL);
    m_currentSignal[mode] = (int)signal;
    return SaveEntry(signal, mode);
}

BOOL CScaledOutputCache::Restore(UINT mode)
{
    if (!CheckMode(mode))
        return FALSE;
    // Set before anything is sent, so the mode counts as the last one even when the amplifier
    // refuses a setting.
    m_nLastMode = (int)mode;
    const UINT signal = (UINT)m_currentSignal[mode];
    BOOL ok = m_pSet->SetSignal(signal, mode);
    // ApplyEntry stands left of the && so that the settings go out even if the signal was refused;
    // the result still tells of either failure.
    return ApplyEntry(signal, mode) && ok;
}

BOOL CScaledOutputCache::SaveEntry(UINT signal, UINT mode)
{
    if (!CheckModeAndSignal(mode, signal))
        return FALSE;
    if (!m_pSet->IsReady())
        return TRUE;
    TSC_ScaledOutputCacheEntry& entry = m_entries[mode][signal];
    // Marks the entry for Save before the reads, so it stays marked when one of them fails.
    entry.bInUse = TRUE;
    double gain = 0, lpf = 0, hpf = 0, level = 0;
    UINT type = 0;
    BOOL zero = FALSE;
    // In this chain the call comes before && ok, so one failing read does not keep the later ones
    // from running. The type is read ahead of the cut-off because the cut-off is then looked up in
    // the list belonging to that type.
    BOOL ok = m_pSet->GetGain(&gain, mode);
    ok = m_pSet->GetLPFType(&type, mode) && ok;   // selects the low-pass list of the type too
    ok = m_pSet->GetLPF(&lpf, mode) && ok;
    ok = m_pSet->GetHPF(&hpf, mode) && ok;
    ok = m_pSet->GetZeroEnable(&zero, mode) && ok;
    ok = m_pSet->GetZeroLevel(&level, mode) && ok;
    entry.dGain = gain;
    entry.nLPFType = (int)type;
    entry.dLPF = lpf;
    entry.dHPF = hpf;
    entry.bZeroEnable = zero ? 1 : 0;
    entry.dZeroLevel = level;
    memset(entry.reserved, 0, sizeof entry.reserved);
    return ok;
}

BOOL CScaledOutputCache::ApplyEntry(UINT signal, UINT mode)
{
    if (!CheckModeAndSignal(mode, signal))
        return FALSE;
    // Only remembers the signal. Sending it is the business of Restore, which does so before
    // calling here.
    m_currentSignal[mode] = (int)signal;
    const TSC_ScaledOutputCacheEntry& entry = m_entries[mode][signal];
    // The gain goes first because SetGain also sets the range of the zero level, which is sent
    // last.
    BOOL ok = m_pSet->SetGain(entry.dGain, mode);
    ok = m_pSet->SetLPFType((UINT)entry.nLPFType, mode) && ok;
    ok = m_pSet->SetLPF(entry.dLPF, mode) && ok;
    ok = m_pSet->SetHPF(entry.dHPF, mode) && ok;
    return m_pSet->SetZero(entry.bZeroEnable, entry.dZeroLevel, mode) && ok;
}

BOOL CScaledOutputCache::GetEntry(TSC_ScaledOutputCacheEntry* entry, UINT signal, UINT mode)
{
    if (!CheckModeAndSignal(mode, signal))
        return FALSE;
    if (entry == NULL)
        return m_pSet->SetError(TSC_ERROR_INVALID_PARAMETER);
    *entry = m_entries[mode][signal];
    return TRUE;
}

/* ---- Settings store -------------------------------------------------------------------------- */

BOOL CScaledOutputCache::Load(const char* prefix, const char* file)
{
    if (m_pSet == NULL)
        return FALSE;
    // The store is not touched under the default name. FillDefaults leaves bInUse alone, so
    // entries marked earlier stay marked and a later Save writes them with the default values.
    if (TSC_IsDefaultConfigName(prefix)) {
        for (UINT mode = 0; mode < TSC_MODE_COUNT; ++mode) {
            m_currentSignal[mode] = (int)DefaultSignal(m_nOutput, mode);
            for (TSC_ScaledOutputCacheEntry& entry : m_entries[mode])
                FillDefaults(&entry, mode);
        }
        m_nLastMode = TSC_MODE_ICLAMP;
        return Restore(TSC_MODE_ICLAMP);
    }

    CacheSection section(prefix);
    UINT lastMode = TSC_MODE_ICLAMP;
    TSU_GetProfileUInt(section.Root(), kLastModeKey, TSC_MODE_ICLAMP, &lastMode, file);
    // Restore would refuse a mode outside the table, so a bad stored number is replaced here.
    if (lastMode >= TSC_MODE_COUNT)
        lastMode = TSC_MODE_ICLAMP;

    for (UINT mode = 0; mode < TSC_MODE_COUNT; ++mode) {
        const UINT fallback = DefaultSignal(m_nOutput, mode);
        UINT signal = fallback;
        TSU_GetProfileUInt(section.Mode(m_nOutput, mode), KeyName(TSC_PROP_SIGNAL), fallback,
                           &signal, file);
        m_currentSignal[mode] = (int)(signal < TSC_SIGNAL_COUNT ? signal : fallback);

        // Runs over all signals, in use or not, since ApplyEntry may be asked for any of them.
        // With 6 modes and 18 signals that is 108 sections.
        for (UINT s = 0; s < TSC_SIGNAL_COUNT; ++s) {
            const char* name = section.Signal(m_nOutput, mode, s);
            TSC_ScaledOutputCacheEntry defaults = {};
            FillDefaults(&defaults, mode);
            // An entry not in use still takes the values found in its section. The section then
            // goes, so the next Load finds the defaults there.
            TSC_ScaledOutputCacheEntry& entry = m_entries[mode][s];
            entry = defaults;

            // Any key of ours tells that the section is there (and may have to go).
            BOOL present = FALSE;
            BOOL inUse = FALSE;
            // The |= does not short-circuit: every key is read, and one hit is enough to count the
            // section as present.
            present |= TSU_GetProfileBool(name, kInUseKey, FALSE, &inUse, file);
            entry.bInUse = inUse ? TRUE : FALSE;
            double v;
            present |= TSU_GetProfileDouble(name, KeyName(TSC_PROP_SIGNAL_GAINCOMBINED),
                                            defaults.dGain, &v, file);
            entry.dGain = Checked(v, defaults.dGain, false);
            present |= TSU_GetProfileDouble(name, KeyName(TSC_PROP_SIGNAL_LPF), defaults.dLPF, &v,
                                            file);
            entry.dLPF = Checked(v, defaults.dLPF, false);
            present |= TSU_GetProfileDouble(name, KeyName(TSC_PROP_SIGNAL_HPF), defaults.dHPF, &v,
                                            file);
            entry.dHPF = Checked(v, defaults.dHPF, false);
            present |= TSU_GetProfileDouble(name, KeyName(TSC_PROP_SIGNAL_ZERO_LEVEL),
                                            defaults.dZeroLevel, &v, file);
            entry.dZeroLevel = Checked(v, defaults.dZeroLevel, true);
            UINT type = (UINT)defaults.nLPFType;
            present |= TSU_GetProfileUInt(name, KeyName(TSC_PROP_SIGNAL_LPFTYPE), type, &type, file);
            // Compared while still unsigned, so a large stored number cannot slip through as a
            // negative type.
            entry.nLPFType = type < CScaledOutputPropertySet::LPF_TYPE_COUNT ? (int)type
                                                                             : defaults.nLPFType;
            bool zero = defaults.bZeroEnable != 0;
            present |= TSU_GetProfileByteBool(name, KeyName(TSC_PROP_SIGNAL_ZERO_ENBL), zero, &zero,
                                              file);
            entry.bZeroEnable = zero ? 1 : 0;

            // Removing a section rewrites the whole file: only sections that are there.
            if (!inUse && present)
                TSU_WriteProfileString(name, NULL, NULL, file);
        }
    }
    return Restore(lastMode);
}

BOOL CScaledOutputCache::Save(const char* prefix, const char* file)
{
    if (m_pSet == NULL)
        return FALSE;
    // Taken before writing so that the table is current. The result is held back: a failed read
    // does not stop the rest of the memory from being stored.
    BOOL ok = SaveCurrent((UINT)m_nLastMode);

    CacheSection section(prefix);
    BOOL written = TSU_WriteProfileInt(section.Root(), kLastModeKey, m_nLastMode, file);
    for (UINT mode = 0; mode < TSC_MODE_COUNT; ++mode) {
        // The write stands before && written, so one failed key does not keep the others from
        // being tried.
        written = TSU_WriteProfileInt(section.Mode(m_nOutput, mode), KeyName(TSC_PROP_SIGNAL),
                                      m_currentSignal[mode], file) && written;
        for (UINT s = 0; s < TSC_SIGNAL_COUNT; ++s) {
            const TSC_ScaledOutputCacheEntry& entry = m_entries[mode][s];
            if (!entry.bInUse)
                continue;
            const char* name = section.Signal(m_nOutput, mode, s);
            // Pairs the property with its value, so that a value cannot land under the key of
            // another.
            const struct {
                int id;
                double value;
            } doubles[] = {{TSC_PROP_SIGNAL_GAINCOMBINED, entry.dGain},
                           {TSC_PROP_SIGNAL_LPF, entry.dLPF},
                           {TSC_PROP_SIGNAL_HPF, entry.dHPF},
                           {TSC_PROP_SIGNAL_ZERO_LEVEL, entry.dZeroLevel}};
            written = TSU_WriteProfileBool(name, kInUseKey, TRUE, file) && written;
            for (const auto& d : doubles)
                written = TSU_WriteProfileDouble(name, KeyName(d.id), d.value, file) && written;
            written = TSU_WriteProfileInt(name, KeyName(TSC_PROP_SIGNAL_LPFTYPE), entry.nLPFType,
                                          file) && written;
            written = TSU_WriteProfileByteBool(name, KeyName(TSC_PROP_SIGNAL_ZERO_ENBL),
                                               entry.bZeroEnable != 0, file) && written;
        }
    }
    // A failed write outranks a failed read: its code replaces the one SaveCurrent left on the
    // set.
    if (!written)
        return m_pSet->SetError(TSC_ERROR_INVALID_CONFIG_FILE);
    return ok;
}
