#pragma once

#include <functional>

#include "audio/plugin/ICustomPluginGUI.h"
#include "audio/plugin/IPluginEditor.h"

namespace Vesk::Audio::Plugin {

// The editor of a plug-in core: forwards to the plug-in's own interface (not owned: the
// internals own it), and tells whoever asked when it opens and closes. Main thread only, as the
// interface it forwards to.
class CPluginEditor : public IPluginEditor {
public:
    using COpenChanged = std::function<void(bool open)>;
    explicit CPluginEditor(ICustomPluginGUI& gui, COpenChanged openChanged = {})
        : m_gui(gui), m_openChanged(std::move(openChanged))
    {
    }

    // The interface's size; none when the editor's libraries cannot be loaded.
    [[nodiscard]] ICustomPluginGUI::CSize GetSize() const override;
    Core::IEventProvider& GetSizeEvents() override { return m_gui.GetSizeEvents(); }
    // Opens the interface, then shows it (even when it was hidden before); false, with nothing
    // opened, when the editor's libraries cannot be loaded.
    [[nodiscard]] bool Open(void* parentView) override;
    void Close() override;
    void SetZoom(double factor) override { (void)m_gui.SetZoom(factor); }
    void Idle() override {}
    [[nodiscard]] bool WantsIdle() const override { return false; }

private:
    void TellOpen(bool open);

    ICustomPluginGUI& m_gui;
    COpenChanged m_openChanged;
    bool m_open = false;
};

} // namespace Vesk::Audio::Plugin
