#pragma once
// The control program's one path to the amplifier driver: it holds the driver handle and the
// last driver error, forwards the driver functions the program uses, shows driver errors in one
// place, and tells its clients (the views) what changed.
#include <windows.h>

#include <memory>

#include "controller/DepServer.h"
#include "controller/Telegraph.h"
#include "controller/ValueText.h"
#include "controller/TelegraphCatchUp.h"
#include "TscApi.h"

// Change hints: Notify (hint, channel, mode).
enum ControllerHint
{
    HINT_MODE = 0,
    HINT_METER_SIGNAL = 1,
    HINT_SCALED_OUTPUT_SIGNAL = 2,
    HINT_LPF_TYPE = 3,
    HINT_GAIN = 4,
    HINT_ADVANCED_SIGNALS = 5,
    HINT_AUTO_PIPETTE_OFFSET = 6,
    HINT_PIPETTE_OFFSET_LOCK = 7,
    HINT_CAPNEUT_LEVEL = 8,
    HINT_CAPNEUT_ENABLE = 9,
    HINT_AUTO_SOURCE = 10,
    HINT_AUTO_ENABLE = 11,
    HINT_SAMPLE_PERIOD = 12,
    HINT_HOLDING_ENABLE = 13,
    HINT_TRACK_ENABLE = 14,
    HINT_HEADSTAGE_TYPE = 15,
    HINT_LOOP_GAIN_REREAD = 16,
    HINT_CAPNEUT_KILLED = 17,
    HINT_CAPNEUT_LEVEL_REREAD = 18,
    NO_HINT = -1
};

// Hint arguments beyond one channel and one mode.
enum
{
    HINT_CHANNEL_BOTH = 2,
    HINT_MODE_AUTO_SWITCH = 6,  // the automatic mode-switching settings
    HINT_MODE_ALL = 7,
    NO_TELEGRAPH = -1
};

// Headstage types as the driver reports them.
enum
{
    HEADSTAGE_ADAPTER_CABLE = 0,  // custom Ro and Ci
    HEADSTAGE_PH4_FIRST = 1,      // 1 to 3: the current-passing models
    HEADSTAGE_PH4_LAST = 3,
    HEADSTAGE_RB4_FIRST = 4,      // 4 and 5: auxiliary inputs only
    HEADSTAGE_RB4_LAST = 5,
    HEADSTAGE_NONE = 20
};

class CQM417Controller : public CDepServer
{
public:
    CQM417Controller();
    ~CQM417Controller() override;

    // Replaces the driver handle by a new one; FALSE (and the driver's code) when none was made.
    BOOL CreateHandle(BOOL bDemo);
    // A new handle, then the amplifier with that serial number opened with a refresh.
    BOOL Open(const char* pszSerial, BOOL bDemo);
    TSC_HANDLE GetHandle() const { return m_hDriver; }

    int GetLastError() const { return m_nLastError; }
    BOOL SetLastError(int nError);

    // Shows the last error's text in a warning box, unless it is 9003 or the main window has a
    // popup of its own open (then the text goes to the trace), and clears it. TRUE when there
    // was none.
    BOOL ShowError();

    // One operation per driver function, generated from ControllerCalls.h.
#define CONTROLLER_CALL(name, ...) BOOL name(CONTROLLER_PARAMETERS(__VA_ARGS__));
#define CONTROLLER_NOTIFYING_CALL(name, hint, hintChannel, hintMode, telegraph, ...) \
    BOOL name(CONTROLLER_PARAMETERS(__VA_ARGS__));
#include "controller/ControllerCallMacros.h"
#include "controller/ControllerCalls.h"
#undef CONTROLLER_CALL
#undef CONTROLLER_NOTIFYING_CALL

    // The driver takes no channel here: it only names the channel in the notification.
    BOOL SetMeterSignal(UINT uMeter, UINT uSignal, UINT uChannel, UINT uMode);
    BOOL GetMeterSignal(UINT uMeter, UINT* puSignal, UINT uChannel, UINT uMode);
    // Also keeps a copy of the record, whatever the result.
    BOOL AcquireMeterData(TSC_MeterData* pData);
    void GetMeterData(TSC_MeterData* pData) const { *pData = m_meterData; }
    // The automatic mode; with it on, the sync output follows the active channel and mode.
    BOOL SetAutoSyncOutput(UINT uValue);

    BOOL IsAnyHeadstagePresent(BOOL* pbPresent, BOOL bAux);
    // The driver's type; a change from the remembered one notifies and telegraphs.
    BOOL ReadHeadstageType(int* pnType, UINT uChannel, BOOL bAux);
    // The same, read from the amplifier instead of the driver's cache.
    BOOL RefreshHeadstageType(int* pnType, UINT uChannel, BOOL bAux);
    // 0 for the current-passing headstages, the adapter cable and none; 1 for the RB-4 models.
    BOOL GetHeadstageCategory(int* pnCategory, UINT uChannel, BOOL bAux);

