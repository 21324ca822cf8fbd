#pragma once
// A text from a module's string table, or a caller's text, in a buffer that grows until the
// string fits; it can also format a string-table template with printf arguments.
#include <windows.h>
#include <stdarg.h>

class CResourceString {
public:
    CResourceString() = default;
    // idOrText: 1..0xFFFF is a string id loaded from module (NULL: the program's executable);
    // a larger value is a pointer to the caller's text, which is kept but not copied; 0 gives
    // no text. (One constructor serves ids and texts: UINT and UINT_PTR are one type on i686.)
    CResourceString(HMODULE module, UINT_PTR idOrText);
    ~CResourceString();
    CResourceString(const CResourceString&) = delete;
    CResourceString& operator=(const CResourceString&) = delete;

    // Loads the string; FALSE (and no text) when it does not exist.
    BOOL Load(HMODULE module, UINT id);
    // Formats the template with the id (low 16 bits) in the module with msvcrt printf rules;
    // FALSE (and no text) when the template does not exist or memory runs out.
    BOOL Format(HMODULE module, UINT id, ...);
    BOOL FormatV(HMODULE module, UINT id, va_list args);

    // The current text, NULL when there is none.
    const char* Text() const { return m_text; }
    operator const char*() const { return m_text; }

private:
    void Free();
    // Replaces the owned buffer by one of the given size; FALSE when memory runs out.
    BOOL Allocate(size_t size);

    char* m_owned = nullptr;
    size_t m_ownedSize = 0;
    const char* m_text = nullptr;
};
