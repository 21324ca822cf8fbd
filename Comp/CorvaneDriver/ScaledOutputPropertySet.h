#pragma once
// One of the amplifier's two scaled outputs: the signal it carries, a combined gain that the
// amplifier splits into a pre-filter and a post-filter gain, a low-pass filter of two types, a
// high-pass filter and the output offset (the zero).
//
// The output's commands carry an output digit: 0 or 1 for the outputs while both channels are in
// a current-clamp mode, 2 or 3 while a channel is in DSEVC or TEVC. Every operation reaches its
// property through the checked path with the output in place of the channel.
#include "PropertySet.h"

class CChannelPropertySet;

class CScaledOutputPropertySet : public CPropertySet {
public:
    enum { LPF_TYPE_COUNT = 2, LPF_LIST_LENGTH = 59 };

    CScaledOutputPropertySet();

    // Copies the scaled-output table into the map and builds the rules for the output; a
    // duplicate id fails with 9009. The channel sets are read for their modes, not owned.
    virtual BOOL Init(CAmplifierDevice* device, int output, CChannelPropertySet* channel1,
                      CChannelPropertySet* channel2);
    // The output's persistent values from the store (the channel sections of its number), then
    // the cached settings of both clamp sides sent again (ApplySettings).
    BOOL Load(const char* prefix, const char* file) override;
    // The output's persistent values into the store; FALSE with 9026 when one was not written.
    BOOL Save(const char* prefix, const char* file) override;

    int GetOutput() const { return m_nOutput; }
    // FALSE until the first ApplySettings has finished: until then the output's memory keeps
    // nothing.
    bool IsReady() const { return m_bReady != 0; }
    int OutputDigit(UINT mode);

    BOOL SetSignal(UINT signal, UINT mode);
    BOOL GetSignal(UINT* signal, UINT mode);

    // The combined gain goes out as the pre- and post-gain of the nearest list entry; the cache
    // keeps the gain as given. The zero range is +-3 below a gain of 10, else +-0.3.
    BOOL SetGain(double gain, UINT mode);
    BOOL GetGain(double* gain, UINT mode);
    BOOL GetGainTable(double* list, UINT* count, UINT mode);

    // The low-pass list follows the type only when the type is read back (GetLPFType).
    BOOL SetLPFType(UINT type, UINT mode);
    BOOL GetLPFType(UINT* type, UINT mode);
    BOOL SetLPF(double cutoff, UINT mode);
    BOOL GetLPF(double* cutoff, UINT mode);
    BOOL GetLPFTable(double* list, UINT* count, UINT mode);
    // Type 0 or 1; another fails with 9011 and keeps the list.
    BOOL SelectLPFList(UINT type, UINT mode);
    BOOL SetHPF(double cutoff, UINT mode);
    BOOL GetHPF(double* cutoff, UINT mode);
    BOOL GetHPFTable(double* list, UINT* count, UINT mode);

    // The amplifier finds the offset itself; the level read back is cached and zero switched on.
    BOOL AutoZero(UINT mode);
    // The level reaches the amplifier only while zero is on: switching on sends the level,
    // switching off sends 0 and keeps it.
    BOOL SetZeroEnable(BOOL enable, UINT mode);
    BOOL GetZeroEnable(BOOL* enable, UINT mode);
    BOOL SetZeroLevel(double level, UINT mode);
    BOOL GetZeroLevel(double* level, UINT mode);
    BOOL GetZeroRange(TSC_Range* range, UINT mode);
    // Switch and level together, sending at most one command.
    BOOL SetZero(BOOL enable, double level, UINT mode);

    // Sends the cached settings of the current-clamp and then the voltage-clamp side with the
    // cache off; afterwards the set is ready and caching is as it was.
    BOOL ApplySettings();

    // The cut-off frequencies of a low-pass type; NULL for another type.
    static const double* LowpassList(UINT type);

private:
    CProperty* Checked(int id, UINT mode) { return FindAvailable(id, m_nOutput, mode); }
    // A channel set reports DSEVC or TEVC.
    static bool InVoltageClamp(CChannelPropertySet* channel);
    // The typed set or get of one property with the output digit of the mode.
    BOOL SetDoubleOf(int id, double v, UINT mode);
    BOOL GetDoubleOf(int id, double* v, UINT mode);
    BOOL GetTableOf(int id, double* list, UINT* count, UINT mode);
    // Sends one gain stage's list entry unless it is cached.
    bool SetGainStage(int id, UINT index, UINT mode);

    int m_nOutput = 0;
    CChannelPropertySet* m_pChannel1 = nullptr;
    CChannelPropertySet* m_pChannel2 = nullptr;
    BYTE m_bReady = FALSE;
};
