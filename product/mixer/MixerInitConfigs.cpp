/*
 * Answers an item's own channel counts in place of the requested ones and passes the rest of the
 * request through unchanged.
 */
#include "product/mixer/MixerInitConfigs.h"

#include <algorithm>

#include "audio/dsp/core/IIOConfiguration.h"

namespace PluginsFilters {

using Vesk::Audio::DSP::CAudioInitInfo;
using Vesk::Audio::DSP::IProcessInfo;

CAudioInitInfo CHardWiredInitConfig::Adapt(const IProcessInfo& processInfo, const CAudioInitInfo& requested) const
{
    CAudioInitInfo answer = requested;
    answer.inputsCount = processInfo.GetInputs().GetCount();
    answer.outputsCount = processInfo.GetOutputs().GetCount();
    return answer;
}

CHardWiredInitConfig* CHardWiredInitConfig::Get()
{
    // Built once, at the first call, even when threads race for it. Callers share this object and
    // must not delete it.
    static CHardWiredInitConfig instance;
    return &instance;
}

CAudioInitInfo CStereoIOAudioInitConfig::Adapt(const IProcessInfo& processInfo, const CAudioInitInfo& requested) const
{
    CAudioInitInfo answer = requested;
    // The cap only lowers a count: an item with 1 input and 6 outputs gets 1 and 2.
    answer.inputsCount = std::min(processInfo.GetInputs().GetCount(), 2);
    answer.outputsCount = std::min(processInfo.GetOutputs().GetCount(), 2);
    return answer;
}

CStereoIOAudioInitConfig* CStereoIOAudioInitConfig::Get()
{
    static CStereoIOAudioInitConfig instance;
    return &instance;
}

} // namespace PluginsFilters
