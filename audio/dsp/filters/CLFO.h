#pragma once

#include <cstdint>

#include "audio/dsp/algorithm/CCircularAudioBuffer.h"

namespace Vesk::Math {
class IBaseFunction;
}

namespace Vesk::Audio::DSP::Algorithm {

// A one-cycle wave table of a low-frequency oscillator. The table length N is a power of two, so
// readers wrap with the mask N - 1 and only need to wrap the phase once per block. The phase and
// the phase offset count table entries; the increment is entries per audio sample
// (frequency x N / sample rate). Reading and interpolating the table is left to the users.
class CLFO {
public:
    // The table holds size entries rounded up to a power of two (1 becomes 2, 0 gives no
    // storage), all 0.
    explicit CLFO(int32_t size);
    CLFO(const CLFO& other) = default;
    CLFO& operator=(const CLFO& other) = default;
    virtual ~CLFO();

    // One cycle of a sine between minimum and maximum, starting at the middle value and rising.
    void FillSine(float minimum, float maximum);
    // 0 rising to 1 at N/4, falling to -1 at 3N/4, rising towards 0; needs N >= 4.
    void FillTriangle();
    // Entry i = function(i / N): the function receives the normalised phase in [0, 1).
    void FillFromFunction(const Math::IBaseFunction* function);

    // Brings the phase back into one cycle (fmod keeps the sign of a negative phase).
    void WrapPhase();
    void SetPhaseFromSamples(int64_t samples);
    // x in cycles.
    void SetNormalizedPhase(double x);
    void Advance(int64_t samples);
    // Samples since the start of the cycle, samplesAhead samples from now; 0 without increment.
    double GetCycleTime(double samplesAhead) const;
    // The phase in cycles samplesAhead samples from now, the phase itself unchanged.
    double GetNormalizedPhase(double samplesAhead) const;

    void SetIncrement(double increment) { m_increment = increment; }
    double GetIncrement() const { return m_increment; }
    void SetPhaseOffset(double offset) { m_phaseOffset = offset; }
    double GetPhaseOffset() const { return m_phaseOffset; }
    void SetPhase(double phase) { m_phase = phase; }
    double GetPhase() const { return m_phase; }

    int32_t GetLength() const { return m_table.GetSize(); }
    // N - 1 (meaningless without storage).
    int32_t GetMask() const { return m_table.GetMask(); }
    const float* GetTable() const { return m_table.GetData(); }
    float* GetTable() { return m_table.GetData(); }

private:
    double m_increment = 0.0;
    double m_phaseOffset = 0.0;
    CCircularAudioBuffer m_table;
    double m_phase = 0.0;
};

} // namespace Vesk::Audio::DSP::Algorithm
