#pragma once

#include "audio/plugin/IPluginEditor.h"
#include "framework/core/events/CEventProvider.h"
#include "platform/vst2/Vst2Interface.h"

namespace Vesk::Audio::VSTHost {

// The editor of a hosted VST 2 plug-in inside a parent native window. Its size is polled on
// idle until the plug-in shows that it reports its size itself (canDo "sizeWindow" or a size
// request); from then on only the plug-in's requests change it. Main thread.
class CVSTEditorAdapter : public Plugin::IPluginEditor {
public:
    CVSTEditorAdapter(Platform::Vst2::AEffect* effect, int32_t extensionLevel)
        : m_effect(effect), m_extensionLevel(extensionLevel)
    {
    }
    ~CVSTEditorAdapter() override { Close(); }
    CVSTEditorAdapter(const CVSTEditorAdapter&) = delete;
    CVSTEditorAdapter& operator=(const CVSTEditorAdapter&) = delete;

    Plugin::ICustomPluginGUI::CSize GetSize() const override { return m_size; }
    Core::IEventProvider& GetSizeEvents() override { return m_sizeEvents; }
    [[nodiscard]] bool Open(void* parentView) override;
    void Close() override;
    void SetZoom(double factor) override { (void)Zoom(factor); }
    // False when the plug-in has no private extension or refuses the factor.
    [[nodiscard]] bool Zoom(double factor);
    void Idle() override;
    [[nodiscard]] bool WantsIdle() const override { return true; }

    // For the host callback.
    void StopSizePolling() { m_pollSize = false; }
    void SetSizeFromPlugin(int32_t width, int32_t height);
    [[nodiscard]] bool IsPollingSize() const { return m_pollSize; }
    [[nodiscard]] bool IsOpen() const { return m_parent != nullptr; }

private:
    void ReadRect();

    Platform::Vst2::AEffect* m_effect;
    int32_t m_extensionLevel;
    bool m_pollSize = true;
    Core::CEventProvider m_sizeEvents;
    Plugin::ICustomPluginGUI::CSize m_size;
    void* m_parent = nullptr;
};

} // namespace Vesk::Audio::VSTHost
