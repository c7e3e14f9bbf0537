#pragma once

#include <cmath>

#include "framework/core/core/VeskAssert.h"

namespace Vesk::Audio::MIDI {

// Moves a pending event that lies before the start of the block (a negative phase, in
// samples) forward by whole steps until it no longer does.
inline void MoveOutOfThePast(double& phase, double step)
{
    VESK_ASSERT(step > 0.0);
    if (!(phase < 0.0))
        return;
    phase += std::ceil(-phase / step) * step;
    while (phase < 0.0)
        phase += step;
}

} // namespace Vesk::Audio::MIDI
