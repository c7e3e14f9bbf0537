// The plug's channels: the IO configuration that fits the host's channels, the core's set-up,
// the speaker arrangements and the pins.
#include <algorithm>
#include <string>

#include "audio/dsp/core/IIOConfiguration.h"
#include "plugins/vst2/CVSTPlug.h"

namespace VeskExt::VSTPlugin {

using namespace Vesk::Platform::Vst2;
namespace DSP = Vesk::Audio::DSP;

namespace {

// The channel counts of a configuration as the host counts them: a side without channels takes
// the other's count, and a configuration without any counts as stereo.
void CountsOf(const DSP::IIOConfiguration& configuration, int32_t& inputs, int32_t& outputs)
{
    inputs = configuration.GetInputs().GetCount();
    outputs = configuration.GetOutputs().GetCount();
    if (inputs == 0 && outputs == 0)
        inputs = outputs = 2;
    else if (inputs == 0)
        inputs = outputs;
    else if (outputs == 0)
        outputs = inputs;
}

bool SameSetup(const Vesk::Audio::Plugin::ProcessSetup& a, const Vesk::Audio::Plugin::ProcessSetup& b)
{
    return a.leading == b.leading && a.maxBlockSize == b.maxBlockSize && a.mode == b.mode &&
           a.ioConfigurationIndex == b.ioConfigurationIndex && a.inputsCount == b.inputsCount &&
           a.outputsCount == b.outputsCount && a.offline == b.offline;
}

void CopyLabel(char* field, const char* text, size_t capacity)
{
    const std::string label = text != nullptr ? text : "";
    const size_t length = std::min(label.size(), capacity - 1);
    std::copy_n(label.data(), length, field);
    field[length] = 0;
}

} // namespace

int CVSTPlug::ConfigCount() const
{
    return const_cast<CVSTPlug*>(this)->GetInternals().GetDSPCore()->GetProcessInfo().GetIOConfigurations().GetCount();
}

const DSP::IIOConfiguration& CVSTPlug::Config(int index) const
{
    return const_cast<CVSTPlug*>(this)->GetInternals().GetDSPCore()->GetProcessInfo().GetIOConfigurations().GetAt(index);
}

int CVSTPlug::BestConfiguration() const
{
    int best = -1;
    int32_t bestExtraIn = 0;
    int32_t bestExtraOut = 0;
    for (int i = 0; i < ConfigCount(); ++i) {
        int32_t inputs = 0;
        int32_t outputs = 0;
        CountsOf(Config(i), inputs, outputs);
        if (inputs < m_activeInputs || outputs < m_activeOutputs)
            continue;
        const int32_t extraIn = inputs - m_activeInputs;
        const int32_t extraOut = outputs - m_activeOutputs;
        const bool better = best < 0 || (extraIn < bestExtraIn && extraOut <= bestExtraOut) ||
                            (extraIn <= bestExtraIn && extraOut < bestExtraOut);
        if (better) {
            best = i;
            bestExtraIn = extraIn;
            bestExtraOut = extraOut;
        }
    }
    return best;
}

bool CVSTPlug::ApplyChannelConfiguration()
{
    Vesk::Audio::Plugin::ProcessSetup setup;
    setup.leading = false;
    setup.maxBlockSize = m_blockSize;
    setup.mode = 1;
    setup.ioConfigurationIndex = BestConfiguration();
    int32_t inputs = m_activeInputs;
    int32_t outputs = m_activeOutputs;
    if (setup.ioConfigurationIndex >= 0)
        CountsOf(Config(setup.ioConfigurationIndex), inputs, outputs);
    setup.inputsCount = std::min(inputs, m_activeInputs);
    setup.outputsCount = std::min(outputs, m_activeOutputs);
    setup.offline = CallHost(audioMasterGetCurrentProcessLevel) == kVstProcessLevelOffline;
    if (m_prepared && GetInternals().IsPrepared() && SameSetup(setup, m_preparedSetup) && m_preparedRate == m_sampleRate)
        return false;
    GetCoreProcessor().Prepare(setup, m_sampleRate);
    m_preparedSetup = setup;
    m_preparedRate = m_sampleRate;
    m_prepared = true;
    ++m_preparations;
    SizeStreams();
    return true;
}

void CVSTPlug::SizeStreams()
{
    const AEffect* effect = GetEffect();
    m_inputStreams.resize(static_cast<size_t>(std::max(effect->numInputs, 0)));
    m_outputStreams.resize(static_cast<size_t>(std::max(effect->numOutputs, 0)));
}

VstIntPtr CVSTPlug::SetSpeakerArrangement(VstSpeakerArrangement* inputs, VstSpeakerArrangement* outputs)
{
    if (inputs == nullptr || outputs == nullptr)
        return 0;
    const AEffect* effect = GetEffect();
    const int32_t wantedIn = std::max(inputs->numChannels, 0);
    const int32_t wantedOut = std::max(outputs->numChannels, 0);
    m_inputArrangement = inputs->type;
    m_outputArrangement = outputs->type;
    m_activeInputs = std::min(wantedIn, effect->numInputs);
    m_activeOutputs = std::min(wantedOut, effect->numOutputs);
    VstIntPtr answer = 1;
    if (wantedIn > effect->numInputs) {
        m_inputArrangement = -1;
        answer = 0;
    }
    if (wantedOut > effect->numOutputs) {
        m_outputArrangement = -1;
        answer = 0;
    }
    try {
        (void)ApplyChannelConfiguration();
    } catch (...) {
        return 0;
    }
    return answer;
}

bool CVSTPlug::GetPinProperties(bool input, int32_t pin, VstPinProperties* properties)
{
    if (properties == nullptr || pin < 0)
        return false;
    *properties = VstPinProperties{};
    const DSP::IIOConfiguration* configuration = nullptr;
    if (GetInternals().IsPrepared()) {
        configuration = &GetInternals().GetDSPCore()->GetCurrentIOConfiguration();
    } else {
        const int best = BestConfiguration();
        configuration = best >= 0 ? &Config(best) : &GetInternals().GetDSPCore()->GetCurrentIOConfiguration();
    }
    const int32_t channels = input ? configuration->GetInputs().GetCount() : configuration->GetOutputs().GetCount();
    if (pin < channels) {
        properties->flags = kVstPinIsActive;
        CopyLabel(properties->label,
                  input ? configuration->GetInputs().GetAt(pin).GetName() : configuration->GetOutputs().GetAt(pin).GetName(),
                  sizeof properties->label);
        properties->arrangementType = channels == 2 ? kSpeakerArrStereo : kSpeakerArrUserDefined;
        if (channels == 2 && pin == 0)
            properties->flags |= kVstPinIsStereo;
        const auto& buses = input ? configuration->GetInputBusses() : configuration->GetOutputBusses();
        for (int b = 0; b < buses.GetCount(); ++b) {
            const int32_t first = buses.GetAt(b).GetFirstChannel();
            const int32_t count = buses.GetAt(b).GetChannelsCount();
            if (first > pin)
                break;
            if (count == 2 && first == pin)
                properties->flags |= kVstPinIsStereo;
            if (pin < first + count)
                properties->arrangementType = count == 1   ? kSpeakerArrMono
                                              : count == 2 ? kSpeakerArrStereo
                                                           : kSpeakerArrUserDefined;
        }
        const int32_t hostArrangement = input ? m_inputArrangement : m_outputArrangement;
        const int32_t active = input ? m_activeInputs : m_activeOutputs;
        if (hostArrangement != -1) {
            properties->flags |= kVstPinUseSpeaker;
            properties->arrangementType = hostArrangement;
        } else if (active > 1 && properties->arrangementType == kSpeakerArrUserDefined) {
            properties->flags |= kVstPinIsStereo;
        }
        return true;
    }
    const auto& info = GetInternals().GetDSPCore()->GetProcessInfo();
    const int32_t listed = input ? info.GetInputs().GetCount() : info.GetOutputs().GetCount();
    if (pin >= listed)
        return false;
    CopyLabel(properties->label, input ? info.GetInputs().GetAt(pin).GetName() : info.GetOutputs().GetAt(pin).GetName(),
              sizeof properties->label);
    return true;
}

} // namespace VeskExt::VSTPlugin
