#pragma once

// The hosted plug-in that slot, plug-in core, mixer and effects tests load into their slots:
// - CFakeAudioProcessor: output o = input o x gain (+ offset), delayed by exactly its latency;
//   settable channels, latency and tail; bypass with bypass events; parameters whose gestures
//   may be driven from any thread; it records what it last saw.
// - CFakePresetsManager: a current preset path and a preset-change event.
// - CFakeStateCapture: state gestures that reach their listeners one by one, nested or not.
// - CFakeAudioPlugin: the plug-in around them, with a state (gain, offset, parameters) and a
//   state lock; it counts its live instances, so leak and sharing tests can see deletions.
// - CFakeSlotValue: a minimal slot value that answers the plug-in, an IO map and options.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/CProcessorIOMap.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessingOptions.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/plugin/presets/CPresetsVector.h"
#include "audio/plugin/presets/IPresetsManager.h"
#include "audio/pluginhost/common/HostedPluginSlot.h"
#include "framework/core/containers/Folder.h"
#include "framework/core/core/ICapture.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::TestSupport {

// Processing runs on the caller's thread and allocates only when its latency or width grew since
// the last Prepare or block. Bypass and parameters may change from any thread; their events fire
// on the changing thread.
class CFakeAudioProcessor : public Audio::Plugin::IAudioProcessor {
public:
    static constexpr int32_t kMaxChannels = 64;

    CFakeAudioProcessor(int32_t inputs, int32_t outputs, int32_t paramsCount = 4);

    const Audio::DSP::IProcessInfo& GetProcessInfo() const override { return info; }
    const Audio::DSP::IIOConfiguration& GetIOConfiguration() const override { return info; }
    int32_t GetTailSize() const override { return tail; }
    int32_t GetLatency() const override { return latency; }
    void Prepare(const Audio::Plugin::ProcessSetup& setup, double sampleRate) override;
    void Start() override { ++starts; }
    void Process(const Audio::DSP::CProcessData& data) noexcept override;
    void Reset() override;
    void Stop() override { ++stops; }
    void SetBypass(bool bypass) override;
    bool IsBypassed() const override { return bypassed; }
    // Null while offersBypassEvents is off.
    Core::IEventProvider* GetBypassEvents() override { return offersBypassEvents ? &bypassEvents : nullptr; }
    void SetParamValue(int32_t index, double value) override;

    int32_t GetParamsCount() const { return static_cast<int32_t>(m_params.size()); }
    double GetParamValue(int32_t index) const;
    // A gesture on parameter index: begin, any number of values, end. Each step notifies
    // gestureEvents on the calling thread, with lastGestureParam set first.
    void BeginGesture(int32_t index);
    void EndGesture(int32_t index);

    Audio::DSP::CProcessInfo info;
    int32_t latency = 0;
    int32_t tail = 0;
    float gain = 1.0f;
    float offset = 0.0f;
    // 0 to 127: a note on of that key, at the block's start, sent to the MIDI output of every block
    // whose output sounds.
    int noteWhileSounding = -1;
    bool bypassed = false;
    bool offersBypassEvents = true;
    int starts = 0;
    int stops = 0;
    int resets = 0;
    int prepares = 0;
    int blocks = 0;
    Audio::Plugin::ProcessSetup lastSetup;
    double lastSampleRate = 0.0;
    int32_t seenInputs = -2;
    int32_t seenOutputs = -2;
    int32_t seenFrames = -1;
    int64_t seenPosition = 0;
    bool seenOffline = false;
    const Audio::DSP::MIDIEventVector* seenMIDI = nullptr;
    double seenFirstMIDITime = -1.0;
    System::CMTEventProvider bypassEvents;
    System::CMTEventProvider gestureEvents;
    std::atomic<int32_t> lastGestureParam{-1};
    std::atomic<int32_t> openGestures{0};

private:
    void SizeLines(int32_t outputs);

    std::vector<std::atomic<double>> m_params;
    std::vector<std::vector<float>> m_lines;
    int32_t m_linePosition = 0;
    int32_t m_lineLength = 0;
};

