#pragma once
// What the start-up and shut-down tests of Corvane.exe share: the simulated amplifier's serial
// number, and the values the program keeps for it.
#include <string>

#include "ProgramRunner.h"

extern const char kStartupSerial[];

// The program looks for no Dialbank panel: an empty port would scan the COM ports for one,
// which other test programs drive at the same time.
void WithoutDialbankScan(CProgramRunner& program);

// A number the program keeps for the amplifier under "<serial>\<section>", NaN when missing.
double KeptNumber(const CProgramRunner& program, const std::string& section, const char* key);
// Stores one for the next start.
void KeepNumber(CProgramRunner& program, const std::string& section, const char* key, double value);
