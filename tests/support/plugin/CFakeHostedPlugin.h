#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/CProcessorIOMap.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessingOptions.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/pluginhost/common/HostedPluginSlot.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::TestSupport {

// A hosted processor for slot tests: output o = input o x gain (+ offset), delayed by exactly
// its latency (zeros first); missing inputs read silence; bypassed it passes its input undelayed.
// It records what the last block looked like and counts Start and Stop.
class CFakeAudioProcessor : public Audio::Plugin::IAudioProcessor {
public:
    CFakeAudioProcessor(int32_t inputs, int32_t outputs) : info(inputs, outputs) {}

    const Audio::DSP::IProcessInfo& GetProcessInfo() const override { return info; }
    const Audio::DSP::IIOConfiguration& GetIOConfiguration() const override { return info; }
    int32_t GetTailSize() const override { return tail; }
    int32_t GetLatency() const override { return latency; }
    void Start() override { ++starts; }
    void Stop() override { ++stops; }
    void SetBypass(bool bypass) override { bypassed = bypass; }

    void Process(const Audio::DSP::CProcessData& data) override
    {
        ++blocks;
        seenInputs = data.inputs != nullptr ? data.inputs->GetCount() : -1;
        seenOutputs = data.outputs != nullptr ? data.outputs->GetCount() : -1;
        seenPosition = data.transport != nullptr ? data.transport->GetSamplePosition()
                                                 : std::numeric_limits<int64_t>::min();
        seenMIDI = data.midiInput;
        if (data.outputs == nullptr)
            return;
        const int32_t outs = data.outputs->GetCount();
        if (static_cast<int32_t>(lines.size()) < outs)
            lines.resize(static_cast<size_t>(outs), std::deque<float>(static_cast<size_t>(latency), 0.0f));
        // Every input of a frame is read before any output is written: safe in place.
        std::vector<float> frame(static_cast<size_t>(outs));
        for (int32_t i = 0; i < data.samplesCount; ++i) {
            for (int32_t o = 0; o < outs; ++o) {
                const bool has = data.inputs != nullptr && o < data.inputs->GetCount();
                const Audio::DSP::IAudioStream* in = has ? &data.inputs->GetAt(o) : nullptr;
                frame[static_cast<size_t>(o)] = in != nullptr ? in->GetSamples()[i * in->GetStride()] : 0.0f;
            }
            for (int32_t o = 0; o < outs; ++o) {
                const float x = frame[static_cast<size_t>(o)];
                float y = x;
                if (!bypassed) {
                    std::deque<float>& line = lines[static_cast<size_t>(o)];
                    line.push_back(x * gain + offset);
                    y = line.front();
                    line.pop_front();
                }
                Audio::DSP::IAudioStream& out = data.outputs->GetAt(o);
                out.GetSamplesForWriting()[i * out.GetStride()] = y;
            }
        }
    }

    Audio::DSP::CProcessInfo info;
    int32_t latency = 0;
    int32_t tail = 0;
    float gain = 1.0f;
    float offset = 0.0f;
    bool bypassed = false;
    int starts = 0;
    int stops = 0;
    int blocks = 0;
    int32_t seenInputs = -2;
    int32_t seenOutputs = -2;
    int64_t seenPosition = 0;
    const Audio::DSP::MIDIEventVector* seenMIDI = nullptr;

private:
    std::vector<std::deque<float>> lines;
};

class CFakeAudioPlugin : public Audio::Plugin::IAudioPlugin {
public:
    CFakeAudioPlugin(int32_t inputs, int32_t outputs, int32_t category = Audio::Plugin::kPluginCategoryEffect)
        : processor(inputs, outputs), info("Test Maker", "Fake Plug-in", "1", "", nullptr, category)
    {
    }
    const Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override { return info; }
    Audio::Plugin::IAudioProcessor* GetProcessor() override { return &processor; }

    CFakeAudioProcessor processor;
    Audio::DSP::CFilterProductInfo info;
};

// A slot value: answers the plug-in (when it holds one), its IO map (when given) and its
// processing options. Copies share the plug-in and the map, as real slot values do.
class CFakeSlotValue : public virtual DataModel::Objects::IDynamicPropertyValue,
                       public Audio::Plugin::IAudioProcessingOptions {
public:
    static constexpr const char* ClassId = "{6A1E0F3C-0B7D-4E52-9C8B-2F4D5A6B7C80}";

    explicit CFakeSlotValue(std::shared_ptr<CFakeAudioPlugin> held = nullptr,
                            std::shared_ptr<Audio::DSP::CProcessorIOMap> map = nullptr)
        : plugin(std::move(held)), ioMap(std::move(map))
    {
    }
    CFakeSlotValue(const CFakeSlotValue&) = default;

    void* GetMember(const char* id) override { return const_cast<void*>(Find(id)); }
    const void* GetMember(const char* id) const override { return Find(id); }
    IDynamicPropertyValue* Clone() const override { return new CFakeSlotValue(*this); }
    bool Equals(const IDynamicPropertyValue& other) const override
    {
        const auto* value = dynamic_cast<const CFakeSlotValue*>(&other);
        return value != nullptr && value->plugin == plugin;
    }
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

    bool IsInfiniteTail() const override { return infiniteTail; }
    int32_t GetLatency() const override { return latencyOverride; }

    // A new shared holder (count 1, the caller's) of a copy of this value.
    Audio::DSP::PropertyValueItem* NewItem() const { return Audio::DSP::CFilterProperties::NewPropertyValue(*this); }

    std::shared_ptr<CFakeAudioPlugin> plugin;
    std::shared_ptr<Audio::DSP::CProcessorIOMap> ioMap;
    bool infiniteTail = false;
    int32_t latencyOverride = -1;

private:
    const void* Find(const char* id) const
    {
        if (id == nullptr)
            return nullptr;
        if (std::strcmp(id, Audio::Plugin::IAudioPlugin::InterfaceId) == 0)
            return plugin ? static_cast<const Audio::Plugin::IAudioPlugin*>(plugin.get()) : nullptr;
        if (std::strcmp(id, Audio::PluginHost::kProcessorIOMapId) == 0)
            return ioMap.get();
        if (std::strcmp(id, Audio::Plugin::IAudioProcessingOptions::InterfaceId) == 0)
            return static_cast<const Audio::Plugin::IAudioProcessingOptions*>(this);
        return nullptr;
    }
};

} // namespace Vesk::TestSupport
