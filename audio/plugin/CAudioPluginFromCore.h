#pragma once

#include <memory>

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/CCoreProcessor.h"
#include "audio/plugin/CParamAdapter.h"
#include "audio/plugin/CPluginEditor.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/state/CInternalsStateLock.h"

namespace Vesk::Audio::Plugin {

// A plug-in core as an IAudioPlugin: the one face through which format adapters, the standalone
// application and the hosting layer (built-in effects) see a Lumbra plug-in. It owns the
// internals, embeds the core processor and, when the internals have an interface of their own,
// an editor. Almost everything forwards to the internals and inherits their thread rules; the
// face holds no lock of its own.
//
// Destruction order is fixed: editor, processor (which disconnects the internals), internals.
class CAudioPluginFromCore : public IAudioPlugin {
public:
    using CAudioProcessor = CCoreProcessor;
    using CParamAdapter = Plugin::CParamAdapter;
    static constexpr const char* kFormatName = "Built-In";

    // Main thread. Takes internals (newly built, not null) and owns them, also when building the
    // processor or the editor fails.
    explicit CAudioPluginFromCore(CAudioPluginInternalsBase* internals);
    ~CAudioPluginFromCore() override;
    CAudioPluginFromCore(const CAudioPluginFromCore&) = delete;
    CAudioPluginFromCore& operator=(const CAudioPluginFromCore&) = delete;

    // Main thread, under the state lock: the whole plug-in state.
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Any thread.
    const DSP::IConstFilterProductInfo& GetProductInfo() const override;
    const char* GetFormatName() const override { return kFormatName; }
    IAudioProcessor* GetProcessor() override { return &m_processor; }
    Core::ILock* GetStateLock() override { return &m_stateLock; }
    // Main thread. Null when the internals have no interface of their own.
    IPluginEditor* GetEditor() override { return m_editor.get(); }
    // The internals' presets, state-changed event and gesture capture, with their thread rules.
    IPresetsManager* GetPresetsManager() override { return &GetPresets(); }
    Core::IEventProvider* GetStateChangedEventProvider() override { return &GetStateChangedEvents(); }
    Core::ICapture* GetStateCapture() override { return &GetCapture(); }

    // Any thread: what a viewer tells when it shows the outputs.
    [[nodiscard]] IConnectNotify& GetConnectNotify() { return *m_internals; }
    [[nodiscard]] ICpuMeter& GetCpuMeter() { return *m_internals; }
    // Any thread (listener registration): fired when the plug-in's state changes.
    [[nodiscard]] Core::IEventProvider& GetStateChangedEvents() { return m_internals->GetStateChangedEventProvider(); }
    // Any thread: captured while an edit gesture is open on any input.
    [[nodiscard]] DataModel::CMTCapture& GetCapture() { return m_internals->GetGestureCapture(); }
    // Main thread: the presets manager (the internals).
    [[nodiscard]] IPresetsManager& GetPresets() { return *m_internals; }
    // Main thread: nestable; begin and end on one thread.
    void BeginStateChange() { m_internals->BeginStateChange(); }
    void EndStateChange() { m_internals->EndStateChange(); }
    // Any thread.
    [[nodiscard]] CCoreProcessor& GetCoreProcessor() { return m_processor; }
    [[nodiscard]] CAudioPluginInternalsBase& GetInternals() { return *m_internals; }

private:
    std::unique_ptr<CAudioPluginInternalsBase> m_internals;
    CCoreProcessor m_processor;
    std::unique_ptr<CPluginEditor> m_editor;
    CInternalsStateLock m_stateLock;
};

} // namespace Vesk::Audio::Plugin
