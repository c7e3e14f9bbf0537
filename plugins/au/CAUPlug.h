#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/TParamNoticeRelay.h"
#include "audio/pluginhost/common/CPostGuard.h"
#include "framework/core/core/Array.h"
#include "framework/core/events/TCommand.h"
#include "platform/audiounit/CAUMIDIEffectBase.h"
#include "plugins/au/AUIOMatching.h"
#include "plugins/au/CAUParamAdapter.h"
#include "plugins/au/CAUProductEntry.h"

namespace VeskExt::AUPlugin {

// One instance of the plug-in as an Audio Unit host opens it. It owns a whole plug-in core and
// maps the Audio Unit model onto it: elements and stream formats onto the core's IO
// configurations, Audio Unit parameters onto the core's parameters (input parameters first,
// "Bypass" at 0, then the output parameters named "OUT:..."), render calls onto blocks of the
// core's processor (once per render cycle, however many buses the host pulls), the host's
// MIDI calls onto the block's MIDI input and the core's MIDI output onto the host's MIDI output
// callback, and the class information onto the core's state document ("QVA_PluginState").
//
// Property, parameter and set-up calls come from the host's threads, renders and MIDI from its
// render thread. Host notifications the core's timer finds (changed parameter names) go to the
// core's main-thread invoker; those still waiting when the unit goes do nothing.
class CAUPlug : public Vesk::Platform::AU::CAUMIDIEffectBase {
public:
    using AudioUnitPropertyID = Vesk::Platform::AU::AudioUnitPropertyID;
    using AudioUnitScope = Vesk::Platform::AU::AudioUnitScope;
    using AudioUnitElement = Vesk::Platform::AU::AudioUnitElement;
    using AudioUnitParameterID = Vesk::Platform::AU::AudioUnitParameterID;
    using OSStatus = Vesk::Platform::AU::OSStatus;

    static constexpr const char* kFormatName = "AU";
    static constexpr const char* kStateKey = "QVA_PluginState";
    static constexpr const char* kStateRoot = "Preset";
    static constexpr int kMIDIEventsCapacity = 4096;
    static constexpr int kParamInfoTimerMs = 100;
    // The private property of the plug-in GUI's address (for a view of the same bundle).
    static constexpr AudioUnitPropertyID kPluginGUIProperty = 64000;
    // The largest state text read back from a host's document.
    static constexpr size_t kMaxStateSize = 64u << 20;
    // The tail reported for an endless tail, in seconds.
    static constexpr double kEndlessTail = 86401.0;

    CAUPlug(Vesk::Platform::AU::AudioComponentInstance instance, const Vesk::Platform::AU::AudioComponentDescription& description,
            const CAUProductEntry& entry);
    ~CAUPlug() override;

    // The base's overrides.
    uint32_t Version() override;
    OSStatus Initialize() override;
    void Cleanup() override {}
    OSStatus Reset(AudioUnitScope scope, AudioUnitElement element) override;
    OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, uint32_t& size,
                             bool& writable) override;
    OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* data,
                         uint32_t size) override;
    OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* data,
                         uint32_t size) override;
    OSStatus SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                          Vesk::Platform::AU::AudioUnitParameterValue value, uint32_t offset) override;
    OSStatus RenderBus(Vesk::Platform::AU::AudioUnitRenderActionFlags& flags, const Vesk::Platform::AU::AudioTimeStamp& timeStamp,
                       uint32_t bus, uint32_t frames) override;
    bool BusCountWritable(AudioUnitScope) override { return false; }
    OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                              Vesk::Platform::AU::AudioUnitParameterInfo& info) override;
    OSStatus SaveState(Vesk::Platform::CF::CFTypeRef* out) override;
    OSStatus RestoreState(Vesk::Platform::CF::CFTypeRef state) override;
    OSStatus GetPresets(Vesk::Platform::CF::CFTypeRef* out) const override;
    OSStatus NewFactoryPresetSet(const Vesk::Platform::AU::AUPreset& preset) override;
    double GetLatency() override;
    double GetTailTime() override;
    bool SupportsTail() override { return true; }
    uint32_t SupportedNumChannels(const Vesk::Platform::AU::AUChannelInfo** table) override;
    OSStatus ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                const Vesk::Platform::AU::AudioStreamBasicDescription& previous,
                                const Vesk::Platform::AU::AudioStreamBasicDescription& format) override;
    void SetBypassEffect(bool bypass) override;
    OSStatus HandleMidiEvent(uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2, uint32_t startFrame) override;
    OSStatus HandleSysEx(const uint8_t* data, uint32_t length) override;

    // In the host that needs them, input and output elements answer channel layouts.
    Vesk::Platform::AU::CAUElement* CreateElement(AudioUnitScope scope, AudioUnitElement element) override;
    // Whether an executable's file name is that host's ("live..." or "Live...").
    [[nodiscard]] static bool IsHostLive(const char* executableName);
    // Runs the core for one block (render thread).
    virtual void ProcessBlock(Vesk::Platform::AU::AudioUnitRenderActionFlags& flags, uint32_t frames) noexcept;

    // The core configuration the elements' formats fit best (-1: none).
    [[nodiscard]] int FindIOConfiguration() const;
    // The input and output channel counts of a configuration for the elements there are.
    void GetIOConfigurationChannels(int index, int& inputs, int& outputs) const;
    // The text of a parameter at a position (the current value when position is null); null
    // for an unknown id. A new string.
    [[nodiscard]] Vesk::Platform::AU::CFStringRef GetParameterText(AudioUnitParameterID id, const float* position) const;
    [[nodiscard]] bool ParseParameterText(AudioUnitParameterID id, Vesk::Platform::AU::CFStringRef text, float& position) const;

    // For tests and the view: the core's parts.
    [[nodiscard]] Vesk::Audio::Plugin::CAudioPluginInternalsBase& GetInternals() { return m_plugin->GetInternals(); }
    [[nodiscard]] Vesk::Audio::Plugin::CCoreProcessor& GetCoreProcessor() { return m_plugin->GetCoreProcessor(); }
    [[nodiscard]] int GetInputParamCount() const { return m_inputCount; }
    [[nodiscard]] int GetOutputParamCount() const { return m_outputCount; }
    [[nodiscard]] int GetSelectedConfiguration() const { return m_selected; }
    // The timer's work (on the timer thread; public for tests).
    void OnParamInfoTimer();

