#pragma once

#include "audio/plugin/ICustomPluginGUI.h"
#include "audio/plugin/IPluginEditor.h"

namespace Vesk::Audio::Plugin {

// The editor of a plug-in core: forwards to the plug-in's own interface (not owned: the
// internals own it). Main thread only, as the interface it forwards to.
class CPluginEditor : public IPluginEditor {
public:
    explicit CPluginEditor(ICustomPluginGUI& gui) : m_gui(gui) {}

    // The interface's size; none when the editor's libraries cannot be loaded.
    [[nodiscard]] ICustomPluginGUI::CSize GetSize() const override;
    Core::IEventProvider& GetSizeEvents() override { return m_gui.GetSizeEvents(); }
    // Opens the interface, then shows it (even when it was hidden before); false, with nothing
    // opened, when the editor's libraries cannot be loaded.
    [[nodiscard]] bool Open(void* parentView) override;
    void Close() override { m_gui.Close(); }
    void SetZoom(double factor) override { (void)m_gui.SetZoom(factor); }
    void Idle() override {}
    [[nodiscard]] bool WantsIdle() const override { return false; }

private:
    ICustomPluginGUI& m_gui;
};

} // namespace Vesk::Audio::Plugin
