// Registry reads and writes of one profile with its section keys held open: a load or save of
// some hundred values in a few dozen sections opens each section once, not the whole path
// (four keys, each a round trip to the registry's server) for every value.
#include "Profile.h"
#include "ProfileKeyBatch.h"
#include "RegistryKey.h"

#include <ctype.h>
#include <string.h>

#include <map>
#include <memory>
#include <string>

namespace {

std::string Lower(const char* text)
{
    std::string lower(text);
    for (char& c : lower)
        c = (char)tolower((unsigned char)c);
    return lower;
}

typedef std::unique_ptr<CRegistryKey> KeyPtr;

struct HeldKey {
    KeyPtr key;
    BOOL write = FALSE;
    // An open that failed fails again for the rest of the batch (a section whose name the
    // registry refuses would otherwise cost a round trip for each of its values).
    bool failed[2] = {false, false};  // read, write
};

class CKeyBatch {
public:
    explicit CKeyBatch(const char* profile) : m_profile(profile) {}

    bool Covers(const char* profile) const
    {
        return profile != NULL && _stricmp(profile, m_profile.c_str()) == 0;
    }

    HKEY Section(const char* section, BOOL write)
    {
        if (section == NULL)
            return NULL;
        FollowPlace();
        HeldKey& held = m_sections[Lower(section)];
        if (held.key != NULL && (held.write || !write))
            return held.key->GetHandle();
        bool& failed = held.failed[write ? 1 : 0];
        if (!failed && BelowFailed(section, write))
            failed = true;
        HKEY profileKey = failed ? NULL : ProfileKey(write);
        HKEY key = profileKey != NULL ? TSU_CreateSectionKey(profileKey, section, write) : NULL;
        if (key == NULL) {
            failed = true;
            return NULL;
        }
        held.key.reset(new CRegistryKey(key));
        held.write = write;
        return key;
    }

    void Release()
    {
        m_sections.clear();
        for (auto& key : m_profileKeys)
            key.reset();
    }

private:
    // A section below one that could not be opened cannot be opened either (a name the registry
    // refuses fails for every section below it).
    bool BelowFailed(const char* section, BOOL write) const
    {
        const std::string name = Lower(section);
        for (size_t end = name.find('\\'); end != std::string::npos; end = name.find('\\', end + 1)) {
            auto found = m_sections.find(name.substr(0, end));
            if (found != m_sections.end() && found->second.failed[write ? 1 : 0])
                return true;
        }
        return false;
    }

    // The root and the base key may change between two values: the keys of the old place go.
    void FollowPlace()
    {
        const char* root = TSU_GetRegistryRoot();
        HKEY base = TSU_GetRegistryBaseKey();
        if (root != NULL && root == m_root && base == m_base)
            return;
        Release();
        m_root = root != NULL ? root : "";
        m_base = base;
    }

    HKEY ProfileKey(BOOL write)
    {
        // A profile key open for writing serves reads as well.
        if (!write && m_profileKeys[1] != NULL && m_profileKeys[1]->GetHandle() != NULL)
            return m_profileKeys[1]->GetHandle();
        KeyPtr& key = m_profileKeys[write ? 1 : 0];
        if (key == NULL)   // tried once per place, also when it failed
            key.reset(new CRegistryKey(TSU_OpenProfileFileKey(m_profile.c_str(), write)));
        return key->GetHandle();
    }

    std::string m_profile;
    std::string m_root;
    HKEY m_base = NULL;
    KeyPtr m_profileKeys[2];                    // read, write
    std::map<std::string, HeldKey> m_sections;  // by lower-case section path
};

// Per module, as the rest of the profile state.
CKeyBatch* g_batch;

}  // namespace

CProfileKeyBatch::CProfileKeyBatch(const char* profile)
{
    if (g_batch == NULL && profile != NULL) {
        g_batch = new CKeyBatch(profile);
        m_owner = true;
    }
}

CProfileKeyBatch::~CProfileKeyBatch()
{
    if (m_owner) {
        delete g_batch;
        g_batch = NULL;
    }
}

BOOL TSU_IsProfileHeld(const char* profile)
{
    return g_batch != NULL && g_batch->Covers(profile);
}

HKEY TSU_HeldSectionKey(const char* section, const char* profile, BOOL write)
{
    return TSU_IsProfileHeld(profile) ? g_batch->Section(section, write) : NULL;
}

void TSU_ReleaseHeldKeys()
{
    if (g_batch != NULL)
        g_batch->Release();
}
