#pragma once

#include <cstdint>

#include "framework/core/events/ICommand.h"

namespace fftconvolver {
class TwoStageFFTConvolver;
}

namespace Vesk::Audio::DSP {
class IAudioStream;
}

namespace Vesk::Audio::DSP::Filters {

// Convolves one channel for one block; the convolver effect fills one per channel before each
// block and runs them as pool tasks. Nothing is owned.
class CConvolverProcessCommand : public Core::ICommand {
public:
    // Without streams nothing happens; without a convolver the input is copied through dry.
    // The output must have samples of its own; both streams are contiguous.
    void Execute() override;

    IAudioStream* input = nullptr;
    IAudioStream* output = nullptr;
    fftconvolver::TwoStageFFTConvolver* convolver = nullptr;
    int32_t samplesCount = 0;
};

} // namespace Vesk::Audio::DSP::Filters
