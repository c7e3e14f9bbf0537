#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/pluginhost/common/CHostedPluginPresets.h"
#include "audio/pluginhost/vst3/CVST3AudioProcessor.h"
#include "audio/pluginhost/vst3/CVST3ComponentHandler.h"
#include "audio/pluginhost/vst3/CVST3HostApplication.h"
#include "audio/pluginhost/vst3/CVST3Module.h"
#include "audio/pluginhost/vst3/CVST3Preset.h"
#include "audio/pluginhost/vst3/CVST3PresetFile.h"
#include "audio/pluginhost/vst3/IQVAExtensionInterface.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/core/system/ILock.h"

namespace Vesk::Audio::VST3Host {

class CVST3EditorAdapter;

// A hosted VST3 plug-in as Lumbra sees any plug-in: one audio-module class of a loaded module,
// instantiated as a component with its edit controller, connected and synchronised, with its
// processor, parameters, state, presets (offered to the slot menu) and editor. Created and
// destroyed on the thread that loads the slot; state calls run on the main thread; edits arrive
// on any thread.
class CVST3PluginAdapter : public Plugin::IAudioPlugin,
                           public Core::ILock,
                           public PluginHost::CHostedPluginPresets,
                           private IVST3EditListener {
public:
    static constexpr const char* kFormatName = "VST3";

    // A new adapter for the class of the module at path, or null (nothing stays loaded). Any
    // failure of the plug-in, including an exception, is contained here.
    [[nodiscard]] static std::unique_ptr<CVST3PluginAdapter> Create(const char* path, const Steinberg::TUID classId);
    // Whether the module at path loads and lists the class.
    [[nodiscard]] static bool ModuleHasClass(const char* path, const Steinberg::TUID classId);
    // The category code of a class's sub-category text.
    [[nodiscard]] static int32_t CategoryCode(const char* subCategories);
    // The 32 hexadecimal characters of a class identifier.
    [[nodiscard]] static std::string ClassIdText(const Steinberg::TUID classId);

    ~CVST3PluginAdapter() override;
    CVST3PluginAdapter(const CVST3PluginAdapter&) = delete;
    CVST3PluginAdapter& operator=(const CVST3PluginAdapter&) = delete;

    // State document (CVST3PluginAdapterState.cpp). Main thread.
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const DSP::IConstFilterProductInfo& GetProductInfo() const override { return m_productInfo; }
    const char* GetFormatName() const override { return kFormatName; }
    Plugin::IAudioProcessor* GetProcessor() override { return m_processor.get(); }
    Core::ILock* GetStateLock() override { return m_extension ? this : nullptr; }
    Plugin::IPluginEditor* GetEditor() override;

    // Main thread, before the first GetEditor: the host's main-thread timers, on which the editor's
    // run loop runs. Without them the editor runs on timers of the main native loop, in every mode
    // (so it keeps drawing and taking input while a modal dialog or a menu runs).
    void SetEditorMainLoop(System::ITimerProvider* mainLoop) { m_editorMainLoop = mainLoop; }
    [[nodiscard]] const std::vector<std::unique_ptr<CVST3Preset>>& GetPresets() const { return m_presets; }
    [[nodiscard]] CVST3PresetFile& GetPresetFile() { return *m_presetFile; }
    [[nodiscard]] CVST3AudioProcessor& GetVST3Processor() { return *m_processor; }
    [[nodiscard]] Steinberg::Vst::IEditController* GetController() const { return m_controller.Get(); }
    // The change events and the capture's begin and end events (multi-thread providers).
    [[nodiscard]] Core::IEventProvider& GetChangeEvents() { return m_changeEvents; }
    [[nodiscard]] Core::IEventProvider& GetCaptureBeginEvents() { return m_captureBegin; }
    [[nodiscard]] Core::IEventProvider& GetCaptureEndEvents() { return m_captureEnd; }
    [[nodiscard]] bool IsCaptured() const { return m_captured.load() != 0; }

    // Any thread.
    void BeginStateChange();
    void EndStateChange();
    void Lock() override { BeginStateChange(); }
    void Unlock() override { EndStateChange(); }
    bool TryLock() override
    {
        BeginStateChange();
        return true;
    }

private:
    CVST3PluginAdapter() = default;
    [[nodiscard]] bool Instantiate(const char* path);
    [[nodiscard]] bool Construct();
    void ReadProductInfo();
    void FindController();
    [[nodiscard]] bool CreateController(const Steinberg::TUID controllerId);
    void ConnectAndSync();
    void OpenExtension();
    void BuildFactoryPresets();
    void Teardown();
    void SendExtension(Steinberg::int32 command, void* data, Steinberg::int32 size);

    void IncrementNesting();
    void DecrementNesting();
    void OnEditBegin() override { IncrementNesting(); }
    void OnEditEnd() override { DecrementNesting(); }
    void OnAutomaticChange() override;
    void OnTick();

    DSP::CFilterProductInfo m_productInfo;
    CVST3Module m_module;
    Steinberg::TUID m_classId = {};
    TVST3Ptr<Steinberg::Vst::IComponent> m_component;
    TVST3Ptr<Steinberg::Vst::IAudioProcessor> m_audioProcessor;
    bool m_componentInitialised = false;
    TVST3Ptr<Steinberg::Vst::IEditController> m_controller;
    bool m_initialisedController = false;
    bool m_singleObject = false;
    TVST3Ptr<CVST3HostApplication> m_hostApplication;
    std::unique_ptr<CVST3AudioProcessor> m_processor;
    TVST3Ptr<CVST3ComponentHandler> m_handler;
    // The main loop's timers the editor runs on when none were given (outlives the editor).
    std::unique_ptr<System::ITimerProvider> m_ownEditorLoop;
    std::unique_ptr<CVST3EditorAdapter> m_editor;
    bool m_editorTried = false;
    System::ITimerProvider* m_editorMainLoop = nullptr;
    std::vector<std::unique_ptr<CVST3Preset>> m_presets;
    std::unique_ptr<CVST3PresetFile> m_presetFile;
    TVST3Ptr<IQVAExtensionInterface> m_extension;
    Steinberg::int32 m_extensionLevel = 0;
    TVST3Ptr<Steinberg::Vst::IConnectionPoint> m_componentPoint;
    TVST3Ptr<Steinberg::Vst::IConnectionPoint> m_controllerPoint;

    System::CMTEventProvider m_changeEvents;
    System::CMTEventProvider m_captureBegin;
    System::CMTEventProvider m_captureEnd;
    std::atomic<int32_t> m_nesting{0};
    std::atomic<int32_t> m_captured{0};
    std::atomic<int32_t> m_pending{0};
    std::atomic<int32_t> m_skip{0};
    Core::TCommand<CVST3PluginAdapter> m_tickCommand{this, &CVST3PluginAdapter::OnTick};
};

} // namespace Vesk::Audio::VST3Host
