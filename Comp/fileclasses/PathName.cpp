#include "PathName.h"

#include <string.h>

#include "StrUtil.h"

namespace {

// Appends to a bounded buffer; once something does not fit, every later append fails too.
class BoundedText {
public:
    BoundedText(char* out, size_t size) : out(out), size(size), used(0), fits(size > 0)
    {
        if (fits)
            out[0] = '\0';
    }
    void Add(const char* text, size_t length)
    {
        if (!fits || length >= size - used) {
            fits = false;
            return;
        }
        memcpy(out + used, text, length);
        used += length;
        out[used] = '\0';
    }
    void Add(const char* text) { Add(text, strlen(text)); }
    bool Fits() const { return fits; }
    char Last() const { return used ? out[used - 1] : '\0'; }

private:
    char* out;
    size_t size;
    size_t used;
    bool fits;
};

bool IsSlash(char c)
{
    return c == '\\' || c == '/';
}

// Joins the parts the way _makepath does: the drive letter gets its colon, a folder without a
// trailing slash gets a backslash, an extension without a dot gets one. FALSE when the path
// does not fit in size bytes.
bool JoinPath(char* out, size_t size, const char* drive, const char* folder, const char* name,
              const char* ext)
{
    BoundedText text(out, size);
    if (drive != NULL && drive[0] != '\0') {
        const char letter[2] = {drive[0], ':'};
        text.Add(letter, 2);
    }
    if (folder != NULL && folder[0] != '\0') {
        text.Add(folder);
        if (!IsSlash(text.Last()))
            text.Add("\\");
    }
    if (name != NULL)
        text.Add(name);
    if (ext != NULL && ext[0] != '\0') {
        if (ext[0] != '.')
            text.Add(".");
        text.Add(ext);
    }
    return text.Fits();
}

bool CopyPart(char* part, size_t size, const char* begin, const char* end)
{
    size_t length = (size_t)(end - begin);
    if (length >= size)
        return false;
    memcpy(part, begin, length);
    part[length] = '\0';
    return true;
}

// Splits path the way _splitpath does: a drive of two characters when the second is a colon,
// the folder up to the last slash, the extension from the last dot after it. FALSE when a
// part does not fit its field.
bool SplitPath(const char* path, char* drive, char* folder, char* name, char* ext)
{
    const char* rest = path;
    drive[0] = '\0';
    if (rest[0] != '\0' && rest[1] == ':') {
        CopyPart(drive, CPathName::kDriveSize, rest, rest + 2);
        rest += 2;
    }
    const char* nameStart = rest;
    for (const char* p = rest; *p; ++p)
        if (IsSlash(*p))
            nameStart = p + 1;
    const char* end = nameStart + strlen(nameStart);
    const char* dot = strrchr(nameStart, '.');
    if (dot == NULL)
        dot = end;
    return CopyPart(folder, CPathName::kPartSize, rest, nameStart) &&
           CopyPart(name, CPathName::kPartSize, nameStart, dot) &&
           CopyPart(ext, CPathName::kPartSize, dot, end);
}

}  // namespace

CPathName::CPathName(const char* path)
{
    full[0] = '\0';
    memset(&parts, 0, sizeof parts);
    Set(path);
}

BOOL CPathName::Apply(const Parts& changed)
{
    char joined[MAX_PATH];
    Parts split;
    if (!JoinPath(joined, sizeof joined, changed.drive, changed.folder, changed.name, changed.ext) ||
        !SplitPath(joined, split.drive, split.folder, split.name, split.ext))
        return FALSE;
    memcpy(full, joined, sizeof full);
    parts = split;
    return TRUE;
}

BOOL CPathName::Set(const char* path)
{
    if (path == NULL)
        path = "";
    Parts split;
    if (strlen(path) >= sizeof full ||
        !SplitPath(path, split.drive, split.folder, split.name, split.ext))
        return FALSE;
    return Apply(split);
}

BOOL CPathName::SetFromModule(HINSTANCE module, UINT stringId)
{
    // One character more than a path may hold: a text that reaches it was cut (a file name that
    // fills the buffer may also lack its terminator).
    char text[MAX_PATH + 1];
    DWORD length;
    if (stringId != 0)
        length = (DWORD)LoadStringA(module, stringId, text, sizeof text);
    else
        length = GetModuleFileNameA(module, text, sizeof text);
    if (length == 0 || length >= MAX_PATH)
        return FALSE;
    return Set(text);
}

BOOL CPathName::SetDrive(char letter)
{
    Parts changed = parts;
    changed.drive[0] = letter;
    changed.drive[1] = '\0';
    return Apply(changed);
}

BOOL CPathName::ReplacePart(char (Parts::*part)[kPartSize], const char* text)
{
    Parts changed = parts;
    if (text == NULL)
        text = "";
    if (!CopyPart(changed.*part, kPartSize, text, text + strlen(text)))
        return FALSE;
    return Apply(changed);
}

BOOL CPathName::SetDir(const char* folder)
{
    return ReplacePart(&Parts::folder, folder);
}

BOOL CPathName::SetName(const char* name)
{
    return ReplacePart(&Parts::name, name);
}

BOOL CPathName::SetExt(const char* ext)
{
    return ReplacePart(&Parts::ext, ext);
}

BOOL CPathName::SetNameExtFrom(const char* path)
{
    Parts other;
    if (path == NULL || strlen(path) >= sizeof full ||
        !SplitPath(path, other.drive, other.folder, other.name, other.ext))
        return FALSE;
    Parts changed = parts;
    memcpy(changed.name, other.name, sizeof changed.name);
    memcpy(changed.ext, other.ext, sizeof changed.ext);
    return Apply(changed);
}

BOOL CPathName::SetFolder(const char* folder)
{
    if (folder == NULL)
        folder = "";
    Parts changed = parts;
    changed.drive[0] = '\0';
    if (folder[0] != '\0' && folder[1] == ':') {
        CopyPart(changed.drive, kDriveSize, folder, folder + 2);
        folder += 2;
    }
    if (!CopyPart(changed.folder, kPartSize, folder, folder + strlen(folder)))
        return FALSE;
    return Apply(changed);
}

BOOL CPathName::MakePattern(const char** extensions, int n)
{
    Parts changed = parts;
    TSU_StrCopy(changed.name, "*", sizeof changed.name);
    for (const char** entry = extensions; entry != NULL && *entry != NULL; ++entry) {
        if (_strnicmp(*entry, parts.ext, n) == 0) {
            if (!CopyPart(changed.ext, kPartSize, *entry, *entry + strlen(*entry)))
                return FALSE;
            break;
        }
    }
    return Apply(changed);
}

void CPathName::GetNameExt(char* buffer, int size) const
{
    char joined[MAX_PATH];
    JoinPath(joined, sizeof joined, NULL, NULL, parts.name, parts.ext);
    TSU_StrCopy(buffer, joined, size);
}

void CPathName::GetFolder(char* buffer, int size) const
{
    char joined[MAX_PATH];
    JoinPath(joined, sizeof joined, parts.drive, parts.folder, NULL, NULL);
    TSU_StrCopy(buffer, joined, size);
}
