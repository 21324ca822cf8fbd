#pragma once
// An owned 8-bit text that reads as a C string.
#include <windows.h>

#include <string>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_text(text ? text : "") {}
    CString(const char* text, int length) : m_text(text, length) {}
    CString(char c, int repeat = 1) : m_text(repeat > 0 ? repeat : 0, c) {}

    operator const char*() const { return m_text.c_str(); }
    const char* GetString() const { return m_text.c_str(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    char GetAt(int index) const { return m_text.at(index); }

    CString& operator=(const char* text);
    CString& operator+=(const char* text);
    CString& operator+=(char c);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, const CString& b);
    bool operator==(const char* text) const { return m_text == (text ? text : ""); }
    bool operator!=(const char* text) const { return !(*this == text); }
    int Compare(const char* text) const { return lstrcmpA(m_text.c_str(), text); }
    int CompareNoCase(const char* text) const { return lstrcmpiA(m_text.c_str(), text); }

    int Find(char c, int start = 0) const;
    int Find(const char* text, int start = 0) const;
    CString Left(int count) const;
    CString Mid(int first, int count = -1) const;
    CString Right(int count) const;
    void TrimLeft();
    void TrimRight();

    // printf-style formatting with the C runtime's (msvcrt's) conventions; any length.
    void Format(const char* format, ...) __attribute__((format(ms_printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    // The string resource of the application's resource module; FALSE (and empty) when missing.
    BOOL LoadString(UINT id);

    // A buffer of at least `minLength` characters plus terminator to write into; ReleaseBuffer
    // then takes the length up to the terminator (or the given length).
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string m_text;
};
