// The telegraph server: acquisition programs subscribe a window per channel and receive the
// channel's packet on subscription, on request, on a scan and whenever it changes. Answers to a
// scan carry the scan message's id as dwData, all other packets the request message's.
#include <stdio.h>
#include <string.h>

#include "app/CorvaneApp.h"
#include "controller/QM417Controller.h"
#include "controller/RegisteredMessages.h"
#include "FileVersionInfo.h"
#include "StrUtil.h"
#include "controller/TelegraphCatchUp.h"
#include "Trace.h"

namespace {

// A window handle from another process, fit to send to: not 0, not the broadcast address, and
// existing.
bool IsClientWindow(HWND hClient)
{
    return hClient != NULL && hClient != HWND_BROADCAST && IsWindow(hClient);
}

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : NULL;
}

const char* ProgramVersion()
{
    static char version[TELEGRAPH_TEXT_SIZE] = "";
    static bool read = false;
    if (!read) {
        CFileVersionInfo info((HMODULE)NULL);
        info.QueryString("FileVersion", version, sizeof version);
        read = true;
    }
    return version;
}

void CopyText(char (&field)[TELEGRAPH_TEXT_SIZE], const char* text)
{
    TSU_StrCopy(field, text, TELEGRAPH_TEXT_SIZE);
}

// What the telegraph does for other programs leaves the controller's last error as it found it:
// a failure there (a channel without a headstage) is no one's to see in this program, and a box
// shown later for another call would name it out of place.
class CKeepLastError
{
public:
    explicit CKeepLastError(CQM417Controller& controller)
        : m_controller(controller), m_nError(controller.GetLastError())
    {
    }
    ~CKeepLastError() { m_controller.SetLastError(m_nError); }
    CKeepLastError(const CKeepLastError&) = delete;
    CKeepLastError& operator=(const CKeepLastError&) = delete;

private:
    CQM417Controller& m_controller;
    int m_nError;
};

// What a probe's answer reaches: the flag it shares with the slot, which may be gone by now, and
// the window that sends the slot what it missed.
struct ProbeAnswer
{
    std::shared_ptr<BOOL> answered;
    HWND hCatchUp;
};

void CALLBACK ProbeAnswered(HWND, UINT, ULONG_PTR data, LRESULT)
{
    auto* answer = (ProbeAnswer*)data;
    *answer->answered = TRUE;
    CTelegraphCatchUp::Request(answer->hCatchUp);
    delete answer;
}

// Asks a client that let a packet time out whether it pumps again, without waiting for it: the
// answer arrives as a callback on this thread once the client has taken the probe.
std::shared_ptr<BOOL> ProbeClient(HWND hClient, HWND hCatchUp)
{
    auto answered = std::make_shared<BOOL>(FALSE);
    auto* answer = new ProbeAnswer{answered, hCatchUp};
    if (!SendMessageCallbackA(hClient, WM_NULL, 0, 0, ProbeAnswered, (ULONG_PTR)answer)) {
        delete answer;
        *answered = TRUE;  // no probe to wait for: the next packet tries again
        CTelegraphCatchUp::Request(hCatchUp);
    }
    return answered;
}