    static BOOL IsCurrentClampMode(UINT uMode) { return uMode <= TSC_MODE_HVIC; }
    static BOOL IsVoltageClampMode(UINT uMode)
    {
        return uMode == TSC_MODE_DSEVC || uMode == TSC_MODE_TEVC;
    }
    // *puMode names a family; the channel's mode is stored only when it lies in that family.
    BOOL GetModeInFamily(UINT uChannel, UINT* puMode);
    // FALSE for channel 2 while channel 1 uses it (HVIC or TEVC).
    BOOL IsChannelStandalone(UINT uChannel);

    // An oscillation reported by the meters: the killer's measure is read back and announced.
    BOOL HandleOscillation(UINT uChannel, UINT uMode);
    // A scaled output's scale factor in the unit that shows it best.
    BOOL GetScaleFactorUnits(double* pdScale, int* pnUnits, double dScaleFactor, UINT uSignal);
    // How currents of the channel's headstage are shown.
    BOOL GetCurrentDisplayFormat(int* pnDigits, int* pnDecimals, SIPrefix* pPrefix, UINT uChannel);
    void NotifyAdvancedSignals() { Notify(HINT_ADVANCED_SIGNALS, HINT_CHANNEL_BOTH, HINT_MODE_ALL); }

    // The telegraph server. Every operation needs the amplifier open with a headstage on the main
    // input of either channel; without it, it sends nothing and returns FALSE. Client windows come
    // from other processes: 0, HWND_BROADCAST and windows that do not exist are refused.
    DWORD MakeOwnClientId(int nChannelNumber);
    // The channel index the id names, when its serial part is this amplifier's.
    BOOL ChannelFromClientId(int* pnChannel, DWORD dwId);
    BOOL TelegraphOpen(HWND hClient, DWORD dwId);
    BOOL TelegraphClose(HWND hClient, DWORD dwId);
    BOOL TelegraphRequest(HWND hClient, DWORD dwId);
    BOOL TelegraphScan(HWND hClient);
    // Posts the reconnect message for channel 1, then channel 2, to every top-level window.
    BOOL BroadcastReconnect();
    void ClearTelegraphClients();
    // Sends the channel's packet to its subscribers whose last packet differs.
    virtual void TelegraphChanged(int nChannel);
    // One packet to hTarget, or to the channel's subscribers for HWND_BROADCAST. TRUE when every
    // value was read; FALSE also when the packet could not be built or there was no one to send to.
    BOOL SendTelegraph(HWND hTarget, HWND hSender, int nChannel, ULONG_PTR dwData);
    // Building the packet alone (what SendTelegraph sends); *pbSendable FALSE when it must not go out.
    BOOL BuildTelegraphPacket(TelegraphPacket* pPacket, int nChannel, BOOL* pbSendable);
    // Sends the late subscribers that have answered their probes the packet they missed.
    void TelegraphCatchUp();
    // How long one client may take to accept a packet.
    static const UINT kTelegraphSendTimeout = 1000;

private:
    void Changed(int nHint, int nHintChannel, int nHintMode, int nTelegraphChannel);
    void DestroyHandle();
    // A value read with the driver's cache off, so that it comes from the amplifier.
    template <typename Read>
    BOOL ReadFromAmplifier(Read read);

    TSC_HANDLE m_hDriver = NULL;
    TSC_MeterData m_meterData = {};
    int m_nHeadstageType[2] = {HEADSTAGE_NONE, HEADSTAGE_NONE};     // main inputs
    int m_nAuxHeadstageType[2] = {HEADSTAGE_NONE, HEADSTAGE_NONE};  // auxiliary inputs
    int m_nLastError = 0;

    // The telegraph's subscribers per channel index, each with the last packet it took, by a
    // broadcast or an answer to its own open, request or scan: a broadcast never sends a window
    // what it is known to hold. A subscriber that let a packet time out is late: broadcasts pass
    // it by, without waiting, until it has answered the probe sent to it then (or taken an answer
    // to its own request); its answer to the probe brings it the present packet.
    struct TelegraphSlot
    {
        HWND hClient = NULL;
        TelegraphPacket lastTaken = {};
        // A send to it timed out: its window may have taken that packet into its handler, or the
        // packet was dropped before it got to it, so what it holds is not known.
        bool bUnknown = false;
        std::shared_ptr<BOOL> pAnswered;  // set while late: whether it answered the probe
    };
    void TelegraphSent(TelegraphSlot& slot, const TelegraphPacket& packet, BOOL bTaken);
    TelegraphSlot m_telegraphSlots[2][TELEGRAPH_SLOTS];
    std::unique_ptr<CTelegraphCatchUp> m_pCatchUp;  // made with the first probe
    HWND TelegraphCatchUpWindow();
    BOOL TelegraphReady(char* pszSerial);
    BOOL SendTelegraphToClient(HWND hClient, HWND hSender, const COPYDATASTRUCT& data);
    BOOL AnswerClient(HWND hClient, int nChannel, ULONG_PTR dwData);
};
