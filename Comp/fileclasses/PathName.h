#pragma once
// A path kept whole and split into drive, folder, name and extension. Every change joins the
// parts and splits the result again, so the parts always read back as the full path splits.
// A change whose path would not fit in MAX_PATH - 1 characters, or whose parts would not fit
// their fields, is refused with FALSE and changes nothing.
#include <windows.h>

class CPathName {
public:
    explicit CPathName(const char* path = NULL);

    BOOL Set(const char* path);   // NULL: the empty path
    void Assign(const CPathName& other) { *this = other; }
    // The module's file name (stringId 0) or the path text of a string resource.
    BOOL SetFromModule(HINSTANCE module, UINT stringId);

    BOOL SetDrive(char letter);   // the letter alone; the colon is added
    // One part each (at most 255 characters); the folder's trailing backslash and the
    // extension's dot are added when missing.
    BOOL SetDir(const char* folder);
    BOOL SetName(const char* name);
    BOOL SetExt(const char* ext);
    // Name and extension of another path.
    BOOL SetNameExtFrom(const char* path);
    // Drive and folder from a folder path, which may carry its own drive.
    BOOL SetFolder(const char* folder);
    // The name becomes "*"; the extension becomes the first list entry (ended by NULL) whose
    // first n characters equal the current extension's, ignoring case.
    BOOL MakePattern(const char** extensions, int n);

    // Copied bounded into buffer of size bytes, always terminated.
    void GetNameExt(char* buffer, int size) const;   // name and extension
    void GetFolder(char* buffer, int size) const;    // drive and folder

    const char* c_str() const { return full; }

    // Field sizes, terminator included.
    static const size_t kDriveSize = 3;
    static const size_t kPartSize = 256;

private:
    struct Parts {
        char drive[kDriveSize];    // letter and colon
        char folder[kPartSize];    // with its leading and trailing backslashes
        char name[kPartSize];      // without the extension
        char ext[kPartSize];       // with its dot
    };

    BOOL Apply(const Parts& changed);
    BOOL ReplacePart(char (Parts::*part)[kPartSize], const char* text);

    char full[MAX_PATH];
    Parts parts;
};
