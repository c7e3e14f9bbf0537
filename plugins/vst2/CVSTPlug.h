#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/ProcessSetup.h"
#include "audio/plugin/TParamNoticeRelay.h"
#include "audio/pluginhost/common/CPostGuard.h"
#include "audio/pluginhost/vst2/CVSTMIDITarget.h"
#include "framework/core/core/Array.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/serialization/ISerializable.h"
#include "platform/vst2/CVst2EffectBase.h"
#include "plugins/vst2/CVSTParamAdapter.h"
#include "plugins/vst2/CVSTProductEntry.h"

namespace VeskExt::VSTPlugin {

class CVSTPlugEditor;

// One instance of the plug-in as a VST 2 host creates it: an effect that owns a whole plug-in
// core and maps the dispatcher onto it. Parameters are the core processor's ("Bypass", the DSP
// inputs, then the DSP outputs as "OUT:..."), the programs are the core's factory presets (one
// "User Program" when it has none; choosing a program loads its preset), the state is
// the core's state document as an XML chunk, the channels follow the core's IO configurations,
// and the private extension answers Lumbra's own hosts.
//
// Dispatcher calls come from the host's main thread; processReplacing, processEvents and the
// parameter calls may come from its audio thread. Host notifications that must not come from
// there (latency, display, parameter edits made off the main thread) wait in atomic flags for a
// 20 ms timer, which hands them to the core's main-thread invoker (or runs them itself when the
// core has none). No exception leaves an entry.
//
// As a serializable object it writes and reads the core's state document (nothing is written
// before the core was first prepared; reading tells the host of no edits).
class CVSTPlug : public Vesk::Platform::Vst2::CVst2EffectBase,
                 private IVSTParamHost,
                 public virtual Vesk::Serialization::ISerializable {
public:
    static constexpr int kTimerPeriodMs = 20;
    static constexpr int kMIDIEventsCapacity = 2048;
    static constexpr int kMIDIChannels = 16;
    // The largest chunk a host may hand back (its size comes from the host's project).
    static constexpr Vesk::Platform::Vst2::VstIntPtr kMaxChunkSize = 64 << 20;
    static constexpr int kParamTextLength = 23;
    static constexpr int kCockosTextLength = 127;
    static constexpr Vesk::Platform::Vst2::VstIntPtr kCockosAnswer = 0xBEEF;
    static constexpr Vesk::Platform::Vst2::VstIntPtr kCockosCanDo = 0xBEEF0000;

    // Main thread: the creation a module's entry runs. Null when the host refuses its version
    // question or no core can be built.
    [[nodiscard]] static Vesk::Platform::Vst2::AEffect* CreateEffect(Vesk::Platform::Vst2::HostCallback host,
                                                                     const CVSTProductEntry& entry) noexcept;
    // Null when no core can be built (the host callback may be null: no host).
    [[nodiscard]] static CVSTPlug* Create(Vesk::Platform::Vst2::HostCallback host, const CVSTProductEntry& entry) noexcept;

    ~CVSTPlug() override;
    CVSTPlug(const CVSTPlug&) = delete;
    CVSTPlug& operator=(const CVSTPlug&) = delete;

    // The vendor version of a version text ("1.41" gives 1410, "2.1.3" gives 2130).
    [[nodiscard]] static int32_t VendorVersion(const char* text);
    // The effect category of a product category code.
    [[nodiscard]] static int32_t PlugCategory(int32_t code);

    [[nodiscard]] Vesk::Audio::Plugin::CAudioPluginInternalsBase& GetInternals() { return m_plugin->GetInternals(); }
    [[nodiscard]] Vesk::Audio::Plugin::CCoreProcessor& GetCoreProcessor() { return m_plugin->GetCoreProcessor(); }
    [[nodiscard]] CVSTParamAdapter& GetAdapter(int index) { return *m_adapters[static_cast<size_t>(index)]; }
    [[nodiscard]] int GetParamCount() const { return static_cast<int>(m_adapters.size()); }
    [[nodiscard]] const Vesk::Audio::Plugin::ProcessSetup& GetPreparedSetup() const { return m_preparedSetup; }
    [[nodiscard]] int GetPreparationCount() const { return m_preparations; }
    [[nodiscard]] int32_t GetActiveInputs() const { return m_activeInputs; }
    [[nodiscard]] int32_t GetActiveOutputs() const { return m_activeOutputs; }

    // Main thread: the core's state document.
    [[nodiscard]] bool Serialize(Vesk::Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] bool DeSerialize(const Vesk::Serialization::IReadDataStream& stream) override;

    // Main thread (the host's window): the editor's resize request.
    void SizeWindow(int32_t width, int32_t height);
    // The timer's work (on the timer thread; public for tests).
    void OnTimer();

protected:
    // The dispatcher's operations (CVst2EffectBase).
    void Open() override;
    void SetProgram(int32_t program) override;
    int32_t GetProgram() override { return m_program; }
    void GetProgramName(char* name) override;
    bool GetProgramNameIndexed(int32_t index, char* name) override;
    void GetParameterName(int32_t index, char* text) override;
    void GetParameterLabel(int32_t index, char* text) override;
    void GetParameterDisplay(int32_t index, char* text) override;
    bool StringToParameter(int32_t index, const char* text) override;
    void SetSampleRate(float rate) override;
    void SetBlockSize(int32_t size) override;
    void MainsChanged(bool on) override;
    Vesk::Platform::Vst2::VstIntPtr GetChunk(void** data, bool isProgram) override;
    Vesk::Platform::Vst2::VstIntPtr SetChunk(void* data, Vesk::Platform::Vst2::VstIntPtr size, bool isProgram) override;
    Vesk::Platform::Vst2::VstIntPtr ProcessEvents(Vesk::Platform::Vst2::VstEvents* events) override;
    bool GetEffectName(char* text) override;
    bool GetVendorString(char* text) override;
    bool GetProductString(char* text) override;
    int32_t GetPlugCategory() override;
    Vesk::Platform::Vst2::VstIntPtr CanDo(const char* text) override;
    Vesk::Platform::Vst2::VstIntPtr VendorSpecific(int32_t index, Vesk::Platform::Vst2::VstIntPtr value, void* ptr,
                                                   float opt) override;
    Vesk::Platform::Vst2::VstIntPtr GetTailSize() override;
    Vesk::Platform::Vst2::VstIntPtr SetBypass(bool bypass) override;
    Vesk::Platform::Vst2::VstIntPtr SetSpeakerArrangement(Vesk::Platform::Vst2::VstSpeakerArrangement* inputs,
                                                          Vesk::Platform::Vst2::VstSpeakerArrangement* outputs) override;
    bool GetPinProperties(bool input, int32_t pin, Vesk::Platform::Vst2::VstPinProperties* properties) override;
    Vesk::Platform::Vst2::VstIntPtr Other(int32_t opcode, int32_t index, Vesk::Platform::Vst2::VstIntPtr value, void* ptr,
                                          float opt) override;
    void SetParameter(int32_t index, float value) override;
    float GetParameter(int32_t index) override;
    void ProcessReplacing(float** inputs, float** outputs, int32_t frames) override;

private:
    CVSTPlug(Vesk::Platform::Vst2::HostCallback host, const CVSTProductEntry& entry,
             Vesk::Audio::Plugin::CAudioPluginCreationRecord record);

    // IVSTParamHost.
    bool CanNotifyHostNow() override;
    bool IsOutputAutomated(int32_t outputIndex) override;
    void RequestAdapterUpdate() override
    {
        m_updateRequested.store(1);
        GetInternals().Wake();
    }
    void AutomateToHost(int32_t index, float normalized) override;
    void BeginEditToHost(int32_t index) override;
    void EndEditToHost(int32_t index) override;

    // Texts.
    [[nodiscard]] std::string ParamName(int32_t index) const;
    [[nodiscard]] std::string ValueText(int32_t index, double plain) const;
    [[nodiscard]] bool ParseValue(int32_t index, const char* text, double& plain) const;
    [[nodiscard]] const Vesk::Audio::DSP::IConstFilterProductInfo& Product() const;
    [[nodiscard]] bool IsBypassed() const { return GetAdapterValue(0) > 0.5; }
    [[nodiscard]] double GetAdapterValue(int32_t index) const;
    [[nodiscard]] bool IsParam(int32_t index) const { return index >= 0 && index < static_cast<int32_t>(m_adapters.size()); }
    [[nodiscard]] Vesk::Platform::Vst2::VstIntPtr Extension(Vesk::Platform::Vst2::VstIntPtr value, void* ptr, float opt);
    [[nodiscard]] Vesk::Platform::Vst2::VstIntPtr CockosDisplay(int32_t index, void* ptr, float opt) const;
    [[nodiscard]] Vesk::Platform::Vst2::VstIntPtr CockosParse(int32_t index, void* ptr) const;
    void EnableHostNotification(bool enabled);

    // Channels (CVSTPlugChannels.cpp).
    [[nodiscard]] int ConfigCount() const;
    [[nodiscard]] const Vesk::Audio::DSP::IIOConfiguration& Config(int index) const;
    [[nodiscard]] int BestConfiguration() const;
    [[nodiscard]] bool ApplyChannelConfiguration();
    void SizeStreams();

    // Processing (CVSTPlugProcess.cpp).
    void Suspend();
    void Resume();
    void AppendEvent(const Vesk::Audio::MIDI::CMIDIEvent& event) noexcept;
    // The core's channel counts (of its current IO configuration) are read once a block.
    void BindStreams(float** inputs, float** outputs, int32_t frames, int32_t coreInputs, int32_t coreOutputs) noexcept;
    void FinishOutputs(float** inputs, float** outputs, int32_t frames, int32_t coreOutputs) noexcept;
    void SendEventsToHost() noexcept;
    void RefreshLatency() noexcept;
    // Timer work on the main thread.
    void Post(void (CVSTPlug::*notification)());
    void NotifyIOChanged();
    void NotifyDisplay();
    void FlushParamNotifications();

    std::unique_ptr<Vesk::Audio::Plugin::CAudioPluginFromCore> m_plugin;
    const Vesk::Audio::DSP::IConstFilterProductInfo& (*m_productInfo)() = nullptr;
    std::vector<std::unique_ptr<CVSTParamAdapter>> m_adapters;
    // The core parameters' gestures and value changes, to the adapter of each (while the adapters are there).
    Vesk::Audio::Plugin::TParamNoticeRelay<std::vector<std::unique_ptr<CVSTParamAdapter>>> m_paramRelay{m_adapters};
    int m_inputParams = 0;
    std::unique_ptr<CVSTPlugEditor> m_editor;
    bool m_viewAsConfiguration = false;
    bool m_hostSendsTime = false;
    // The program the host chose last (a factory preset's index).
    int32_t m_program = 0;

    // Set-up.
    float m_sampleRate = 44100.0f;
    int32_t m_blockSize = 1024;
    Vesk::Audio::Plugin::ProcessSetup m_preparedSetup;
    double m_preparedRate = 0.0;
    bool m_prepared = false;
    int m_preparations = 0;
    int32_t m_activeInputs = 0;
    int32_t m_activeOutputs = 0;
    int32_t m_inputArrangement = -1;
    int32_t m_outputArrangement = -1;

    // Processing.
    std::atomic<int32_t> m_latencyChanged{0};
    std::atomic<int32_t> m_updateRequested{0};
    std::vector<Vesk::Audio::DSP::CAudioStream> m_inputStreams;
    std::vector<Vesk::Audio::DSP::CAudioStream> m_outputStreams;
    float m_zeroSample = 0.0f;
    Vesk::Audio::VSTHost::CVSTEventsBlock m_outEvents;
    Vesk::Audio::VSTHost::CVSTMIDITarget m_midiOutput{m_outEvents};
    Vesk::Core::Array<Vesk::Audio::MIDI::CMIDIEvent> m_midiInput;
    Vesk::Audio::MIDI::CBufferMIDITarget::ConstView m_midiInputView{&m_midiInput};
    Vesk::Audio::MIDI::CMIDIEvent m_scratchEvent;

    std::string m_chunk;
    Vesk::Core::TCommand<CVSTPlug> m_timerCommand{this, &CVSTPlug::OnTimer};
    Vesk::System::ITimerProvider* m_timers = nullptr;
    Vesk::Audio::PluginHost::CPostGuard m_posts;
};

} // namespace VeskExt::VSTPlugin
