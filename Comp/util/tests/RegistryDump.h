#pragma once
// Every value under a registry key, for tests that compare what a program stored.
#include <windows.h>

#include <string>

// "path\name=value" lines (paths relative to the key, "" for the key itself), one per value, keys
// in the registry's order; "" when the key does not exist.
std::string DumpRegistryTree(HKEY parent, const std::string& subKey);
