#pragma once
// The parameter gliders by kind: the rows of their binding and format tables
// (ParameterGliderTables.h) and the glider classes (ParameterGliders.h).
enum class GliderKind
{
    ICHolding,
    VCHolding,
    TestSignalFreq,
    ICTestSignalAmp,
    VCTestSignalAmp,
    ICPipetteOffset,
    ICPulseAmplitude,
    VCPulseAmplitude,
    PulseDuration,
    ICBuzzDuration,
    ICCapNeut,
    ICTrackLevel,
    ICTrackSpeed,
    ICBridgeBalance,
    ScldOutputSignal,
    ScldOutputGain,
    ScldOutputLPF,
    ScldOutputHPF,
    ScldOutputZero,
    AutoThreshold,
    AutoVCDelay,
    AutoICDelay,
    SampleRate,
    VCLoopGain,
    VCLoopLag,
    Count
};
