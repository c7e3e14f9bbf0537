#pragma once
// The program's editor inside its main window: a scroll pane fills the window's content and shows
// the editor, so that a window the user makes smaller than the editor scrolls it (every control
// stays within the mouse's reach) and one made larger shows the pane's background around it, in
// the colour the caller gives (the skin's). The window still sizes itself from the editor's size
// and its size events, so a zoom the user chooses resizes the window as before; the pane only
// follows the window and never resizes it. Main thread.
#include <functional>

#include "audio/plugin/IPluginEditor.h"
#include "framework/core/core/CColor.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/CWidget.h"
#include "framework/gui/controls/CScrollablePane.h"

namespace Vesk::GUI {
class CFrameWindow;
}

namespace VeskExt::StandAlonePlugin {

class CScrolledEditor : public Vesk::Audio::Plugin::IPluginEditor {
public:
    // The colour around the editor, asked whenever the editor opens or changes its size (a skin
    // loaded anew); false keeps the colour the pane has.
    using BackgroundSource = std::function<bool(Vesk::Core::CColor& color)>;

    // The window and the editor (neither owned) outlive this object.
    CScrolledEditor(Vesk::GUI::CFrameWindow& window, Vesk::Audio::Plugin::IPluginEditor& editor, BackgroundSource background);
    ~CScrolledEditor() override;
    CScrolledEditor(const CScrolledEditor&) = delete;
    CScrolledEditor& operator=(const CScrolledEditor&) = delete;

    [[nodiscard]] Vesk::Audio::Plugin::ICustomPluginGUI::CSize GetSize() const override { return m_editor.GetSize(); }
    Vesk::Core::IEventProvider& GetSizeEvents() override { return m_editor.GetSizeEvents(); }
    // The parent is the window's X11 id (a window of ours) or its content view.
    [[nodiscard]] bool Open(void* parentView) override;
    void Close() override;
    void SetZoom(double factor) override { m_editor.SetZoom(factor); }
    void Idle() override { m_editor.Idle(); }
    [[nodiscard]] bool WantsIdle() const override { return m_editor.WantsIdle(); }

private:
    // The pane takes the window's content size, the document the editor's.
    void FollowWindow();
    void FollowEditor();
    void TakeBackground();

    // The pane's content: a plain view with the editor's top-left corner at its own.
    class CDocument : public Vesk::GUI::CWidget {
    public:
        bool CreateInWidget(Vesk::GUI::IWidget* parent) override;
    };

    Vesk::GUI::CFrameWindow& m_window;
    Vesk::Audio::Plugin::IPluginEditor& m_editor;
    BackgroundSource m_background;
    Vesk::GUI::Widgets::CScrollablePane m_pane;
    CDocument m_document;
    Vesk::Core::TCommand<CScrolledEditor> m_windowSize{this, &CScrolledEditor::FollowWindow};
    Vesk::Core::TCommand<CScrolledEditor> m_editorSize{this, &CScrolledEditor::FollowEditor};
    bool m_open = false;
};

} // namespace VeskExt::StandAlonePlugin
