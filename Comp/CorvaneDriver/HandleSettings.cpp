// Loading and saving every persistent setting of the handle, in a configuration file or in the
// registry store.
#include "AmplifierHandle.h"

#include <string.h>

#include "Profile.h"

namespace {

// The profile module's INI switch for the duration of one load or save.
class CIniSwitch
{
public:
    explicit CIniSwitch(BOOL on) : m_bPrevious(TSU_SetUseIniFiles(on)) {}
    ~CIniSwitch() { TSU_SetUseIniFiles(m_bPrevious); }
    CIniSwitch(const CIniSwitch&) = delete;
    CIniSwitch& operator=(const CIniSwitch&) = delete;

private:
    BOOL m_bPrevious;
};

// A configuration file holds amplifier settings when its SYSTEM section has the audio switch.
bool HoldsAmplifierSettings(const char* path)
{
    const char kMissing[] = "NOT_FOUND";
    char text[512];
    GetPrivateProfileStringA("SYSTEM", "TSC_PROP_AUDIO_ENBL", kMissing, text, sizeof(text), path);
    return strncmp(text, kMissing, sizeof(text)) != 0;
}

}  // namespace

BOOL CAmplifierHandle::LoadProperties(const char* name, const char* appKey, BOOL bFile)
{
    return StoreSettings(name, appKey, bFile, true);
}

BOOL CAmplifierHandle::SaveProperties(const char* name, const char* appKey, BOOL bFile)
{
    return StoreSettings(name, appKey, bFile, false);
}

BOOL CAmplifierHandle::StoreSettings(const char* name, const char* appKey, BOOL bFile, bool load)
{
    if (!m_pDevice->IsOpen())
        return SetError(TSC_ERROR_DEVICE_NOT_OPEN);

    // In a file the sections stand alone; in the registry the name is their prefix.
    const char* prefix = name;
    const char* store = appKey;
    char path[MAX_PATH];
    if (bFile) {
        // The profile functions would put a bare file name into the Windows folder.
        DWORD length = name != NULL ? GetFullPathNameA(name, MAX_PATH, path, NULL) : 0;
        if (length == 0 || length >= MAX_PATH)
            return SetError(TSC_ERROR_INVALID_CONFIG_FILE);
        prefix = NULL;
        store = path;
    }

    CIniSwitch ini(bFile);
    if (load && bFile && !HoldsAmplifierSettings(path))
        return SetError(TSC_ERROR_INVALID_CONFIG_FILE);
    // A load reads some thousand keys of a few dozen sections: each section is read once from
    // a file, and opened once in the registry.
    CProfileReadCache sections(bFile ? path : NULL);
    CProfileKeyBatch keys(bFile ? NULL : store);

    typedef BOOL (CPropertySet::*SetStep)(const char*, const char*);
    typedef BOOL (CScaledOutputCache::*CacheStep)(const char*, const char*);
    SetStep setStep = load ? &CPropertySet::Load : &CPropertySet::Save;
    CacheStep cacheStep = load ? &CScaledOutputCache::Load : &CScaledOutputCache::Save;

    // Channels before the outputs whose digits follow their modes; the system set last.
    CPropertySet* sets[] = {&m_channels[0], &m_channels[1], &m_outputs[0], &m_outputs[1]};
    BOOL ok = TRUE;
    for (CPropertySet* set : sets)
        ok = Run(set, setStep, prefix, store) && ok;
    for (UINT output = 0; output < OUTPUT_COUNT; ++output)
        ok = OnCache(output, cacheStep, prefix, store) && ok;
    ok = Run(static_cast<CPropertySet*>(&m_system), setStep, prefix, store) && ok;
    return ok;
}