// Runs the answers to probes that have arrived (they come as sent messages).
void TakeProbeAnswers()
{
    MSG message;
    PeekMessageA(&message, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

// The controller's scale-factor units to the telegraph's codes.
bool TelegraphUnits(int nUnits, int* pnCode)
{
    if (nUnits == SCALE_NOT_AVAILABLE) {
        *pnCode = TELEGRAPH_UNITS_NOT_AVAILABLE;
        return true;
    }
    if (nUnits < SCALE_MV_PER_MV || nUnits > SCALE_V_PER_PA)
        return false;
    *pnCode = nUnits - SCALE_MV_PER_MV;
    return true;
}

}  // namespace

BOOL CQM417Controller::TelegraphReady(char* pszSerial)
{
    BOOL open = FALSE;
    BOOL present = FALSE;
    if (!IsDeviceOpen(&open) || !open)
        return FALSE;
    if (!IsAnyHeadstagePresent(&present, FALSE) || !present)
        return FALSE;
    pszSerial[0] = '\0';
    return GetSerialNumber(pszSerial, TELEGRAPH_TEXT_SIZE);
}

DWORD CQM417Controller::MakeOwnClientId(int nChannelNumber)
{
    char serial[TELEGRAPH_TEXT_SIZE];
    if (!TelegraphReady(serial))
        return 0;
    return MakeTelegraphClientId(TelegraphSerialNumber(serial), nChannelNumber);
}

BOOL CQM417Controller::ChannelFromClientId(int* pnChannel, DWORD dwId)
{
    char serial[TELEGRAPH_TEXT_SIZE];
    if (!TelegraphReady(serial))
        return FALSE;
    int idSerial = 0;
    int channelNumber = 0;
    SplitTelegraphClientId(dwId, &idSerial, &channelNumber);
    // Both sides masked: a serial above 28 bits still matches its own ids.
    if (idSerial != TelegraphSerialNumber(serial))
        return FALSE;
    *pnChannel = channelNumber == 2 ? 1 : 0;
    return TRUE;
}

BOOL CQM417Controller::BroadcastReconnect()
{
    for (int channelNumber = 1; channelNumber <= 2; ++channelNumber) {
        char serial[TELEGRAPH_TEXT_SIZE];
        if (!TelegraphReady(serial))
            return FALSE;
        DWORD id = MakeTelegraphClientId(TelegraphSerialNumber(serial), channelNumber);
        if (!PostMessageA(HWND_BROADCAST, CorvaneMessage::TelegraphReconnect(), TELEGRAPH_MODEL, (LPARAM)id))
            return FALSE;
    }
    return TRUE;
}

void CQM417Controller::ClearTelegraphClients()
{
    for (auto& channel : m_telegraphSlots)
        for (TelegraphSlot& slot : channel)
            slot = TelegraphSlot();
}

BOOL CQM417Controller::AnswerClient(HWND hClient, int nChannel, ULONG_PTR dwData)
{
    return SendTelegraph(hClient, MainWindow(), nChannel, dwData);
}

BOOL CQM417Controller::TelegraphOpen(HWND hClient, DWORD dwId)
{
    CKeepLastError keep(*this);
    int channel = 0;
    if (!IsClientWindow(hClient) || !ChannelFromClientId(&channel, dwId))
        return FALSE;
    TelegraphSlot* free = NULL;
    for (TelegraphSlot& slot : m_telegraphSlots[channel]) {
        if (slot.hClient == hClient)
            return FALSE;
        if (slot.hClient == NULL && free == NULL)
            free = &slot;
    }
    if (free == NULL)
        return FALSE;
    *free = TelegraphSlot();
    free->hClient = hClient;
    return AnswerClient(hClient, channel, CorvaneMessage::TelegraphRequest());
}

BOOL CQM417Controller::TelegraphClose(HWND hClient, DWORD dwId)
{
    CKeepLastError keep(*this);
    int channel = 0;
    if (!IsClientWindow(hClient) || !ChannelFromClientId(&channel, dwId))
        return FALSE;
    for (TelegraphSlot& slot : m_telegraphSlots[channel]) {
        if (slot.hClient == hClient) {
            slot = TelegraphSlot();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CQM417Controller::TelegraphRequest(HWND hClient, DWORD dwId)
{
    CKeepLastError keep(*this);
    int channel = 0;
    if (!IsClientWindow(hClient) || !ChannelFromClientId(&channel, dwId))
        return FALSE;
    return AnswerClient(hClient, channel, CorvaneMessage::TelegraphRequest());
}

BOOL CQM417Controller::TelegraphScan(HWND hClient)
{
    CKeepLastError keep(*this);
    if (!IsClientWindow(hClient))
        return FALSE;
    BOOL ok = AnswerClient(hClient, 0, CorvaneMessage::TelegraphScan());
    return AnswerClient(hClient, 1, CorvaneMessage::TelegraphScan()) && ok;
}

void CQM417Controller::TelegraphChanged(int nChannel)
{
    if (nChannel < 0 || nChannel > 1)
        return;
    CKeepLastError keep(*this);
    // Without subscribers there is no one to tell, and no reason to query the amplifier.
    for (const TelegraphSlot& slot : m_telegraphSlots[nChannel]) {
        if (slot.hClient != NULL) {
            SendTelegraph(HWND_BROADCAST, MainWindow(), nChannel, CorvaneMessage::TelegraphRequest());
            return;
        }
    }
}

void CQM417Controller::TelegraphCatchUp()
{
    CKeepLastError keep(*this);
    // The broadcast sends the channel's packet to each late subscriber that has answered, unless
    // it is known to hold it; the others hold it already.
    for (int channel = 0; channel < 2; ++channel) {
        for (const TelegraphSlot& slot : m_telegraphSlots[channel]) {
            if (slot.hClient != NULL && slot.pAnswered && *slot.pAnswered) {
                SendTelegraph(HWND_BROADCAST, MainWindow(), channel, CorvaneMessage::TelegraphRequest());
                break;
            }
        }
    }
}

HWND CQM417Controller::TelegraphCatchUpWindow()
{
    if (!m_pCatchUp)
        m_pCatchUp.reset(new CTelegraphCatchUp([this] { TelegraphCatchUp(); }));
    return m_pCatchUp->Window();
}

BOOL CQM417Controller::BuildTelegraphPacket(TelegraphPacket* pPacket, int nChannel,
                                            BOOL* pbSendable)
{
    *pbSendable = FALSE;
    memset(pPacket, 0, sizeof *pPacket);
    char serial[TELEGRAPH_TEXT_SIZE];
    if (nChannel < 0 || nChannel > 1 || !TelegraphReady(serial))
        return FALSE;
    pPacket->nSize = TELEGRAPH_PACKET_SIZE;
    pPacket->nModel = TELEGRAPH_MODEL;
    pPacket->nChannel = nChannel + 1;

    UINT mode = 0;
    BOOL ok = GetMode(nChannel, &mode);
    if (mode >= TSC_MODE_COUNT) {
        SetLastError(TSC_ERROR_INVALID_MODE);
        return FALSE;
    }
    pPacket->nMode = (int)mode;
    // Channel 2 in TEVC drives channel 1's outputs as well.
    UINT secondMode = 0;
    ok = GetMode(1, &secondMode) && ok;
    UINT queryMode = secondMode == TSC_MODE_TEVC ? TSC_MODE_TEVC : mode;

    UINT signal = 0;
    ok = GetScaledOutputSignal(&signal, nChannel, queryMode) && ok;
    pPacket->nScaledOutputSignal = (int)signal;
    ok = GetScaledOutputGain(&pPacket->dGain, nChannel, queryMode) && ok;
    ok = GetScaledOutputLPF(&pPacket->dLowpass, nChannel, queryMode) && ok;
    BOOL external = FALSE;
    ok = GetExtCmdEnable(&external, nChannel, queryMode) && ok;
    if (external)
        ok = GetExtCmdSensit(&pPacket->dExtCmdSensit, nChannel, queryMode) && ok;

    double scaleFactor = 0.0;
    ok = GetSignalScaleFactor(&scaleFactor, signal) && ok;
    int units = SCALE_NOT_AVAILABLE;
    ok = GetScaleFactorUnits(&pPacket->dScaleFactor, &units, scaleFactor, signal) && ok;
    if (!TelegraphUnits(units, &pPacket->nScaleFactorUnits)) {
        SetLastError(TSC_ERROR_INVALID_PARAMETER);
        return FALSE;
    }

    CopyText(pPacket->szProgramVersion, ProgramVersion());
    char first[TELEGRAPH_TEXT_SIZE] = "";
    char second[TELEGRAPH_TEXT_SIZE] = "";
    ok = GetFirmwareVersion(first, second, TELEGRAPH_TEXT_SIZE) && ok;
    CopyText(pPacket->szFirmwareVersion, first);
    CopyText(pPacket->szFirmwareVersion2, second);
    CopyText(pPacket->szSerialNumber, serial);
    *pbSendable = TRUE;
    return ok;
}

BOOL CQM417Controller::SendTelegraphToClient(HWND hClient, HWND hSender, const COPYDATASTRUCT& data)
{
    // A client that does not take the packet in time misses it; the program goes on.
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(hClient, WM_COPYDATA, (WPARAM)hSender, (LPARAM)&data,
                            SMTO_NORMAL | SMTO_ABORTIFHUNG, kTelegraphSendTimeout, &result))
        return TRUE;
    TSU_Trace("Telegraph: window %p did not take the packet of channel %d in time\n",
              (void*)hClient, ((const TelegraphPacket*)data.lpData)->nChannel);
    return FALSE;
}

BOOL CQM417Controller::SendTelegraph(HWND hTarget, HWND hSender, int nChannel, ULONG_PTR dwData)
{
    if (hTarget == NULL || hSender == NULL)
        return FALSE;
    TelegraphPacket packet;
    BOOL sendable = FALSE;
    BOOL ok = BuildTelegraphPacket(&packet, nChannel, &sendable);
    if (!sendable)
        return FALSE;
    COPYDATASTRUCT data = {dwData, sizeof packet, &packet};

    if (hTarget != HWND_BROADCAST) {
        // A late subscriber that takes an answer to its own request is on time again, and holds
        // this channel's present state; a slot of the window on the other channel is caught up.
        if (!IsWindow(hTarget))
            return ok;
        const BOOL taken = SendTelegraphToClient(hTarget, hSender, data);
        for (int channel = 0; channel < 2; ++channel) {
            for (TelegraphSlot& slot : m_telegraphSlots[channel]) {
                if (slot.hClient != hTarget)
                    continue;
                if (channel == nChannel) {
                    if (taken)
                        slot.pAnswered.reset();
                    TelegraphSent(slot, packet, taken);
                } else if (taken && slot.pAnswered) {
                    *slot.pAnswered = TRUE;
                    CTelegraphCatchUp::Request(TelegraphCatchUpWindow());
                }
            }
        }
        return ok;
    }
    for (const TelegraphSlot& slot : m_telegraphSlots[nChannel]) {
        if (slot.pAnswered && !*slot.pAnswered) {
            TakeProbeAnswers();
            break;
        }
    }
    for (TelegraphSlot& slot : m_telegraphSlots[nChannel]) {
        if (slot.hClient == NULL)
            continue;
        if (!IsWindow(slot.hClient)) {
            slot = TelegraphSlot();
            continue;
        }
        // One stall costs one time-out: broadcasts pass a late subscriber by, and it is caught up
        // once it answers its probe.
        if (slot.pAnswered) {
            if (!*slot.pAnswered)
                continue;
            slot.pAnswered.reset();
        }
        // It may hold this already: from its open or a request since, or because what it missed
        // has come back to what it took last.
        if (!slot.bUnknown && CompareTelegraphPackets(slot.lastTaken, packet))
            continue;
        TelegraphSent(slot, packet, SendTelegraphToClient(slot.hClient, hSender, data));
    }
    return ok;
}

void CQM417Controller::TelegraphSent(TelegraphSlot& slot, const TelegraphPacket& packet, BOOL bTaken)
{
    if (bTaken) {
        slot.lastTaken = packet;
        slot.bUnknown = false;
        return;
    }
    // A packet sent again only because the first send timed out went to a window that answered
    // its probe in between, so it was pumping: it took this one into its handler. Without that,
    // a window slower than the time-out in every handler would be sent the same packet forever.
    const bool resentToPumpingWindow =
        slot.bUnknown && !slot.pAnswered && CompareTelegraphPackets(slot.lastTaken, packet);
    slot.bUnknown = !resentToPumpingWindow;
    slot.lastTaken = packet;
    if (!slot.pAnswered)
        slot.pAnswered = ProbeClient(slot.hClient, TelegraphCatchUpWindow());
}
