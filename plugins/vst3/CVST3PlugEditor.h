#pragma once

#include <atomic>

#include "audio/plugin/CHostWindowEditor.h"
#include "audio/plugin/IPluginEditor.h"
#include "framework/core/events/TCommand.h"
#include "platform/vst3/Vst3View.h"

namespace VeskExt::VST3Plugin {

class CVST3Plug;

// The view the controller gives for "editor": the core's editor in a window of ours inside the
// host's X11 window, its size kept in step with the host's frame. Its events are served by the
// host's run loop, found through the frame: the editors' X connection is watched there, and a
// timer serves the editor's own work while the view is attached. Main thread.
class CVST3PlugEditor : public Steinberg::IPlugView, public Steinberg::Linux::ITimerHandler {
public:
    static constexpr Steinberg::Linux::TimerInterval kIdlePeriodMs = 20;

    // Holds one reference on plug for the life of the view.
    CVST3PlugEditor(Vesk::Audio::Plugin::IPluginEditor& editor, CVST3Plug& plug);

    Steinberg::tresult queryInterface(const Steinberg::TUID iidWanted, void** obj) override;
    Steinberg::uint32 addRef() override;
    Steinberg::uint32 release() override;

    Steinberg::tresult isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult removed() override;
    Steinberg::tresult onWheel(float distance) override;
    Steinberg::tresult onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers) override;
    Steinberg::tresult onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode, Steinberg::int16 modifiers) override;
    Steinberg::tresult getSize(Steinberg::ViewRect* size) override;
    Steinberg::tresult onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult onFocus(Steinberg::TBool state) override;
    Steinberg::tresult setFrame(Steinberg::IPlugFrame* frame) override;
    Steinberg::tresult canResize() override;
    Steinberg::tresult checkSizeConstraint(Steinberg::ViewRect* rect) override;

    // ITimerHandler: the editors' work and this editor's idle time, on the host's run loop.
    void onTimer() override;

private:
    virtual ~CVST3PlugEditor();
    void OnGUISizeChanged();
    void StartServing();
    void StopServing();

    std::atomic<Steinberg::uint32> m_refs{1};
    Vesk::Core::TCommand<CVST3PlugEditor> m_sizeCommand{this, &CVST3PlugEditor::OnGUISizeChanged};
    Vesk::Audio::Plugin::IPluginEditor& m_editor;
    Vesk::Audio::Plugin::CHostWindowEditor m_host{m_editor};
    CVST3Plug& m_plug;
    Steinberg::IPlugFrame* m_frame = nullptr;
    Steinberg::Linux::IRunLoop* m_runLoop = nullptr;
    bool m_open = false;
    bool m_timerRunning = false;
    // The loop the editors' connection was handed to for this view.
    Steinberg::Linux::IRunLoop* m_servingLoop = nullptr;
};

} // namespace VeskExt::VST3Plugin
