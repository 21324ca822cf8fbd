#pragma once
// What the driver reads from a scope device: its info record, its firmware information checked
// for values the rate arithmetic can use, the sample rates of its clock dividers, and the error
// codes and texts of the exported interface.
#include <windows.h>

#include "ScopeProtocol.h"
#include "TsQM417Scope.h"

class CScopeUsbLink;

const WORD SCOPE_VENDOR_ID = 0x09C0;
const WORD SCOPE_PRODUCT_ID = 0x013B;
const int SCOPE_MAX_SAMPLES_PER_SWEEP = 1024;

void InitialInfo(QM417S_Info* info);
// The record of the device on a ready link; without firmware information the fields after the
// ids keep their initial values.
void ReadDeviceInfo(CScopeUsbLink& link, QM417S_Info* info);

// A clock of 0, a minimum divider above the maximum, a top rate beyond 16 bits or a buffer under
// 1024 bytes make a record the driver cannot compute with.
bool IsUsableFwInfo(const FW_INFO& info);
// 0, the link's kit status when the read fails, or QM417S_ERROR_READ_FAILED for an unusable record.
int ReadUsableFwInfo(CScopeUsbLink& link, FW_INFO* info);

// Whole kHz of a divider: RoundHalfUp(2 * clock / (divider + 1)) as a 16-bit value.
double RateOfDivider(const FW_INFO& info, unsigned divider);
// The divider nearest the rate within the device's range: rates beyond either end, and rates
// that are no positive number, take that end.
WORD DividerOfRate(const FW_INFO& info, double rateKHz);

// A RAMware image status as a device error.
int MapImageError(int status);
// The text of an error code; an empty text for 0. Nothing is written without a buffer.
void ScopeErrorText(int error, char* buffer, int size);
