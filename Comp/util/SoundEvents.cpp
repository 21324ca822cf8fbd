// The Windows sound events of a program and of Windows itself, and the last acquired file.
#include <windows.h>

#include <mmsystem.h>
#include <string.h>

#include "Profile.h"
#include "RegistryKey.h"
#include "ShellEvents.h"
#include "StrUtil.h"
#include "Trace.h"

namespace {

const REGSAM kChange = 0x2001F;   // keys created or changed
const int kPathBytes = 512;
const char kApps[] = "AppEvents\\Schemes\\Apps";
const char kCurrent[] = ".Current";
const char kDefault[] = ".Default";
const char kSection[] = "LastAcquiredFile";
const char kProfile[] = "CommonSettings";

// The running program's executable name without its extension.
const char* ProgramName(char* buffer, int size)
{
    TSU_GetModuleBaseName(NULL, buffer, size);
    // The last dot alone counts: "my.app.exe" gives "my.app".
    if (char* dot = strrchr(buffer, '.'))
        *dot = '\0';
    return buffer;
}

// Both roots whose schemes the program's events are registered under.
struct EventRoot {
    HKEY root;
    // Put directly in front of kApps in a path, so it must be empty or end in a backslash.
    const char* subKey;
};
const EventRoot kRoots[] = {{HKEY_USERS, ".Default\\"}, {HKEY_CURRENT_USER, ""}};

// Deletes an event key with its two subkeys.
BOOL DeleteEvent(CRegistryKey& program, const char* event)
{
    CRegistryKey key;
    if (key.Open(program.GetHandle(), event, kChange)) {
        // The subkeys go before their parent, and the event key is closed before it is deleted.
        // The results of these two deletions are dropped; the caller learns just whether the event
        // key itself went.
        key.DeleteSubKey(kCurrent);
        key.DeleteSubKey(kDefault);
        key.Close();
    }
    return program.DeleteSubKey(event);
}

// Opens the key but does not create it, so the removing functions skip a root where this returns
// FALSE.
BOOL OpenProgramKey(const EventRoot& root, CRegistryKey& program)
{
    char path[kPathBytes];
    char name[MAX_PATH];
    TSU_StrPrintf(path, sizeof(path), "%s%s\\%s", root.subKey, kApps, ProgramName(name, sizeof(name)));
    return program.Open(root.root, path, kChange);
}

}  // namespace

BOOL WINAPI GetEventSound(const char* application, const char* event, char* buffer, int size)
{
    // Emptied before the first check, so that a failure leaves an empty text and not old contents.
    if (buffer != NULL && size > 0)
        buffer[0] = '\0';
    if (application == NULL || event == NULL)
        return FALSE;
    char path[kPathBytes];
    TSU_StrPrintf(path, sizeof(path), "%s\\%s\\%s", kApps, application, event);
    CRegistryKey eventKey;
    if (!eventKey.Open(HKEY_CURRENT_USER, path, KEY_READ))
        return FALSE;
    char sound[MAX_PATH];
    DWORD length = sizeof(sound);
    if (!ReadRegistryDefaultValue(eventKey.GetHandle(), kCurrent, sound, &length))
        return FALSE;
    TSU_TrimWhitespace(sound);
    // Without a buffer the call is a question: TRUE when some text is left after trimming. With a
    // buffer, a blank sound also gives TRUE, together with an empty text.
    if (buffer == NULL)
        return sound[0] != '\0';
    if (size < 1)
        return FALSE;
    TSU_StrCopy(buffer, sound, size);
    // FALSE here means the copy was cut: "a.wav" with size 4 leaves "a.w", and 5 < 4 fails.
    return (int)strlen(sound) < size;
}

BOOL WINAPI SetEventSound(const char* application, const char* event, const char* soundFile)
{
    if (application == NULL || event == NULL || soundFile == NULL)
        return FALSE;
    char path[kPathBytes];
    TSU_StrPrintf(path, sizeof(path), "%s\\%s\\%s", kApps, application, event);
    CRegistryKey eventKey, current;
    // Both keys must exist already; setting a sound does not register the event.
    if (!eventKey.Open(HKEY_CURRENT_USER, path, KEY_READ) || !current.Open(eventKey.GetHandle(), kCurrent, kChange))
        return FALSE;
    return current.SetStringValue(NULL, soundFile, TRUE);
}

BOOL WINAPI GetDefaultEventSound(const char* event, char* buffer, int size)
{
    return GetEventSound(kDefault, event, buffer, size);
}

BOOL WINAPI SetDefaultEventSound(const char* event, const char* soundFile)
{
    return SetEventSound(kDefault, event, soundFile);
}

