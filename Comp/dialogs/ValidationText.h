#pragma once
// The "Validation Error" messages: printf templates by message id. Each kind of check has an id
// for a message that names the field ('%s' first) and one for a field without a name.
#include <windows.h>

// Message ids of the value classes: integers, floats and doubles (range, then list), and texts.
enum {
    TDM_MSG_INT_RANGE = 1, TDM_MSG_INT_LIST = 2,
    TDM_MSG_INT_RANGE_UNNAMED = 11, TDM_MSG_INT_LIST_UNNAMED = 12,
    TDM_MSG_LONG_RANGE = 21, TDM_MSG_LONG_LIST = 22,
    TDM_MSG_LONG_RANGE_UNNAMED = 31, TDM_MSG_LONG_LIST_UNNAMED = 32,
    TDM_MSG_FLOAT_RANGE = 41, TDM_MSG_FLOAT_LIST = 42,
    TDM_MSG_FLOAT_RANGE_UNNAMED = 51, TDM_MSG_FLOAT_LIST_UNNAMED = 52,
    TDM_MSG_TEXT_NAMED = 61,     // 61-68: required, characters, printable, number, letters,
    TDM_MSG_TEXT_UNNAMED = 71,   // file name, file path, directory; 71-78 the same unnamed
    TDM_MSG_DOUBLE_RANGE = 81, TDM_MSG_DOUBLE_LIST = 82,
    TDM_MSG_DOUBLE_RANGE_UNNAMED = 91, TDM_MSG_DOUBLE_LIST_UNNAMED = 92,
};

// Copies the template of the id (at most size - 1 characters, always terminated) and returns
// TRUE; an id outside the table gives an empty text and FALSE.
BOOL TDM_GetValidationText(int id, char* buffer, int size);

// The message of the id, printf-filled with the arguments, into message (messageSize characters
// at most, always terminated); nothing when message is NULL. The arguments are printed, never
// read as a template, so a field name may hold any character.
void TDM_FormatValidationMessage(char* message, int messageSize, int id, ...);
