#pragma once
// The memory of one scaled output: per amplifier mode the signal it carried, and per mode and
// signal the gain, filters and zero in use, so that choosing a signal again, or returning to a
// mode, brings its settings back. The memory persists in the settings store under
// CACHE_SCALED_OUTPUT\SOCHANNELn\<mode>[\<signal name>].
//
// Failures are reported through the output's set: its last error holds the code.
#include "ScaledOutputPropertySet.h"

class CScaledOutputCache {
public:
    CScaledOutputCache();
    CScaledOutputCache(const CScaledOutputCache&) = delete;
    CScaledOutputCache& operator=(const CScaledOutputCache&) = delete;

    void Bind(int output, CScaledOutputPropertySet* set);

    // Modes 0 to 5 (else 9013), signals 0 to 17 (else 9014): nothing out of range is indexed.
    // Remembers the output's present signal and its settings for the mode; nothing while the set
    // is not ready. A signal the amplifier reports out of range fails with 9014.
    BOOL SaveCurrent(UINT mode);
    // Brings back the mode's signal and its settings; the mode becomes the last mode.
    BOOL Restore(UINT mode);
    // Reads the output's settings into the entry of the signal and mode (nothing while the set is
    // not ready). A field whose read fails is stored as 0.
    BOOL SaveEntry(UINT signal, UINT mode);
    // Sends the entry's settings to the output, in use or not, and remembers the signal.
    BOOL ApplyEntry(UINT signal, UINT mode);
    BOOL GetEntry(TSC_ScaledOutputCacheEntry* entry, UINT signal, UINT mode);

    // Under the default configuration name every mode takes its default signal and every entry
    // the defaults; otherwise the memory is read, values that could not be in use taking the
    // defaults, and the sections of entries not in use are removed. Then the last mode is
    // restored; its result is the result.
    BOOL Load(const char* prefix, const char* file);
    // Remembers the present settings first, then writes the memory (entries in use only). FALSE
    // with 9026 on the set when a value could not be written.
    BOOL Save(const char* prefix, const char* file);

    int GetLastMode() const { return m_nLastMode; }
    int GetCurrentSignal(UINT mode) const { return mode < TSC_MODE_COUNT ? m_currentSignal[mode] : -1; }
    // The signal a mode starts with when nothing is remembered.
    static UINT DefaultSignal(int output, UINT mode);

private:
    bool CheckMode(UINT mode);
    bool CheckModeAndSignal(UINT mode, UINT signal);
    // The defaults of the mode's side of the output's properties; bInUse unchanged.
    void FillDefaults(TSC_ScaledOutputCacheEntry* entry, UINT mode);
    const char* KeyName(int id);

    int m_nOutput = 0;
    int m_currentSignal[TSC_MODE_COUNT];
    TSC_ScaledOutputCacheEntry m_entries[TSC_MODE_COUNT][TSC_SIGNAL_COUNT];
    CScaledOutputPropertySet* m_pSet = nullptr;
    int m_nLastMode = TSC_MODE_ICLAMP;
};
