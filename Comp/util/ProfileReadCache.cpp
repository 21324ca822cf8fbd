// Reads of one INI file answered from memory while a CProfileReadCache lives: the file's
// section names are read once and each section once, and every key is then looked up in
// memory with the text the system's reader would have given. A settings load reads well over
// a thousand keys, most of them in sections the file does not hold. The few reads whose answer
// the section reader cannot show (comment keys, quoted or other than ASCII texts, one-byte
// buffers) go to the system's reader.
#include "Profile.h"
#include "ProfileReadCache.h"
#include "StrUtil.h"

#include <ctype.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::string Lower(const std::string& text)
{
    std::string lower(text);
    for (char& c : lower)
        c = (char)tolower((unsigned char)c);
    return lower;
}

// The file reader trims these off both ends of the section and key names it is asked for.
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a';
}

std::string Trimmed(const char* text)
{
    const char* end = text + strlen(text);
    while (text < end && IsBlank(*text))
        ++text;
    while (end > text && IsBlank(end[-1]))
        --end;
    return std::string(text, end);
}

bool IsAscii(const std::string& text)
{
    for (char c : text) {
        if ((unsigned char)c >= 0x80)
            return false;
    }
    return true;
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
    bool hasValue;     // a line without '=' names a key that reads as missing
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
    // The first entry of that key, as the file reader finds it; NULL when there is none. The
    // names are trimmed, as the file reader trims them.
    const Entry* Find(const std::string& section, const std::string& key)
    {
        const std::string wanted = Lower(key);
        for (const Entry& entry : Section(section)) {
            if (entry.key == wanted)
                return &entry;
        }
        return NULL;
    }

private:
    const std::vector<Entry>& Section(const std::string& section)
    {
        const std::string name = Lower(section);
        auto found = m_sections.find(name);
        if (found != m_sections.end())
            return found->second;
        if (!m_namesRead) {
            // The names as the file holds them: one with a blank inside its brackets is found
            // by no trimmed name, as with the file reader.
            for (const std::string& held : ReadList([this](char* buffer, DWORD size) {
                     return GetPrivateProfileSectionNamesA(buffer, size, m_path.c_str());
                 }))
                m_names[Lower(held)] = true;
            m_namesRead = true;
        }
        std::vector<Entry>& entries = m_sections[name];
        if (m_names.count(name) == 0)
            return entries;
        for (const std::string& line : ReadList([&](char* buffer, DWORD size) {
                 return GetPrivateProfileSectionA(section.c_str(), buffer, size, m_path.c_str());
             })) {
            const size_t equals = line.find('=');
            if (equals == std::string::npos)
                entries.push_back(Entry{Lower(line), std::string(), false});
            else
                entries.push_back(Entry{Lower(line.substr(0, equals)), line.substr(equals + 1), true});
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
    if (g_snapshot == NULL || !g_snapshot->Covers(profile) || section == NULL || key == NULL ||
        text == NULL || size < 2)
        return TSU_CACHE_NOT_HELD;   // a buffer of one byte reads as missing from the file
    // Names the section reader cannot show as the file reader compares them are left to the
    // file reader: empty ones, comment keys (which the section reader drops), other than ASCII.
    const std::string sectionName = Trimmed(section);
    const std::string keyName = Trimmed(key);
    if (sectionName.empty() || keyName.empty() || keyName[0] == ';' || !IsAscii(sectionName) ||
        !IsAscii(keyName))
        return TSU_CACHE_NOT_HELD;
    const Entry* entry = g_snapshot->Find(sectionName, keyName);
    if (entry == NULL || !entry->hasValue)
        return TSU_CACHE_MISSING;
    // The file reader takes quotes off a value in a way that depends on the buffer size, and
    // converts other than ASCII: such values are its own to give.
    const std::string& value = entry->value;
    if ((!value.empty() && (value[0] == '"' || value[0] == '\'')) || !IsAscii(value))
        return TSU_CACHE_NOT_HELD;
    TSU_StrCopy(text, value.c_str(), size);
    return TSU_CACHE_FOUND;
}

void TSU_ForgetCachedIni(const char* profile)
{
    if (g_snapshot != NULL && (profile == NULL || g_snapshot->Covers(profile)))
        g_snapshot->Forget();
}
