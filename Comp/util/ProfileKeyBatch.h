#pragma once
// The profile module's registry reader and writer take their section keys from the batch of
// CProfileKeyBatch (Profile.h) through these.
#include <windows.h>

// TRUE while a batch holds the keys of the profile.
BOOL TSU_IsProfileHeld(const char* profile);
// The batch's key of the section, opened on first use (again with write access once a write
// asks for it) and kept until the batch ends; NULL when it cannot be opened. Not to be closed.
HKEY TSU_HeldSectionKey(const char* section, const char* profile, BOOL write);
// Closes every held key: keys of the profile are about to be deleted.
void TSU_ReleaseHeldKeys();
// The section under an open profile key, created when missing; the caller closes it.
HKEY TSU_CreateSectionKey(HKEY profileKey, const char* section, BOOL write);
