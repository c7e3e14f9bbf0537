#include "audio/dsp/core/CAutoAudioIOMapper.h"

#include <algorithm>

#include "audio/dsp/core/IIOConfiguration.h"

namespace Vesk::Audio::DSP {

CAudioInitInfo CAutoAudioIOMapper::Adapt(const IProcessInfo& processInfo, const CAudioInitInfo& requested) const
{
    const CAudioInitInfo request = m_inner != nullptr ? m_inner->Adapt(processInfo, requested) : requested;
    CAudioInitInfo result = request;

    const int32_t inputs = std::max(request.inputsCount, m_minInputs);
    const int32_t outputs = std::max(request.outputsCount, m_minOutputs);
    result.inputsCount = inputs;
    result.outputsCount = outputs;
    const int32_t common = std::min(inputs, outputs);
    const int32_t processorInputs = processInfo.GetInputs().GetCount();
    const int32_t processorOutputs = processInfo.GetOutputs().GetCount();

    if (outputs < inputs) {
        // More inputs than outputs, as with a side chain: only a processor with extra inputs
        // can take them, and then on a second bus.
        if (processorInputs <= processorOutputs) {
            result.inputsCount = common;
            result.inputBussesCount = 1;
            result.outputBussesCount = 1;
        } else if (inputs > 0 && result.inputBussesCount <= 1) {
            result.inputBussesCount = 2;
        }
    } else if (outputs > inputs) {
        // More outputs than inputs, as with auxiliary outputs.
        if (processorInputs >= processorOutputs) {
            result.inputsCount = common;
            result.outputsCount = common;
            result.inputBussesCount = 1;
            result.outputBussesCount = 1;
        } else if (outputs > 0 && result.outputBussesCount <= 1) {
            result.outputBussesCount = inputs != 0 ? outputs / inputs : 2;
        }
    }

    // Mono in, stereo out runs as stereo, whatever the processor.
    if (request.inputsCount == 1 && request.outputsCount == 2) {
        result.inputsCount = 2;
        result.outputsCount = 2;
        result.inputBussesCount = 1;
        result.outputBussesCount = 1;
    }
    return result;
}

} // namespace Vesk::Audio::DSP
