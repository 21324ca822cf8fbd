#pragma once
// What every complete crash report holds, in order.
#include <gtest/gtest.h>

#include <string>

// Failure text naming the first missing or misplaced part; empty when the report is complete.
std::string CheckCompleteReport(const std::string& report);
// How often the text occurs in the report.
int CountOf(const std::string& report, const std::string& text);
