#include "plugins/vst2/CVSTPlugEditor.h"

#include <glib.h>

#include <algorithm>

#include "plugins/vst2/CVSTPlug.h"

namespace VeskExt::VSTPlugin {

namespace {
int16_t ToRectSide(int32_t length)
{
    return static_cast<int16_t>(std::clamp(length, 0, 32767));
}
} // namespace

CVSTPlugEditor::CVSTPlugEditor(Vesk::Audio::Plugin::IPluginEditor& editor, CVSTPlug& plug) : m_editor(editor), m_plug(plug)
{
    m_editor.GetSizeEvents().AddListenerRef(m_sizeCommand);
}

CVSTPlugEditor::~CVSTPlugEditor()
{
    m_editor.GetSizeEvents().RemoveListenerRef(m_sizeCommand);
    Close();
}

Vesk::Platform::Vst2::ERect* CVSTPlugEditor::GetRect()
{
    // Before the editor opens it opens hidden, so that the host sizes its window right.
    const auto size = m_host.GetSize();
    m_rect = Vesk::Platform::Vst2::ERect{0, 0, ToRectSide(size.height), ToRectSide(size.width)};
    return &m_rect;
}

bool CVSTPlugEditor::Open(void* window)
{
    Close();
    if (window == nullptr)
        return false;
    // The pointer carries the host's window id, never a pointer to anything of ours.
    m_open = m_host.Open(reinterpret_cast<uintptr_t>(window));
    if (m_open)
        StartOwnTimer();
    return m_open;
}

void CVSTPlugEditor::Close()
{
    StopOwnTimer();
    m_open = false;
    m_host.Close();
}

void CVSTPlugEditor::Idle()
{
    // The host gives idle time: our own timer is not needed any more.
    StopOwnTimer();
    Vesk::Audio::Plugin::CHostWindowEditor::Serve();
    if (m_open)
        m_editor.Idle();
}

void CVSTPlugEditor::StartOwnTimer()
{
    if (m_ownTimer == 0)
        m_ownTimer = g_timeout_add(kOwnTimerPeriodMs, &CVSTPlugEditor::OnOwnTimer, nullptr);
}

void CVSTPlugEditor::StopOwnTimer()
{
    if (m_ownTimer != 0)
        (void)g_source_remove(m_ownTimer);
    m_ownTimer = 0;
}

int CVSTPlugEditor::OnOwnTimer(void*)
{
    // On a thread other than the editor's (a host running the context elsewhere) this does nothing.
    Vesk::Audio::Plugin::CHostWindowEditor::Serve();
    return G_SOURCE_CONTINUE;
}

void CVSTPlugEditor::OnSizeChanged()
{
    if (!m_open)
        return;
    const auto size = m_editor.GetSize();
    m_plug.SizeWindow(size.width, size.height);
}

} // namespace VeskExt::VSTPlugin
