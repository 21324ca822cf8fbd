/*
 * Passes settings through the runner as text, with reader and writer building the same
 * serial-prefixed section name so that stored numbers are found again.
 */
#include "StartupTestSupport.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

const char kStartupSerial[] = "417A-0002";

void WithoutDialbankScan(CProgramRunner& program)
{
    program.WriteSetting("Settings", "Dialbank ID", "(None)");
}

double KeptNumber(const CProgramRunner& program, const std::string& section, const char* key)
{
    std::string text = program.Setting(std::string(kStartupSerial) + "\\" + section, key);
    // Text that is present but not numeric gives 0, not NaN.
    return text == "<missing>" ? NAN : atof(text.c_str());
}

void KeepNumber(CProgramRunner& program, const std::string& section, const char* key, double value)
{
    char text[64];
    // Six significant digits are kept: 0.12345678 is stored as 0.123457.
    snprintf(text, sizeof text, "%g", value);
    program.WriteSetting(std::string(kStartupSerial) + "\\" + section, key, text);
}