BOOL WINAPI IsAppEventSoundSet(const char* event)
{
    char name[MAX_PATH];
    return GetEventSound(ProgramName(name, sizeof(name)), event, NULL, 0);
}

BOOL WINAPI PlayAppEventSound(const char* event)
{
    if (!IsAppEventSoundSet(event))
        return FALSE;
    // SND_ASYNC returns before the sound has played, and SND_NODEFAULT keeps Windows from playing
    // its default sound in place of a missing one.
    return PlaySoundA(event, NULL, SND_ALIAS | SND_APPLICATION | SND_NODEFAULT | SND_ASYNC | SND_NOWAIT);
}

BOOL WINAPI RegisterAppSoundEvents(const char* const* events, int count)
{
    char name[MAX_PATH];
    ProgramName(name, sizeof(name));
    for (const EventRoot& root : kRoots) {
        char path[kPathBytes];
        TSU_StrPrintf(path, sizeof(path), "%s%s", root.subKey, kApps);
        CRegistryKey apps, program;
        // A root that cannot be opened is skipped, and the function still returns TRUE.
        if (!apps.Open(root.root, path, kChange))
            continue;
        if (!program.Create(apps.GetHandle(), name, 0, kChange))
            continue;
        program.SetStringValue(NULL, name);
        for (int i = 0; i < count; ++i) {
            CRegistryKey existing;
            // The event may already hold a chosen sound, so registering the same list again must
            // not reset it.
            if (existing.Open(program.GetHandle(), events[i], KEY_READ))
                continue;   // left as it is
            CRegistryKey event, current, fallback;
            if (!event.Create(program.GetHandle(), events[i], 0, kChange))
                continue;
            // Both subkeys are made along with the event, because SetEventSound opens the current
            // one and fails when it is absent.
            if (current.Create(event.GetHandle(), kCurrent, 0, kChange))
                current.SetStringValue(NULL, "");
            if (fallback.Create(event.GetHandle(), kDefault, 0, kChange))
                fallback.SetStringValue(NULL, "");
        }
    }
    return TRUE;
}

BOOL WINAPI RemoveAppSoundEvents(const char* const* events, int count)
{
    for (const EventRoot& root : kRoots) {
        CRegistryKey program;
        if (!OpenProgramKey(root, program))
            continue;
        for (int i = 0; i < count; ++i)
            DeleteEvent(program, events[i]);
    }
    return TRUE;
}

BOOL WINAPI RemoveAllAppSoundEvents()
{
    char name[MAX_PATH];
    ProgramName(name, sizeof(name));
    for (const EventRoot& root : kRoots) {
        CRegistryKey program;
        if (!OpenProgramKey(root, program))
            continue;
        for (;;) {
            char event[MAX_PATH];
            // Index 0 each time: a deletion moves the remaining keys down, so a rising index would
            // skip some of them.
            if (RegEnumKeyA(program.GetHandle(), 0, event, sizeof(event)) != ERROR_SUCCESS)
                break;
            // A key that cannot be deleted would turn up at index 0 again, so going on would loop
            // without end.
            if (!DeleteEvent(program, event))
                break;
        }
        // Closed before the program's own key is deleted through its parent.
        program.Close();
        char path[kPathBytes];
        TSU_StrPrintf(path, sizeof(path), "%s%s", root.subKey, kApps);
        CRegistryKey apps;
        if (apps.Open(root.root, path, kChange))
            apps.DeleteSubKey(name);
    }
    return TRUE;
}

BOOL WINAPI SetLastAcquiredFile(const char* name, const char* file)
{
    if (name == NULL)
        return FALSE;
    char program[MAX_PATH];
    char key[MAX_PATH];
    // The file is stored twice: under "name-program" for this program, and below under the bare
    // name, which the next program to write replaces.
    TSU_StrPrintf(key, sizeof(key), "%s-%s", name, ProgramName(program, sizeof(program)));
    TSU_WriteProfileString(kSection, key, file, kProfile);
    return TSU_WriteProfileString(kSection, name, file, kProfile);
}

BOOL WINAPI GetLastAcquiredFile(const char* program, const char* name, char* buffer, int size)
{
    if (name == NULL)
        return FALSE;
    char key[MAX_PATH];
    // The program must be given as ProgramName makes it, without extension. NULL reads the bare
    // name, the last file of whichever program wrote it.
    if (program != NULL)
        TSU_StrPrintf(key, 259, "%s-%s", name, program);
    else
        TSU_StrCopy(key, name, sizeof(key));
    return TSU_GetProfileString(kSection, key, "", buffer, size, kProfile);
}