class CFakePresetsManager : public Audio::Plugin::IPresetsManager {
public:
    const Containers::IVector<Audio::Plugin::IPreset>& GetPresets() const override { return m_none; }
    Containers::IVector<Audio::Plugin::IPreset>& GetPresets() override { return m_none; }
    const Containers::IFolder<int>& GetFactoryPresetsTree() const override { return m_tree; }
    const Containers::IVector<Audio::Plugin::IPreset>& GetUserPresets() const override { return m_none; }
    Containers::IVector<Audio::Plugin::IPreset>& GetUserPresets() override { return m_none; }
    const Containers::IFolder<int>& GetUserPresetsTree() const override { return m_tree; }
    void RescanPresets() override {}
    char* GetCurrentPresetName() const override;
    // A new[] copy of the current preset path, "" when none; the caller deletes it.
    char* GetCurrentPresetPath() const override;
    int GetCurrentPresetIndex() const override { return -1; }
    void LoadPreviousPreset() override {}
    void LoadNextPreset() override {}
    Core::IEventProvider& GetPresetChangedEvents() override { return presetEvents; }
    // Records the path (no event).
    void SetCurrentPresetPath(const char* path) override { currentPath = path != nullptr ? path : ""; }
    bool SavePresetFile(const char*, const char*) override { return false; }
    // Records the path and context and notifies presetEvents; false for a null path.
    bool LoadPresetFile(const char* path, const char* applicativeContext) override;
    bool SaveUserDefault() override { return false; }
    bool LoadInitPreset() override { return false; }
    void ClearUserDefault() override {}

    std::string currentPath;
    std::string lastContext;
    int loads = 0;
    System::CMTEventProvider presetEvents;

private:
    Audio::Plugin::CPresetsVector m_none;
    Containers::Folder<int, int> m_tree{"Presets"};
};

// A capture that notifies its begin and end events on every call, on the calling thread, so that
// nested gestures reach the listeners one by one.
class CFakeStateCapture : public Core::ICapture {
public:
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_begin; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_end; }
    bool IsCapturing() const override { return m_depth.load() > 0; }
    void BeginCapture() override
    {
        ++m_depth;
        m_begin.Notify();
    }
    void EndCapture() override
    {
        --m_depth;
        m_end.Notify();
    }

private:
    mutable System::CMTEventProvider m_begin;
    mutable System::CMTEventProvider m_end;
    std::atomic<int32_t> m_depth{0};
};

class CFakeAudioPlugin : public Audio::Plugin::IAudioPlugin {
public:
    CFakeAudioPlugin(int32_t inputs, int32_t outputs, int32_t category = Audio::Plugin::kPluginCategoryEffect);
    ~CFakeAudioPlugin() override;

    const Audio::DSP::IConstFilterProductInfo& GetProductInfo() const override { return info; }
    const char* GetFormatName() const override { return "Fake"; }
    Audio::Plugin::IAudioProcessor* GetProcessor() override { return &processor; }
    Core::ILock* GetStateLock() override { return &stateLock; }
    Audio::Plugin::IPresetsManager* GetPresetsManager() override { return offersPresets ? &presets : nullptr; }
    // Offered only while offersStateEvents is set.
    Core::IEventProvider* GetStateChangedEventProvider() override { return offersStateEvents ? &stateChanged : nullptr; }
    Core::ICapture* GetStateCapture() override { return offersStateEvents ? &stateCapture : nullptr; }
    // The state: "gain", "offset" and "param" + index for every parameter.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads what the state holds; false (and nothing changed) when "gain" is missing.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    static int LiveCount() { return s_live.load(); }

    // The "host_controller_locked" attribute of the context the last state was read with, ""
    // when there was none.
    std::string seenHostLock;

    CFakeAudioProcessor processor;
    Audio::DSP::CFilterProductInfo info;
    CFakePresetsManager presets;
    bool offersPresets = true;
    System::CMTEventProvider stateChanged;
    CFakeStateCapture stateCapture;
    bool offersStateEvents = true;
    System::CCriticalSection stateLock;

private:
    static inline std::atomic<int> s_live{0};
};

// A slot value: answers the plug-in (when it holds one), its IO map (when given) and its
// processing options. Copies share the plug-in and the map, as real slot values do.
class CFakeSlotValue : public virtual DataModel::Objects::IDynamicPropertyValue, public Audio::Plugin::IAudioProcessingOptions {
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

    void SetInfiniteTail(bool infinite) override { infiniteTail = infinite; }
    bool IsInfiniteTail() const override { return infiniteTail; }
    void SetLatency(int32_t latency) override { latencyOverride = latency; }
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
