#pragma once

#include <memory>

#include "audio/plugin/IPluginEditor.h"
#include "audio/pluginhost/vst3/CVST3PlugFrame.h"
#include "audio/pluginhost/vst3/IQVAExtensionInterface.h"
#include "audio/pluginhost/vst3/TVST3Ptr.h"
#include "framework/core/events/CEventProvider.h"
#include "platform/vst3/Vst3Controller.h"

namespace Vesk::Audio::VST3Host {

// A hosted plug-in's own editor inside a Lumbra window: it wraps the plug-in's view, embeds it
// into an X11 parent window, follows the view's size and forwards the zoom factor to Lumbra's own
// plug-ins. Main thread only.
class CVST3EditorAdapter : public Plugin::IPluginEditor, private IVST3FrameOwner {
public:
    // The editor of the controller's "editor" view when it supports X11 embedding; null otherwise.
    // Its run loop runs on mainLoop, the host's main-thread timers (none: editors that need one get
    // no timers).
    [[nodiscard]] static std::unique_ptr<CVST3EditorAdapter> Create(Steinberg::Vst::IEditController* controller,
                                                                    IQVAExtensionInterface* extension,
                                                                    System::ITimerProvider* mainLoop = nullptr);
    CVST3EditorAdapter(Steinberg::IPlugView* view, IQVAExtensionInterface* extension, System::ITimerProvider* mainLoop);
    ~CVST3EditorAdapter() override;
    CVST3EditorAdapter(const CVST3EditorAdapter&) = delete;
    CVST3EditorAdapter& operator=(const CVST3EditorAdapter&) = delete;

    [[nodiscard]] Plugin::ICustomPluginGUI::CSize GetSize() const override;
    Core::IEventProvider& GetSizeEvents() override { return m_sizeEvents; }
    // parentView is the X11 window identifier of the parent.
    [[nodiscard]] bool Open(void* parentView) override;
    void Close() override;
    void SetZoom(double factor) override { (void)ApplyZoom(factor); }
    // Whether the plug-in took the zoom factor (only Lumbra's own plug-ins do).
    [[nodiscard]] bool ApplyZoom(double factor);
    void Idle() override {}
    [[nodiscard]] bool WantsIdle() const override { return false; }

private:
    Steinberg::tresult OnResizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
    void ReadSize();
    void SetSize(Steinberg::int32 width, Steinberg::int32 height);

    TVST3Ptr<Steinberg::IPlugView> m_view;
    TVST3Ptr<IQVAExtensionInterface> m_extension;
    TVST3Ptr<CVST3PlugFrame> m_frame;
    void* m_parent = nullptr;
    Steinberg::int32 m_width = 0;
    Steinberg::int32 m_height = 0;
    Core::CEventProvider m_sizeEvents;
};

} // namespace Vesk::Audio::VST3Host
