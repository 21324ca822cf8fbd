#pragma once
// Shell and sound-event registry functions: opening a web address or document with the user's
// browser, the Windows sound events ("AppEvents" schemes) of a program, and the remembered last
// acquired file per program. Every function returns FALSE on any registry or shell failure.
#include <windows.h>

// The default value of root\subKey; *size is the buffer's size in and the value's size out.
BOOL WINAPI ReadRegistryDefaultValue(HKEY root, const char* subKey, char* buffer, DWORD* size);

// The open command of a file extension (with or without its dot). placeholder, when asked
// for, points into buffer at the "%1" that the document replaces (at its opening quote when it
// is quoted), or is NULL when the command has none.
BOOL WINAPI GetShellOpenCommand(const char* extension, char* buffer, int size, char** placeholder);
// The command that opens url with the open command: the URL, quoted, replaces the placeholder
// and whatever follows it, or is appended after a blank when there is none. A URL holding a
// double quote or a control character is refused, and so is a command over 520 bytes.
BOOL WINAPI BuildOpenUrlCommand(const char* openCommand, const char* url, char* out, int size);
// Opens url with the shell, else with the open command of ".htm". Without a URL: TRUE when a
// browser exists.
BOOL WINAPI OpenUrl(const char* url);

// Sound events under HKEY_CURRENT_USER\AppEvents\Schemes\Apps\<application>\<event>\.Current.
BOOL WINAPI GetEventSound(const char* application, const char* event, char* buffer, int size);
BOOL WINAPI SetEventSound(const char* application, const char* event, const char* soundFile);
// The Windows-wide events (application ".Default").
BOOL WINAPI GetDefaultEventSound(const char* event, char* buffer, int size);
BOOL WINAPI SetDefaultEventSound(const char* event, const char* soundFile);
// Events of the running program (its executable's base name).
BOOL WINAPI IsAppEventSoundSet(const char* event);
BOOL WINAPI PlayAppEventSound(const char* event);
BOOL WINAPI RegisterAppSoundEvents(const char* const* events, int count);
BOOL WINAPI RemoveAppSoundEvents(const char* const* events, int count);
BOOL WINAPI RemoveAllAppSoundEvents();

// The last acquired file, in section "LastAcquiredFile" of profile "CommonSettings".
BOOL WINAPI SetLastAcquiredFile(const char* name, const char* file);
BOOL WINAPI GetLastAcquiredFile(const char* program, const char* name, char* buffer, int size);
