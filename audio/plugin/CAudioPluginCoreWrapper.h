#pragma once

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/CCoreWrapperProcessor.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/state/CInternalsStateLock.h"

namespace Vesk::Audio::Plugin {

// A plug-in's own internals presented as a hosted plug-in, so that the plug-in can sit in one of
// its own effect slots ("self_plugin" custom properties): the slot sees the plug-in's parameters,
// presets, state and bypass, while the audio keeps flowing through the real processor. It owns
// nothing of the internals and must not outlive them; it has no editor and processes nothing.
// Its operations follow the internals' thread rules, as the plug-in face's do.
class CAudioPluginCoreWrapper : public IAudioPlugin {
public:
    using CAudioProcessor = CCoreWrapperProcessor;
    static constexpr const char* kFormatName = "Wrapped";

    // Main thread. The internals must be bound to their face.
    explicit CAudioPluginCoreWrapper(CAudioPluginInternalsBase& internals);
    ~CAudioPluginCoreWrapper() override = default;
    CAudioPluginCoreWrapper(const CAudioPluginCoreWrapper&) = delete;
    CAudioPluginCoreWrapper& operator=(const CAudioPluginCoreWrapper&) = delete;

    // Main thread, under the state lock.
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Any thread.
    const DSP::IConstFilterProductInfo& GetProductInfo() const override;
    const char* GetFormatName() const override { return kFormatName; }
    IAudioProcessor* GetProcessor() override { return &m_processor; }
    Core::ILock* GetStateLock() override { return &m_stateLock; }
    // Main thread: none.
    IPluginEditor* GetEditor() override { return nullptr; }
    // The internals' presets, state-changed event and gesture capture, with their thread rules.
    IPresetsManager* GetPresetsManager() override { return &GetPresets(); }
    Core::IEventProvider* GetStateChangedEventProvider() override { return &GetStateChangedEvents(); }
    Core::ICapture* GetStateCapture() override { return &GetCapture(); }

    // As the plug-in face's: the internals' faces, with their thread rules.
    [[nodiscard]] IConnectNotify& GetConnectNotify() { return m_internals; }
    [[nodiscard]] IPresetsManager& GetPresets() { return m_internals; }
    [[nodiscard]] Core::IEventProvider& GetStateChangedEvents() { return m_internals.GetStateChangedEventProvider(); }
    [[nodiscard]] DataModel::CMTCapture& GetCapture() { return m_internals.GetGestureCapture(); }
    void BeginStateChange() { m_internals.BeginStateChange(); }
    void EndStateChange() { m_internals.EndStateChange(); }
    [[nodiscard]] CCoreWrapperProcessor& GetWrapperProcessor() { return m_processor; }

private:
    CAudioPluginInternalsBase& m_internals;
    CCoreWrapperProcessor m_processor;
    CInternalsStateLock m_stateLock;
};

} // namespace Vesk::Audio::Plugin
