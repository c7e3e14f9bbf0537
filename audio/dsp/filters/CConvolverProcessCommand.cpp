/*
 * Runs one channel's block through its convolver, or copies it dry when there is none.
 */
#include "audio/dsp/filters/CConvolverProcessCommand.h"

#include <cstring>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/IAudioStream.h"
#include "platform/fft/TwoStageFFTConvolver.h"

namespace Vesk::Audio::DSP::Filters {

void CConvolverProcessCommand::Execute()
{
    if (input == nullptr || output == nullptr || samplesCount <= 0)
        return;
    if (convolver == nullptr) {
        CopyStream(*input, *output, samplesCount);
        return;
    }
    // Stride 0 marks a stream without samples of its own, which leaves nowhere to write.
    if (output->GetStride() == 0)
        return;
    float* out = output->GetSamplesForWriting();
    const float* source = nullptr;
    if (input->GetStride() != 0) {
        source = input->GetSamples();
    } else {
        // An input without samples of its own reads as silence.
        std::memset(out, 0, static_cast<size_t>(samplesCount) * sizeof(float));
        // The cleared output doubles as the source; silence is still convolved so that the tail of
        // earlier blocks rings out.
        source = out;
    }
    convolver->Process(source, out, static_cast<size_t>(samplesCount));
}

} // namespace Vesk::Audio::DSP::Filters
