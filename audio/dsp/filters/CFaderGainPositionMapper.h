#pragma once

#include "framework/datamodel/objects/IParamPositionMapper.h"

namespace Vesk::Audio::DSP::Filters {

// The fader taper: below the knee position the linear gain grows in proportion to the position
// (down to silence at 0), above it the gain in decibels grows in proportion to the position, up
// to kneeGain + span at position 1.
class CFaderGainPositionMapper : public virtual DataModel::Objects::IParamPositionMapper {
public:
    // span and kneeGain in dB, kneePosition in 0..1.
    CFaderGainPositionMapper(double span, double kneeGain, double kneePosition)
        : m_span(span), m_kneeGain(kneeGain), m_kneePosition(kneePosition)
    {
    }

    double ValueToPosition(double value) const override;
    double PositionToValue(double position) const override;
    DataModel::Objects::IParamPositionMapper* Clone() const override;

    double GetSpan() const { return m_span; }
    double GetKneeGain() const { return m_kneeGain; }
    double GetKneePosition() const { return m_kneePosition; }

private:
    double m_span;
    double m_kneeGain;
    double m_kneePosition;
};

} // namespace Vesk::Audio::DSP::Filters
