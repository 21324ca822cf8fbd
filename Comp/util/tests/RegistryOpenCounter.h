#pragma once
// Counts the registry keys that this test program's own code opens (RegOpenKeyExA and
// RegCreateKeyExA, each a round trip to the registry's server) while one lives: the program's
// import entries of the two are pointed at counting stand-ins and put back afterwards. Code of
// other modules (DLLs) is not counted.
#include <windows.h>

class CRegistryOpenCounter {
public:
    CRegistryOpenCounter();
    ~CRegistryOpenCounter();
    CRegistryOpenCounter(const CRegistryOpenCounter&) = delete;
    CRegistryOpenCounter& operator=(const CRegistryOpenCounter&) = delete;

    int Opens() const;
    // FALSE when the program does not import both functions (nothing would be counted).
    bool IsHooked() const { return m_hooked == 2; }

private:
    int m_hooked = 0;
};
