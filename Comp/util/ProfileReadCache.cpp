// Reads of one INI file answered from memory while a CProfileReadCache lives: the file's
// section names are read once and each section once, and every key is then looked up in
// memory with the text the system's reader would have given. A settings load reads well over
// a thousand keys, most of them in sections the file does not hold.
#include "Profile.h"
#include "ProfileReadCache.h"
#include "StrUtil.h"

#include <ctype.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string Lower(const char* text)
{
    std::string lower(text != NULL ? text : "");
    for (char& c : lower)
        c = (char)tolower((unsigned char)c);
    return lower;
}

// A list of zero-terminated texts ended by an empty one, as the section readers return it.
template <class Reader>
std::vector<std::string> ReadList(Reader read)
{
    std::vector<char> buffer(4096);
    for (;;) {
        DWORD length = read(buffer.data(), (DWORD)buffer.size());
        // A full buffer comes back as its size minus two: read again into a larger one.
        if (length + 2 < buffer.size() || buffer.size() >= (1u << 24)) {
            std::vector<std::string> texts;
            for (const char* p = buffer.data(); p < buffer.data() + length && *p; p += strlen(p) + 1)
                texts.push_back(p);
            return texts;
        }
        buffer.resize(buffer.size() * 2);
    }
}

struct Entry {
    std::string key;   // lower case
    std::string value;
};

class CIniSnapshot {
public:
    explicit CIniSnapshot(const char* path) : m_path(path) {}

    bool Covers(const char* profile) const { return profile != NULL && _stricmp(profile, m_path.c_str()) == 0; }
    void Forget()
    {
        m_namesRead = false;
        m_names.clear();
        m_sections.clear();
    }
    // The entry's text, as GetPrivateProfileString gives it; NULL for a missing entry.
    const std::string* Find(const char* section, const char* key)
    {
        const std::string wanted = Lower(key);
        for (const Entry& entry : Section(section)) {
            if (entry.key == wanted)
                return &entry.value;   // the first of equal keys, as the system reads
        }
        return NULL;
    }

private:
    const std::vector<Entry>& Section(const char* section)
    {
        const std::string name = Lower(section);
        auto found = m_sections.find(name);
        if (found != m_sections.end())
            return found->second;
        if (!m_namesRead) {
            for (const std::string& held : ReadList([this](char* buffer, DWORD size) {
                     return GetPrivateProfileSectionNamesA(buffer, size, m_path.c_str());
                 }))
                m_names[Lower(held.c_str())] = true;
            m_namesRead = true;
        }
        std::vector<Entry>& entries = m_sections[name];
        if (m_names.count(name) == 0)
            return entries;
        for (const std::string& line : ReadList([&](char* buffer, DWORD size) {
                 return GetPrivateProfileSectionA(section, buffer, size, m_path.c_str());
             })) {
            const size_t equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            Entry entry{Lower(line.substr(0, equals).c_str()), line.substr(equals + 1)};
            // The string reader takes off one pair of enclosing quotes; the section reader not.
            const std::string& v = entry.value;
            if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
                entry.value = v.substr(1, v.size() - 2);
            entries.push_back(entry);
        }
        return entries;
    }

    std::string m_path;
    bool m_namesRead = false;
    std::map<std::string, bool> m_names;
    std::map<std::string, std::vector<Entry>> m_sections;
};

// Per module, as the rest of the profile state.
CIniSnapshot* g_snapshot;

}  // namespace

CProfileReadCache::CProfileReadCache(const char* path)
{
    if (g_snapshot == NULL && path != NULL) {
        g_snapshot = new CIniSnapshot(path);
        m_owner = true;
    }
}

CProfileReadCache::~CProfileReadCache()
{
    if (m_owner) {
        delete g_snapshot;
        g_snapshot = NULL;
    }
}

TSU_CachedRead TSU_ReadCachedIniString(const char* section, const char* key, char* text, int size,
                                       const char* profile)
{
    if (g_snapshot == NULL || !g_snapshot->Covers(profile) || section == NULL || key == NULL)
        return TSU_CACHE_NOT_HELD;
    const std::string* value = g_snapshot->Find(section, key);
    if (value == NULL)
        return TSU_CACHE_MISSING;
    TSU_StrCopy(text, value->c_str(), size);
    return TSU_CACHE_FOUND;
}

void TSU_ForgetCachedIni(const char* profile)
{
    if (g_snapshot != NULL && (profile == NULL || g_snapshot->Covers(profile)))
        g_snapshot->Forget();
}
