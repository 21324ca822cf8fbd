/*
 * Builds parameter gliders from a table of factories and attaches them to the items of a dialog. A
 * GliderItem selects the class by its kind and supplies the channel and mode. The host constructs
 * its gliders first and owns them; Open then creates the window, and the data exchange ties each
 * glider to the item at its index. Tests find a glider again by index or by kind.
 */
#include "GliderHost.h"

#include <functional>
#include <stdexcept>

#include "controller/QM417Controller.h"

namespace {

using Factory = std::function<CQMGlider*(CQM417Controller*, int, int)>;

// Turns a class into a function with a common signature, so that the table can hold constructors
// of different types.
template <typename T>
Factory Make()
{
    return [](CQM417Controller* controller, int channel, int mode) -> CQMGlider* {
        return new T(controller, channel, mode);
    };
}

const int IC = TSC_MODE_ICLAMP;
const int DSEVC = TSC_MODE_DSEVC;

// MakeParameterGlider and GliderName index this table by the kind's value, so the rows must stand
// in the order of the enumeration, without gaps. A new kind inserted in the middle needs its row
// at the same place.
const struct
{
    GliderKind kind;
    const char* name;
    Factory make;
    int channel;
    int mode;
} kClasses[] = {
    {GliderKind::ICHolding, "CICHoldingGlider", Make<CICHoldingGlider>(), 0, IC},
    {GliderKind::VCHolding, "CVCHoldingGlider", Make<CVCHoldingGlider>(), 0, DSEVC},
    {GliderKind::TestSignalFreq, "CTestSignalFreqGlider", Make<CTestSignalFreqGlider>(), 0, IC},
    {GliderKind::ICTestSignalAmp, "CICTestSignalAmpGlider", Make<CICTestSignalAmpGlider>(), 0, IC},
    {GliderKind::VCTestSignalAmp, "CVCTestSignalAmpGlider", Make<CVCTestSignalAmpGlider>(), 0, DSEVC},
    {GliderKind::ICPipetteOffset, "CICPipetteOffsetGlider", Make<CICPipetteOffsetGlider>(), 0, IC},
    {GliderKind::ICPulseAmplitude, "CICPulseAmplitudeGlider", Make<CICPulseAmplitudeGlider>(), 0, IC},
    {GliderKind::VCPulseAmplitude, "CVCPulseAmplitudeGlider", Make<CVCPulseAmplitudeGlider>(), 0, DSEVC},
    {GliderKind::PulseDuration, "CPulseDurationGlider", Make<CPulseDurationGlider>(), 0, IC},
    {GliderKind::ICBuzzDuration, "CICBuzzDurationGlider", Make<CICBuzzDurationGlider>(), 0, IC},
    {GliderKind::ICCapNeut, "CICCapNeutGlider", Make<CICCapNeutGlider>(), 0, IC},
    {GliderKind::ICTrackLevel, "CICTrackLevelGlider", Make<CICTrackLevelGlider>(), 0, IC},
    {GliderKind::ICTrackSpeed, "CICTrackSpeedGlider", Make<CICTrackSpeedGlider>(), 0, IC},
    {GliderKind::ICBridgeBalance, "CICBridgeBalanceGlider", Make<CICBridgeBalanceGlider>(), 0, IC},
    {GliderKind::ScldOutputSignal, "CScldOutputSignalGlider", Make<CScldOutputSignalGlider>(), 0, IC},
    {GliderKind::ScldOutputGain, "CScldOutputGainGlider", Make<CScldOutputGainGlider>(), 0, IC},
    {GliderKind::ScldOutputLPF, "CScldOutputLPFGlider", Make<CScldOutputLPFGlider>(), 0, IC},
    {GliderKind::ScldOutputHPF, "CScldOutputHPFGlider", Make<CScldOutputHPFGlider>(), 0, IC},
    {GliderKind::ScldOutputZero, "CScldOutputZeroGlider", Make<CScldOutputZeroGlider>(), 0, IC},
    {GliderKind::AutoThreshold, "CAutoThresholdGlider", Make<CAutoThresholdGlider>(), 0, IC},
    {GliderKind::AutoVCDelay, "CAutoVCDelayGlider", Make<CAutoVCDelayGlider>(), 0, IC},
    {GliderKind::AutoICDelay, "CAutoICDelayGlider", Make<CAutoICDelayGlider>(), 0, IC},
    {GliderKind::SampleRate, "CSampleRateGlider", Make<CSampleRateGlider>(), 0, TSC_MODE_DCC},
    {GliderKind::VCLoopGain, "CVCLoopGainGlider", Make<CVCLoopGainGlider>(), 0, DSEVC},
    {GliderKind::VCLoopLag, "CVCLoopLagGlider", Make<CVCLoopLagGlider>(), 0, DSEVC},
};

}  // namespace

std::vector<GliderItem> AllParameterGliders()
{
    std::vector<GliderItem> items;
    // Lists the gliders in table order, with the channel and mode of each row.
    for (const auto& c : kClasses)
        items.push_back({c.kind, c.channel, c.mode});
    return items;
}

std::unique_ptr<CQMGlider> MakeParameterGlider(CQM417Controller* pController, const GliderItem& item)
{
    // Only the factory comes from the table; channel and mode are the item's own and may differ
    // from the row's.
    return std::unique_ptr<CQMGlider>(kClasses[(int)item.kind].make(pController, item.channel, item.mode));
}

std::string GliderName(GliderKind kind)
{
    return kClasses[(int)kind].name;
}

CParameterGliderHost::CParameterGliderHost(CQM417Controller* pController,
                                           const std::vector<GliderItem>& items)
    : CDialog(IDD_PARAMETER_GLIDERS)
{
    // The order of the items fixes each glider's index and so its dialog item.
    for (const GliderItem& item : items)
        m_gliders.push_back(MakeParameterGlider(pController, item));
}

CParameterGliderHost::~CParameterGliderHost()
{
    // The window goes while the gliders still exist, since m_gliders is destroyed before the base
    // class destructor runs.
    if (m_hWnd != NULL)
        DestroyWindow();
}

bool CParameterGliderHost::Open()
{
    return Create(IDD_PARAMETER_GLIDERS) != FALSE;
}

CQMGlider& CParameterGliderHost::Glider(GliderKind kind)
{
    // With two gliders of one kind, say on different channels, this finds the one listed first;
    // the other is reached by index. A kind that isn't there throws, as no reference could be
    // returned.
    for (auto& glider : m_gliders)
        if (glider->GetKind() == kind)
            return *glider;
    throw std::runtime_error("no glider of kind " + GliderName(kind));
}

void CParameterGliderHost::DoDataExchange(CDataExchange* dx)
{
    // The ids run on from the first: glider 3 takes IDC_PARAMETER_GLIDER + 3. The template
    // therefore needs consecutive ids, and at least as many items as there are gliders.
    for (size_t i = 0; i < m_gliders.size(); ++i)
        DDX_Control(dx, IDC_PARAMETER_GLIDER + (int)i, *m_gliders[i]);
}
