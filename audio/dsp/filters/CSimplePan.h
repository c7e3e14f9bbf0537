#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// Places a stereo signal between left and right with "Pan" in percent. The channel on the side
// of the pan stays at unity and the opposite one is attenuated, so a centred pan leaves the
// signal untouched. Channels beyond the second pass unchanged.
class CSimplePan : public TFilterShell<CSimplePan> {
public:
    CSimplePan();
    CSimplePan(const CSimplePan& other);
    CSimplePan& operator=(const CSimplePan&) = delete;
    ~CSimplePan() override = default;

    static constexpr CFilterProductRow kProduct{"Pan", "1.0"};
    const IProcessInfo& GetProcessInfo() const override;

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void ProcessAudio(const CProcessData& data) noexcept override;

    // -1 (left) to 1 (right).
    double GetPosition() const { return m_ramp[0]; }
    float GetLeftGain() const { return m_leftGain; }
    float GetRightGain() const { return m_rightGain; }

    // Percent to position: 0.01 rounded to single precision, as the position has always been
    // scaled (a full pan leaves the far channel at about -159 dB, not at 0).
    static constexpr double kPercent = static_cast<double>(0.01f);

private:
    void UpdateGains();

    TChannelWorkArrays<float> m_work;
    float m_leftGain = 1.0f;
    float m_rightGain = 1.0f;
    // 0: the position; 1 and 2: the per-sample increments of the two ramp orders.
    double m_ramp[3] = {0.0, 0.0, 0.0};
};

} // namespace Vesk::Audio::DSP::Filters
