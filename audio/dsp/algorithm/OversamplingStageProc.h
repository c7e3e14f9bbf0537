#pragma once

#include "audio/dsp/algorithm/CHalfBandFilter.h"

namespace Vesk::Audio::DSP::Algorithm {

// One 2x stage: a half-band interpolator (gain 1, which makes up for the zero-stuffing) and a
// half-band decimator (gain 0.5), with a state per channel in each.
class OversamplingStageProc {
public:
    // One channel with room for six sections per branch; coefficients and states zero.
    OversamplingStageProc();

    // Channel states resized to channels (new ones zero), coefficients of the order loaded with
    // each filter's own steep flag. Every channel keeps room for the largest order, so an order
    // set later never outgrows the states.
    void Setup(int order, int channels);
    // Zeroes every section memory and delayed branch output of both filters.
    void Reset();
    // Order and set of both filters.
    void SetOrder(int order, bool steep);

    CHalfBandFilter& GetInterpolator() { return m_interpolator; }
    CHalfBandFilter& GetDecimator() { return m_decimator; }
    const CHalfBandFilter& GetInterpolator() const { return m_interpolator; }
    const CHalfBandFilter& GetDecimator() const { return m_decimator; }
    int GetChannels() const { return m_channels; }

private:
    CHalfBandFilter m_interpolator{1.0};
    CHalfBandFilter m_decimator{0.5};
    int m_channels = 1;
};

} // namespace Vesk::Audio::DSP::Algorithm
