#pragma once
// Texts of the driver's own error codes (the device's codes, from TSC_ERROR_DEVICE_BASE up, have
// the device's texts).

// The fixed text of a code in the table, or NULL (9010 and unknown codes have none).
const char* TSC_ErrorTableText(int code);

// The text of a code below TSC_ERROR_DEVICE_BASE: its table text, or "TSC INTERNAL ERROR: Unknown
// error value <code>" formatted into one buffer of the module, valid until the next such lookup.
// NULL for a device code.
const char* TSC_DriverErrorText(int code);
