// The program's four accelerator tables, key for key.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "app/KeyboardFilter.h"

namespace {

// Loads the accelerator tables from the running executable's resources, reads each back through
// its handle and compares it with a literal list. Both sides are brought into one order first, so
// the order of entries in a resource is free, while a missing, extra or doubled entry fails the
// test.
struct Accel
{
    BYTE modifiers;   // FCONTROL, FSHIFT, FALT
    WORD key;
    WORD command;
    bool operator<(const Accel& o) const
    {
        // Key decides first, then modifiers: for 'R', the FSHIFT entry (4) sorts before the
        // FCONTROL one (8).
        return std::tie(key, modifiers, command) < std::tie(o.key, o.modifiers, o.command);
    }
    bool operator==(const Accel& o) const
    {
        return key == o.key && modifiers == o.modifiers && command == o.command;
    }
};

// GoogleTest finds this by argument-dependent lookup for failure messages; without the int cast
// the modifier byte would print as a character.
void PrintTo(const Accel& a, std::ostream* out)
{
    *out << "{" << (int)a.modifiers << ", " << a.key << ", " << a.command << "}";
}

std::vector<Accel> Entries(HACCEL table)
{
    // With no buffer the call returns the entry count, which sizes the vector for the second call.
    std::vector<ACCEL> raw(CopyAcceleratorTableA(table, NULL, 0));
    CopyAcceleratorTableA(table, raw.data(), (int)raw.size());
    std::vector<Accel> entries;
    for (const ACCEL& a : raw) {
        EXPECT_TRUE(a.fVirt & FVIRTKEY);
        // The mask drops FVIRTKEY and any other flag: Ctrl+Shift is stored as 1 + 8 + 4 = 13 and
        // compared as 12.
        entries.push_back({(BYTE)(a.fVirt & (FCONTROL | FSHIFT | FALT)), a.key, a.cmd});
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::vector<Accel> Sorted(std::vector<Accel> entries)
{
    std::sort(entries.begin(), entries.end());
    return entries;
}

const BYTE C = FCONTROL, S = FSHIFT, A = FALT;

TEST(Accelerators, TablesHoldTheirKeys)
{
    ProgramAccelerators tables;
    tables.Load(GetModuleHandleA(NULL));
    EXPECT_EQ(Sorted({{0, VK_F2, 132},        {0, VK_F3, 133},        {0, VK_F4, 134},
                      {0, VK_F5, 135},        {0, VK_F6, 136},        {0, VK_F7, 137},
                      {0, VK_F8, 138},        {0, VK_F9, 139},        {0, VK_F10, 140},
                      {0, VK_F11, 145},       {S, VK_F11, 145},       {C, '1', 141},
                      {C, VK_NUMPAD1, 141},   {C, '2', 142},          {C, VK_NUMPAD2, 142},
                      {C, '3', 143},          {C, VK_NUMPAD3, 143},   {C, 'R', 1132},
                      {S, 'R', 1163},         {C, 'A', 2225},         {S, 'A', 2226},
                      {C, 'Z', 1181},         {C, 'I', 1182},         {C, 'D', 1183},
                      {C, 'S', 1184},         {S, 'Z', 1185},         {S, 'I', 1186},
                      {S, 'H', 1187},         {S, 'T', 1188}}),
              Entries(tables.hMain));
    EXPECT_EQ(Sorted({{C | S, 'B', 1025}, {C | S, 'L', 1132}, {C | A, 'B', 1022},
                      {C | A, 'P', 1021}, {C | A, 'L', 1131}, {C | S, 'P', 1023}}),
              Entries(tables.hCurrentClamp));
    // A single entry needs no sorting.
    EXPECT_EQ((std::vector<Accel>{{C | S, 'P', 1024}}), Entries(tables.hVoltageClamp));
    EXPECT_EQ((std::vector<Accel>{{C | S, 'O', 1128}}), Entries(tables.hScaledOutput));
}

}  // namespace
