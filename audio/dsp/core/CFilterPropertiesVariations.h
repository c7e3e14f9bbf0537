#pragma once

#include "audio/dsp/core/CDynamicParamsValues.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

namespace Vesk::Audio::DSP {

// The property changes of one block: the values at its start, those at its end (flags set for
// what changed) and per-kind ramp rates. The start and end sets swap roles on every commit, so
// a block never copies whole sets.
class CFilterPropertiesVariations : public IConstFilterPropertiesVariations {
public:
    using RampRates = CoreUtilities::TDynamicCollection<CDynamicParamsValues, Containers::IConstValueVector<double>,
                                                        Containers::IConstVector<Containers::IConstValueVector<double>>>;

    CFilterPropertiesVariations() = default;
    CFilterPropertiesVariations(const CFilterPropertiesVariations&) = delete;
    CFilterPropertiesVariations& operator=(const CFilterPropertiesVariations&) = delete;
    ~CFilterPropertiesVariations() override = default;

    const IConstFilterProperties& GetStartProperties() const override { return *m_start; }
    const IConstFilterProperties& GetEndProperties() const override { return *m_end; }
    const Containers::IConstVector<Containers::IConstValueVector<double>>& GetRampRates(int kind) const override
    {
        return m_rampRates[kind];
    }

    CFilterProperties& GetStart() { return *m_start; }
    CFilterProperties& GetEnd() { return *m_end; }
    RampRates& GetRampRatesCollection(int kind) { return m_rampRates[kind]; }

    // Sizes both sets to the filter and reserves reserveCount ramp items per kind, so that
    // blocks never allocate.
    void SetupForFilter(const IFilter& filter, int reserveCount);
    // Both sets at the filter's defaults, the end set's flags cleared, ramps reserved.
    void InitForFilter(const IFilter& filter, int reserveCount);
    // A block without ramps: end's changes go into start, the sets swap, flags are cleared
    // (the new start's only when clearStartFlags), no ramps.
    void Commit(bool clearStartFlags);
    // A block with ramps (the caller cleared the start flags). maxSlopes and minSlopes limit the
    // per-sample motion of the parameters (0 or no entry = unlimited); a limited end value is
    // moved to what the block reaches. Answers whether any parameter was limited.
    bool ComputeRamps(int samplesCount, const Containers::IConstValueVector<double>* maxSlopes,
                      const Containers::IConstValueVector<double>* minSlopes);
    void ReleaseValues();

    // Removes trailing items whose values are all 0.
    static void TrimRampRates(RampRates& collection);

private:
    void ReserveRamps(int reserveCount);
    bool ComputeParamRamps(int kind, int samplesCount, const Containers::IConstValueVector<double>* maxSlopes,
                           const Containers::IConstValueVector<double>* minSlopes);
    void ComputeCrossfadeRamps(int kind, int samplesCount);
    void ClearRamps();

    CFilterProperties m_first;
    CFilterProperties m_second;
    CFilterProperties* m_start = &m_first;
    CFilterProperties* m_end = &m_second;
    RampRates m_rampRates[kFilterValueKindsCount];
};

} // namespace Vesk::Audio::DSP
