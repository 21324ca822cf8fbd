/*
 * Carries out the text operations on a single std::string: joining, searching, cutting, trimming,
 * formatting and loading from string resources. Appended strings and cut-out pieces pass through C
 * strings, so they end at the first embedded null. GetBuffer opens the text for direct writing,
 * and ReleaseBuffer has to follow, because until then the length may count padding.
 */
#include "String.h"

#include "WinApp.h"

#include <stdarg.h>
#include <stdio.h>

CString& CString::operator=(const char* text)
{
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator+=(const char* text)
{
    if (text)
        m_text += text;
    return *this;
}

CString& CString::operator+=(char c)
{
    m_text += c;
    return *this;
}

CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b.GetString();
    return r;
}

static int FoundAt(size_t position)
{
    return position == std::string::npos ? -1 : static_cast<int>(position);
}

// The index counts from the beginning of the text, not from `start`: in "abcabc", 'a' searched
// from 1 gives 3.
int CString::Find(char c, int start) const
{
    return start < 0 || start > GetLength() ? -1 : FoundAt(m_text.find(c, start));
}

int CString::Find(const char* text, int start) const
{
    return start < 0 || start > GetLength() ? -1 : FoundAt(m_text.find(text, start));
}

CString CString::Left(int count) const
{
    count = count < 0 ? 0 : count;
    return CString(m_text.substr(0, count).c_str());
}

CString CString::Mid(int first, int count) const
{
    if (first < 0)
        first = 0;
    // substr throws when it begins past the end, so this test comes first.
    if (first >= GetLength())
        return CString();
    return CString(m_text.substr(first, count < 0 ? std::string::npos : count).c_str());
}

CString CString::Right(int count) const
{
    // Without the upper limit the subtraction below would wrap: Right(5) of "abc" becomes 3 and
    // begins at 0.
    count = count < 0 ? 0 : (count > GetLength() ? GetLength() : count);
    return CString(m_text.substr(m_text.size() - count).c_str());
}

void CString::TrimLeft()
{
    m_text.erase(0, m_text.find_first_not_of(" \t\r\n"));
}

void CString::TrimRight()
{
    size_t last = m_text.find_last_not_of(" \t\r\n");
    m_text.erase(last == std::string::npos ? 0 : last + 1);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    va_list count;
    // Measuring uses up the list it reads, and the second pass needs `args` whole.
    va_copy(count, args);
    int length = _vscprintf(format, count);
    va_end(count);
    if (length < 0) {
        m_text.clear();
        return;
    }
    // A separate string lets an argument point into this object's own text; the extra character
    // takes the terminator.
    std::string text(length + 1, '\0');
    _vsnprintf(&text[0], text.size(), format, args);
    text.resize(length);
    m_text.swap(text);
}

BOOL CString::LoadString(UINT id)
{
    char buffer[4097];   // the longest text a string table holds
    int length = ::LoadStringA(AfxGetResourceHandle(), id, buffer, sizeof buffer);
    m_text.assign(buffer, length > 0 ? length : 0);
    return length > 0;
}

char* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_text.resize(minLength);
    return &m_text[0];
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(strlen(m_text.c_str()));
    m_text.resize(newLength);
}
