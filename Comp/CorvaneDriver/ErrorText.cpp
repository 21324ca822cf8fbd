/*
 * Turns error codes into texts in two steps. TSC_DriverErrorText first leaves device codes to the
 * caller by returning NULL, then asks TSC_ErrorTableText for a fixed text, and formats a numbered
 * message when the table has none. Fixed texts are literals that stay valid, whereas the formatted
 * one sits in a shared buffer that the next unknown code overwrites.
 */
#include "ErrorText.h"

#include "StrUtil.h"
#include "TscApi.h"

namespace {

// One pair of code and text. The table is searched from the top, so its order is free, and the
// first entry would win if a code stood there twice.
struct ErrorEntry
{
    int code;
    const char* text;
};

// TSC_ERROR_INVALID_HANDLE has no entry: its text comes only with a NULL handle.
const ErrorEntry kErrorTable[] = {
    {TSC_ERROR_NONE, "No error."},
    {TSC_ERROR_OUT_OF_MEMORY, "Out of memory."},
    {TSC_ERROR_DEVICE_NOT_OPEN, "Device not open"},
    {TSC_ERROR_DEVICE_ALREADY_OPEN, "Device already open"},
    {TSC_ERROR_DEVICE_ALREADY_CLOSED, "Device already closed"},
    {TSC_ERROR_BUFFER_OVERFLOW, "Buffer overflow"},
    {TSC_ERROR_COMMAND_FAILED, "Command failed to respond.\n\nPlease contact technical support."},
    {TSC_ERROR_UNKNOWN_DEVICE, "Unknown device"},
    {TSC_ERROR_PROPERTY_NOT_FOUND, "Could not find requested property"},
    {TSC_ERROR_INIT_FAILED, "Initialization failed"},
    {TSC_ERROR_INVALID_PARAMETER, "Invalid parameter"},
    {TSC_ERROR_INVALID_CHANNEL, "Invalid channel"},
    {TSC_ERROR_INVALID_MODE, "Invalid mode"},
    {TSC_ERROR_INVALID_SIGNAL, "Invalid signal"},
    {TSC_ERROR_INVALID_METER, "Invalid meter"},
    {TSC_ERROR_INVALID_HEADSTAGE, "Invalid headstage type"},
    {TSC_ERROR_PIPETTE_OFFSET_NOT_APPLICABLE, "Pipette offset cannot be applied with current settings"},
    {TSC_ERROR_BRIDGE_NOT_APPLICABLE, "Bridge balance cannot be applied with current settings"},
    {TSC_ERROR_PIPETTE_OFFSET_LOCKED, "Pipette Offset locked"},
    {TSC_ERROR_BRIDGE_LOCKED, "Bridge Balance locked"},
    {TSC_ERROR_TRIGGER_FAILED, "Trigger command failed"},
    {TSC_ERROR_RB_ON_MAIN_PORT, "RB headstage cannot be connected to main port"},
    {TSC_ERROR_HOLDING_WITH_TRACK, "Cannot enable IClamp holding when track is enabled"},
    {TSC_ERROR_TRACK_WITH_HOLDING, "Cannot enable Slow Current Injection when Current Clamp Holding is enabled"},
    {TSC_ERROR_OUT_OF_RANGE, "Value out of range"},
    {TSC_ERROR_INVALID_CONFIG_FILE, "Invalid Corvane 417A configuration file"},
};

// Shared by all handles; the driver is called by one thread at a time.
char s_internalErrorText[64];

}  // namespace

const char* TSC_ErrorTableText(int code)
{
    for (const ErrorEntry& entry : kErrorTable) {
        if (entry.code == code)
            return entry.text;
    }
    // NULL tells TSC_DriverErrorText to format its own message.
    return NULL;
}

const char* TSC_DriverErrorText(int code)
{
    // This test comes first, so a device code never gets the internal error message.
    if (code >= TSC_ERROR_DEVICE_BASE)
        return NULL;
    if (const char* text = TSC_ErrorTableText(code))
        return text;
    // The fixed part takes 40 characters and the longest int, -2147483648, takes 11: with the
    // terminator that is 52 of the 64 bytes. A longer wording needs a larger buffer.
    TSU_StrPrintf(s_internalErrorText, sizeof(s_internalErrorText),
                  "TSC INTERNAL ERROR: Unknown error value %d", code);
    return s_internalErrorText;
}
