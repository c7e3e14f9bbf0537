#pragma once

#include "product/effects/TMidSidePair.h"

namespace Vesk::Audio::DSP::Filters {

// The "M/S Encoder" effect: left and right in, mid (L + R) / 2 and side (R - L) / 2 out. A signal
// only in the left channel shows up in the side with inverted polarity.
class CMSEncoder : public TMidSidePair<CMSEncoder> {
public:
    CMSEncoder() = default;
    CMSEncoder(const CMSEncoder& other) = default;
    ~CMSEncoder() override = default;

    static constexpr CFilterProductRow kProduct{"M/S Encoder", "1"};

    static void Transform(float& a, float& b)
    {
        const float mid = (a + b) * 0.5f;
        const float side = (b - a) * 0.5f;
        a = mid;
        b = side;
    }
};

} // namespace Vesk::Audio::DSP::Filters
