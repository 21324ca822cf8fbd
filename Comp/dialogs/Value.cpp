// The plain text value and the text value with character and path checks.
#include "Value.h"

#include "StrUtil.h"
#include "ValidationText.h"
#include "ValueTests.h"

#include <string.h>

#include <new>
#include <string>

namespace {

// A new text buffer holds this many characters more than asked for.
const int kSpareBytes = 5;
// Room for the text a value grows into after SetText, such as a re-formatted number.
const int kTextHeadroom = 64;

}  // namespace

TDM_Value::TDM_Value()
{
    // During construction this runs TDM_Value's own SetText, not an override. It gives every value
    // a buffer from the start, unless the allocation fails.
    SetText("");
}

TDM_Value::~TDM_Value()
{
    delete[] m_text;
}

BOOL TDM_Value::ReserveText(int length)
{
    // The buffer only grows, and its old text is lost either way. A first request for 10
    // characters allocates 15 bytes; a later one for 8 reuses them, and one for 12 allocates 17.
    if (m_text == nullptr || m_capacity < length) {
        delete[] m_text;
        // Set to 0 before the allocation, so that a failure leaves a null text and no capacity.
        m_capacity = 0;
        m_text = new (std::nothrow) char[length + kSpareBytes];
        if (m_text == nullptr)
            return FALSE;
        m_capacity = length;
    }
    // Clears by capacity, not by length, because a reused buffer may be larger than this request.
    memset(m_text, 0, m_capacity + kSpareBytes);
    return TRUE;
}

BOOL TDM_Value::SetText(const char* text)
{
    if (text == nullptr)
        return TRUE;
    // The text may be this value's own: it goes when the buffer is cleared.
    std::string copy(text);
    // For "abc" the length is 3: room for 67 characters is reserved, and the copy gets a size of 4
    // to include the terminator.
    int length = (int)copy.size();
    if (!ReserveText(length + kTextHeadroom))
        return FALSE;
    TSU_StrCopy(m_text, copy.c_str(), length + 1);
    return TRUE;
}

BOOL TDM_Value::Validate(const char*, char*, int, int*)
{
    return TRUE;
}

bool TDM_Value::BeginCheck(char* message, int messageSize, int* code, BOOL* result) const
{
    // This test comes first, so a value without checks passes even when it has no text. On both
    // early ends the message is left as it was.
    if (!m_validationOn) {
        *result = TRUE;
        return false;
    }
    if (m_text == nullptr) {
        if (code != nullptr)
            *code = TDM_CHECK_NO_TEXT;
        *result = FALSE;
        return false;
    }
    TSU_StrCopy(message, "", messageSize);
    return true;
}

// ---- text value ------------------------------------------------------------------------------

TDM_TextValue::TDM_TextValue(const char* text)
{
    SetText(text);
}

TDM_TextValue::~TDM_TextValue()
{
    // Frees only the character set; the base destructor then frees the text.
    delete[] m_allowedChars;
}

void TDM_TextValue::SetRequired()
{
    m_required = TRUE;
    m_validationOn = TRUE;
}

BOOL TDM_TextValue::SetAllowedCharacters(const char* characters)
{
    // The old set is dropped before the copy, so a failed allocation leaves the check off instead
    // of keeping the former set. Checks switched on earlier are not affected.
    delete[] m_allowedChars;
    m_allowedChars = nullptr;
    m_allowedOn = FALSE;
    // NULL is stored as an empty set, and the check is switched on all the same.
    const char* source = characters ? characters : "";
    int size = lstrlenA(source) + 1;
    m_allowedChars = new (std::nothrow) char[size];
    if (m_allowedChars == nullptr)
        return FALSE;
    TSU_StrCopy(m_allowedChars, source, size);
    m_allowedOn = TRUE;
    m_validationOn = TRUE;
    return TRUE;
}

void TDM_TextValue::SetPrintable()
{
    m_printable = TRUE;
    m_validationOn = TRUE;
}

void TDM_TextValue::SetNumber()
{
    m_number = TRUE;
    m_validationOn = TRUE;
}

