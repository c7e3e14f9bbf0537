#pragma once

#include "product/effects/TMidSidePair.h"

namespace Vesk::Audio::DSP::Filters {

// The "M/S Decoder" effect: mid and side in, left (M - S) and right (M + S) out; it undoes the
// encoder up to single-precision rounding.
class CMSDecoder : public TMidSidePair<CMSDecoder> {
public:
    CMSDecoder() = default;
    CMSDecoder(const CMSDecoder& other) = default;
    ~CMSDecoder() override = default;

    static constexpr CFilterProductRow kProduct{"M/S Decoder", "1"};

    static void Transform(float& a, float& b)
    {
        const float left = a - b;
        const float right = a + b;
        a = left;
        b = right;
    }
};

} // namespace Vesk::Audio::DSP::Filters
