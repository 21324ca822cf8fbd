#pragma once
// What every fuzz kind works on: the random source of one input and the displays it feeds.
#include <windows.h>

#include <stdint.h>

#include <random>
#include <vector>

#include "TsScope32.h"

// The random values of one input, weighted towards the values that break code.
class CFuzzRandom {
public:
    explicit CFuzzRandom(uint64_t seed) : m_engine(seed) {}

    uint32_t Bits() { return (uint32_t)m_engine(); }
    // 0 .. n-1
    uint32_t Below(uint32_t n) { return n ? (uint32_t)(m_engine() % n) : 0; }
    bool Chance(uint32_t oneIn) { return Below(oneIn) == 0; }
    int Between(int low, int high) { return low + (int)Below((uint32_t)(high - low + 1)); }
    // Small, edge or any 32-bit value.
    int Int();
    // Ordinary, zero, negative zero, NaN, infinite, huge or tiny.
    float Float();
    double Double() { return Chance(8) ? (double)Bits() * 1e300 : (double)Float(); }
    // Text of up to size bytes: sometimes without its terminator, sometimes numbers or junk.
    void Text(char* text, size_t size);
    template <typename T>
    const T& Pick(const std::vector<T>& from) { return from[Below((uint32_t)from.size())]; }

private:
    std::mt19937_64 m_engine;
};

// The displays and the rings the fuzzer keeps: a main display (continuous or sweep) and a
// second one, the source of clones.
struct FuzzRig {
    HWND host = NULL, scope = NULL, other = NULL;
    // Rings owned for the whole run, attached again after each ring input.
    std::vector<SCOPE_ShortBuffer> shortRing;
    std::vector<SCOPE_FloatBuffer> floatRing;
    std::vector<short> shortData;
    std::vector<float> floatData;
    bool verbose = false;   // the input being replayed: each message printed as it is sent

    LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool Create();
    void Destroy();
    void AttachOwnRings(UINT buffers, UINT perBuffer);
    void Pump();   // runs what the inputs posted
};

using FuzzKind = void (*)(FuzzRig& rig, CFuzzRandom& r);
struct FuzzKindEntry {
    const char* name;
    FuzzKind run;
};
// The table of every kind of input; the fuzzer picks from it uniformly.
const std::vector<FuzzKindEntry>& FuzzKinds();

// Settings inputs write under this profile and section of the process's own registry root.
extern const char FUZZ_PROFILE[];
extern const char FUZZ_SECTION[];