private:
    // Construction steps.
    void CreateBuses();
    void SetDefaultFormats();
    void BuildChannelTable();
    void BindParameters();
    // Configurations.
    // The core's IO configurations; a core without a list has its main one alone.
    [[nodiscard]] int ConfigCount() const;
    [[nodiscard]] const Vesk::Audio::DSP::IIOConfiguration& Config(int index) const;
    [[nodiscard]] std::vector<CAUConfigShape> Shapes() const;
    [[nodiscard]] std::vector<int> ElementChannels(AudioUnitScope scope) const;
    void Prepare(int configuration);
    void NameElements(int configuration);
    void OnIOConfigurationChanged();
    void OnBypassParamChanged();
    void NotifyParamInfo();
    // Rendering (CAUPlugRender.cpp).
    void BindInputs(const Vesk::Platform::AU::AudioTimeStamp& timeStamp, uint32_t frames);
    void BindOutputs(uint32_t bus, uint32_t frames);
    void BindMIDIProcessorStreams(uint32_t frames);
    void PassThrough(uint32_t bus, uint32_t frames);
    void FinishRequestedBus(Vesk::Platform::AU::AudioUnitRenderActionFlags& flags, uint32_t bus, uint32_t frames);
    void BindSilence(Vesk::Audio::DSP::CAudioStream& stream, uint32_t frames);
    void BindScratch(size_t slot, uint32_t frames);
    void AfterBlock();
    void ReadLatencyAndTail();
    void AppendEvent(const Vesk::Audio::MIDI::CMIDIEvent& event);
    // Properties (CAUPlugProperties.cpp).
    [[nodiscard]] OSStatus ExtensionInfo(AudioUnitPropertyID id, uint32_t& size, bool& writable) const;
    [[nodiscard]] OSStatus ReadExtension(AudioUnitPropertyID id, void* data, uint32_t size);
    [[nodiscard]] OSStatus WriteExtension(AudioUnitPropertyID id, const void* data, uint32_t size);
    [[nodiscard]] OSStatus SetOfflineRender(const void* data, uint32_t size);
    [[nodiscard]] CAUParamAdapter* Adapter(AudioUnitParameterID id) const;
    void RecordUndoStep();

    bool m_hostLive;
    // The channel-layout tags the elements offer in that host (one tag 0 each).
    std::vector<Vesk::Platform::AU::AudioChannelLayoutTag> m_inputLayoutTags;
    std::vector<Vesk::Platform::AU::AudioChannelLayoutTag> m_outputLayoutTags;
    std::unique_ptr<Vesk::Audio::Plugin::CAudioPluginFromCore> m_plugin;
    std::vector<Vesk::Platform::AU::AUChannelInfo> m_channelTable;
    std::vector<std::unique_ptr<CAUParamAdapter>> m_adapters;
    // The core parameters' gestures and value changes, to the adapter of each (while the adapters are there).
    Vesk::Audio::Plugin::TParamNoticeRelay<std::vector<std::unique_ptr<CAUParamAdapter>>> m_paramRelay{m_adapters};
    int m_inputCount = 0;
    int m_outputCount = 0;
    bool m_nonPersistentInput = false;
    bool m_offline = false;
    bool m_midiProcessor = false;
    int m_selected = -1;
    std::vector<double> m_lastValues;
    std::vector<Vesk::Audio::DSP::CAudioStream> m_inputStreams;
    std::vector<Vesk::Audio::DSP::CAudioStream> m_outputStreams;
    std::vector<std::vector<float>> m_scratch;
    std::vector<int> m_inputBusChannels;
    std::vector<int> m_outputBusChannels;
    float m_zeroSample[2] = {0.0f, 0.0f};
    Vesk::Platform::AU::AUMIDIOutputCallbackStruct m_midiOut{nullptr, nullptr};
    Vesk::Platform::AU::AudioUnitRenderActionFlags m_cycleFlags = 0;
    Vesk::Core::Array<Vesk::Audio::MIDI::CMIDIEvent> m_blockMIDI;
    Vesk::Audio::MIDI::CBufferMIDITarget::ConstView m_blockView{&m_blockMIDI};
    Vesk::Audio::MIDI::CMIDIEvent m_shortEvent;
    Vesk::Audio::MIDI::CMIDIEvent m_sysexEvent;
    int m_latency = 0;
    int m_tail = 0;
    double m_sampleRate = 0.0;
    Vesk::Core::TCommand<CAUPlug> m_timerCommand{this, &CAUPlug::OnParamInfoTimer};
    Vesk::Core::TCommand<CAUPlug> m_ioChangedCommand{this, &CAUPlug::OnIOConfigurationChanged};
    Vesk::Core::TCommand<CAUPlug> m_bypassCommand{this, &CAUPlug::OnBypassParamChanged};
    Vesk::System::ITimerProvider* m_timers = nullptr;
    Vesk::Audio::PluginHost::CPostGuard m_posts;
};

} // namespace VeskExt::AUPlugin
