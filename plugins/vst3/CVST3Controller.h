#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/plugin/TParamNoticeRelay.h"
#include "platform/vst3/Vst3Controller.h"
#include "plugins/vst3/CVST3ParamAdapter.h"

namespace Vesk::Audio::Plugin {
class CAudioPluginInternalsBase;
class CCoreProcessor;
} // namespace Vesk::Audio::Plugin

namespace VeskExt::VST3Plugin {

class CVST3Plug;

// The edit controller of the plug-in, owned by its component (never made by the factory). It
// publishes the core's parameters under fixed identifiers: the input parameters ("Bypass" first),
// the output parameters, one "Factory Preset" parameter, 16 MIDI program-change parameters and
// 16 x 130 MIDI controller parameters through which a host's MIDI reaches the core; it answers
// the host's MIDI mapping and unit questions. Host calls arrive on the host's main thread;
// parameter changes of a block arrive on the audio thread through the component.
class CVST3Controller : public Steinberg::Vst::IEditController,
                        public Steinberg::Vst::IMidiMapping,
                        public Steinberg::Vst::IUnitInfo {
public:
    static constexpr int kMIDIChannels = 16;
    static constexpr int kControllersPerChannel = 130;
    static constexpr int kPitchBendController = 129;
    static constexpr int kChannelPressureController = 128;
    // Beyond the core's parameters: the factory presets, the program changes, the controllers.
    static constexpr int kExtraParams = 1 + kMIDIChannels + kMIDIChannels * kControllersPerChannel;
    static constexpr Steinberg::Vst::ProgramListID kFactoryListId = 0x66616374; // 'fact'

    // Main thread.
    CVST3Controller(CVST3Plug& plug, Vesk::Audio::Plugin::CAudioPluginInternalsBase& internals,
                    Vesk::Audio::Plugin::CCoreProcessor& processor, Vesk::Audio::VST3Host::IThreadUpdateNotifier& notifier);

    // FUnknown.
    Steinberg::tresult queryInterface(const Steinberg::TUID iidWanted, void** obj) override;
    Steinberg::uint32 addRef() override;
    Steinberg::uint32 release() override;

    // IEditController (main thread).
    Steinberg::tresult initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult terminate() override;
    Steinberg::tresult setComponentState(Steinberg::IBStream* state) override;
    Steinberg::tresult setState(Steinberg::IBStream* state) override;
    Steinberg::tresult getState(Steinberg::IBStream* state) override;
    Steinberg::int32 getParameterCount() override;
    Steinberg::tresult getParameterInfo(Steinberg::int32 paramIndex, Steinberg::Vst::ParameterInfo& info) override;
    Steinberg::tresult getParamStringByValue(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized,
                                             Steinberg::Vst::String128 string) override;
    Steinberg::tresult getParamValueByString(Steinberg::Vst::ParamID id, Steinberg::Vst::TChar* string,
                                             Steinberg::Vst::ParamValue& valueNormalized) override;
    Steinberg::Vst::ParamValue normalizedParamToPlain(Steinberg::Vst::ParamID id,
                                                      Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::Vst::ParamValue plainParamToNormalized(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue plainValue) override;
    Steinberg::Vst::ParamValue getParamNormalized(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult setParamNormalized(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
    Steinberg::IPlugView* createView(Steinberg::FIDString name) override;

    // IMidiMapping.
    Steinberg::tresult getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                   Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                   Steinberg::Vst::ParamID& id) override;

    // Loads the factory preset that a "Factory Preset" value picks (nothing without presets),
    // and keeps the value. Main thread.
    void SelectFactoryProgram(Steinberg::Vst::ParamValue value);

    // IUnitInfo.
    Steinberg::int32 getUnitCount() override;
    Steinberg::tresult getUnitInfo(Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;
    Steinberg::int32 getProgramListCount() override;
    Steinberg::tresult getProgramListInfo(Steinberg::int32 listIndex, Steinberg::Vst::ProgramListInfo& info) override;
    Steinberg::tresult getProgramName(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                      Steinberg::Vst::String128 name) override;
    Steinberg::tresult getProgramInfo(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                      const char* attributeId, Steinberg::Vst::String128 attributeValue) override;
    Steinberg::tresult hasProgramPitchNames(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex) override;
    Steinberg::tresult getProgramPitchName(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                           Steinberg::int16 midiPitch, Steinberg::Vst::String128 name) override;
    Steinberg::Vst::UnitID getSelectedUnit() override;
    Steinberg::tresult selectUnit(Steinberg::Vst::UnitID unitId) override;
    Steinberg::tresult getUnitByBus(Steinberg::int32 type, Steinberg::int32 dir, Steinberg::int32 busIndex,
                                    Steinberg::int32 channel, Steinberg::Vst::UnitID& unitId) override;
    Steinberg::tresult setUnitProgramData(Steinberg::int32 listOrUnitId, Steinberg::int32 programIndex,
                                          Steinberg::IBStream* data) override;

    // The layout of the identifiers.
    [[nodiscard]] int GetInputCount() const { return m_inputCount; }
    [[nodiscard]] int GetOutputCount() const { return m_outputCount; }
    [[nodiscard]] Steinberg::Vst::ParamID GetFactoryPresetId() const { return Id(m_inputCount + m_outputCount); }
    [[nodiscard]] Steinberg::Vst::ParamID GetFirstProgramChangeId() const { return GetFactoryPresetId() + 1; }
    [[nodiscard]] Steinberg::Vst::ParamID GetFirstControllerId() const { return GetFirstProgramChangeId() + kMIDIChannels; }
    [[nodiscard]] Steinberg::Vst::ParamID GetLastId() const
    {
        return GetFirstControllerId() + kMIDIChannels * kControllersPerChannel - 1;
    }
    // Any thread: the adapter of a core parameter (identifier below the factory preset's).
    [[nodiscard]] CVST3ParamAdapter& GetAdapter(int index) { return *m_adapters[static_cast<size_t>(index)]; }

    // Update thread: the adapters' pending host notifications.
    void FlushParamNotifications();
    // Main thread: the handler's restart request (nothing without a handler).
    void RestartComponent(Steinberg::int32 flags);
    // Main thread (the component's destruction): the handler is let go and the adapters go; a
    // host that still holds the controller then sees no core parameters and no editor.
    void DetachAdapters();
    // Main thread: the component tells the host that the state changed.
    void MarkDirty();

private:
    virtual ~CVST3Controller();
    [[nodiscard]] static Steinberg::Vst::ParamID Id(int index) { return static_cast<Steinberg::Vst::ParamID>(index); }
    // Core parameters exist while the component does.
    [[nodiscard]] bool IsCoreParam(Steinberg::Vst::ParamID id) const { return id < m_adapters.size(); }
    [[nodiscard]] bool IsProgramChange(Steinberg::Vst::ParamID id) const
    {
        return id >= GetFirstProgramChangeId() && id < GetFirstControllerId();
    }
    [[nodiscard]] bool IsController(Steinberg::Vst::ParamID id) const
    {
        return id >= GetFirstControllerId() && id <= GetLastId();
    }
    void FillCoreParamInfo(int index, Steinberg::Vst::ParameterInfo& info);
    // The factory presets the list "Factory Presets" holds (none once detached). Any thread.
    int FactoryProgramCount() const;
    // The host calls of the same names, inside their exception guard.
    Steinberg::tresult FillParameterInfo(Steinberg::int32 paramIndex, Steinberg::Vst::ParameterInfo& info);
    Steinberg::tresult FormatValue(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized,
                                   Steinberg::Vst::String128 string);
    Steinberg::tresult ParseValue(Steinberg::Vst::ParamID id, Steinberg::Vst::TChar* string,
                                  Steinberg::Vst::ParamValue& valueNormalized);

    CVST3Plug& m_plug;
    Vesk::Audio::Plugin::CAudioPluginInternalsBase& m_internals;
    // The plug-in's timer may run on its own message-loop thread when the host offers no run
    // loop: the handlers are set, released and called under this lock.
    std::recursive_mutex m_handlerLock;
    Steinberg::Vst::IComponentHandler* m_handler = nullptr;
    Steinberg::Vst::IComponentHandler2* m_handler2 = nullptr;
    std::atomic<Steinberg::uint32> m_refs{1};
    std::array<double, kMIDIChannels * kControllersPerChannel> m_controllerValues{};
    std::array<double, kMIDIChannels> m_programChangeValues{};
    // The "Factory Preset" value last set (by the host, or a block's last change).
    std::atomic<double> m_factoryProgramValue{0.0};
    Vesk::Audio::VST3Host::IThreadUpdateNotifier& m_notifier;
    int m_inputCount;
    int m_outputCount;
    std::vector<std::unique_ptr<CVST3ParamAdapter>> m_adapters;
    // The core parameters' gestures and value changes, to the adapter of each (while the adapters are there).
    Vesk::Audio::Plugin::TParamNoticeRelay<std::vector<std::unique_ptr<CVST3ParamAdapter>>> m_paramRelay{m_adapters};
    bool m_detached = false;
};

} // namespace VeskExt::VST3Plugin
