#pragma once

#include "audio/plugin/CHostWindowEditor.h"
#include "audio/plugin/IPluginEditor.h"
#include "framework/core/events/TCommand.h"
#include "platform/vst2/Vst2Interface.h"

namespace VeskExt::VSTPlugin {

class CVSTPlug;

// The editor a VST 2 host opens: the core's editor in a window of ours inside the host's X11
// window, its size handed to the host as the rectangle it asks for (the real one before the
// editor opens) and as resize requests while it is open. The host's idle calls serve the
// editors' events; until the first of them, a timer of ours on the GLib main context that Linux
// hosts' toolkits run serves them (it does nothing on any other thread than the editor's). Main
// thread.
class CVSTPlugEditor {
public:
    static constexpr unsigned kOwnTimerPeriodMs = 20;

    CVSTPlugEditor(Vesk::Audio::Plugin::IPluginEditor& editor, CVSTPlug& plug);
    ~CVSTPlugEditor();
    CVSTPlugEditor(const CVSTPlugEditor&) = delete;
    CVSTPlugEditor& operator=(const CVSTPlugEditor&) = delete;

    // The editor's size as the host's rectangle (valid until the next call).
    [[nodiscard]] Vesk::Platform::Vst2::ERect* GetRect();
    // Opens the editor in the host's window (its X11 id); false when it could not.
    [[nodiscard]] bool Open(void* window);
    void Close();
    void Idle();
    [[nodiscard]] bool IsOpen() const { return m_open; }

private:
    void OnSizeChanged();
    void StartOwnTimer();
    void StopOwnTimer();
    // The timer's tick (no argument: it serves every editor of the process).
    static int OnOwnTimer(void* unused);

    Vesk::Audio::Plugin::IPluginEditor& m_editor;
    Vesk::Audio::Plugin::CHostWindowEditor m_host{m_editor};
    CVSTPlug& m_plug;
    Vesk::Platform::Vst2::ERect m_rect{};
    bool m_open = false;
    // The GLib source of our own timer; 0 while none runs.
    unsigned m_ownTimer = 0;
    Vesk::Core::TCommand<CVSTPlugEditor> m_sizeCommand{this, &CVSTPlugEditor::OnSizeChanged};
};

} // namespace VeskExt::VSTPlugin