void TDM_TextValue::SetLetters()
{
    m_letters = TRUE;
    m_validationOn = TRUE;
}

void TDM_TextValue::SetFileName() { SetPathForm(kFileName); }
void TDM_TextValue::SetFilePath() { SetPathForm(kFilePath); }
void TDM_TextValue::SetDirectory() { SetPathForm(kDirectory); }

void TDM_TextValue::SetPathForm(PathForm form)
{
    m_pathForm = form;
    m_validationOn = TRUE;
}

bool TDM_TextValue::IsOn(int check) const
{
    switch (check) {
    case TDM_CHECK_REQUIRED: return m_required != FALSE;
    case TDM_CHECK_CHARACTERS: return m_allowedOn != FALSE;
    case TDM_CHECK_PRINTABLE: return m_printable != FALSE;
    case TDM_CHECK_NUMBER: return m_number != FALSE;
    case TDM_CHECK_LETTERS: return m_letters != FALSE;
    case TDM_CHECK_FILE_NAME: return m_pathForm == kFileName;
    case TDM_CHECK_FILE_PATH: return m_pathForm == kFilePath;
    case TDM_CHECK_DIRECTORY: return m_pathForm == kDirectory;
    }
    // A code outside the table is never on, while Passes lets it through, so it cannot fail a
    // value.
    return false;
}

bool TDM_TextValue::Passes(int check, const char* text) const
{
    switch (check) {
    case TDM_CHECK_REQUIRED: return !TDM_IsEmptyText(text);
    case TDM_CHECK_CHARACTERS: return TDM_IsTextInCharSet(text, m_allowedChars) != FALSE;
    case TDM_CHECK_PRINTABLE: return TDM_IsPrintableText(text) != FALSE;
    case TDM_CHECK_NUMBER: return TDM_IsNumberText(text) != FALSE;
    case TDM_CHECK_LETTERS: return TDM_IsLetterText(text) != FALSE;
    case TDM_CHECK_FILE_NAME: return TDM_IsValidFileName(text) != FALSE;
    case TDM_CHECK_FILE_PATH: return TDM_IsValidFilePath(text) != FALSE;
    case TDM_CHECK_DIRECTORY: return TDM_IsValidDirectory(text) != FALSE;
    }
    return true;
}

BOOL TDM_TextValue::Validate(const char* name, char* message, int messageSize, int* code)
{
    // Relies on the check codes from 3 to 10 having no gaps and standing in the same order as the
    // messages. A new check needs its code, its cases in IsOn and Passes, and both of its
    // messages.
    for (int check = TDM_CHECK_REQUIRED; check <= TDM_CHECK_DIRECTORY; ++check) {
        BOOL result;
        // Ends the loop in its first round when validation is off or there is no text. Otherwise
        // it empties the message, so a value that passes leaves no old message behind.
        if (!BeginCheck(message, messageSize, code, &result))
            return result;
        if (!IsOn(check) || Passes(check, m_text))
            continue;
        // The messages stand in check order from 61 (named) and 71 (unnamed).
        int offset = check - TDM_CHECK_REQUIRED;
        // A failed number check has code 6 and offset 3, which gives message 64 with a name and 74
        // without.
        if (name != nullptr)
            TDM_FormatValidationMessage(message, messageSize, TDM_MSG_TEXT_NAMED + offset, name);
        else
            TDM_FormatValidationMessage(message, messageSize, TDM_MSG_TEXT_UNNAMED + offset);
        if (code != nullptr)
            *code = check;
        return FALSE;
    }
    return TRUE;
}

BOOL TDM_TextValue::IsCharAcceptable(char c) const
{
    if (!m_validationOn)
        return TRUE;
    // The character is tested as a text of its own, so the number check does not see what stands
    // next to it in the field. The required check and the path forms are left out because they
    // judge a whole text.
    const char text[2] = {c, '\0'};
    for (int check = TDM_CHECK_CHARACTERS; check <= TDM_CHECK_LETTERS; ++check) {
        if (IsOn(check) && !Passes(check, text))
            return FALSE;
    }
    return TRUE;
}
