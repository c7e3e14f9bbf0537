#pragma once

#include "audio/dsp/functions/CBiquadGain.h"
#include "audio/dsp/functions/CMonoQuadGain.h"
#include "audio/dsp/functions/FilterResponseAnchor.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TDynamicVector.h"
#include "framework/core/core/TEqualOperatorCopier.h"
#include "framework/math/IFunction.h"

namespace Vesk::Audio::DSP::Functions {

// Linear gain of a cascade of biquads, optionally after a first-order section: the product of
// their gains at a frequency in Hz. Stored as the object "biquads" ("filterCount" and "filter0",
// "filter1", ...), the boolean "useOddStage" and the object "oddFilter".
class CFilterCascadeGainResponse : public virtual Math::IFunction {
public:
    static constexpr const char* ClassId = "{72AD14F5-FAB4-49ca-ADF7-1D4E49DA19FF}";
    using Biquads = Core::TDynamicVector<CBiquadGain, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier>;
    // A stored stage count above this is refused: a preset never sizes the vector beyond it.
    static constexpr int kMaxStages = 1 << 16;

    CFilterCascadeGainResponse() = default;
    CFilterCascadeGainResponse(const CFilterCascadeGainResponse& other) = default;
    CFilterCascadeGainResponse& operator=(const CFilterCascadeGainResponse& other) = default;
    ~CFilterCascadeGainResponse() override = default;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    const char* GetTypeId() const override { return ClassId; }
    double Evaluate(double f) const override;
    Math::IFunction* Clone() const override { return new CFilterCascadeGainResponse(*this); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // 1 / rate (0 for a rate of 0) into the odd filter and every stage.
    void SetSampleRate(double sampleRate);
    // Resizes the stage vector; stages that come into use are default (flat) stages. The storage
    // never shrinks, so changes within what ReserveStages sized allocate nothing.
    void SetStagesCount(int count);
    // Sizes the storage for up to count stages (the filter's highest order) once.
    void ReserveStages(int count);

    Biquads biquads;
    bool useOddStage = false;
    CMonoQuadGain oddFilter;
};

} // namespace Vesk::Audio::DSP::Functions
