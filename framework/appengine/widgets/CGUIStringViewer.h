#pragma once
// String viewers: the text of a string object drawn by a text drawer. The editable viewer opens
// the string's fine-edit dialog at the point of a left click (replacing an open one; the viewer
// takes its dialog with it) and puts the string back to its default text on a press of the right
// button, inside one capture. Main thread.
#include "framework/appengine/widgets/CGUISysStringFineEditDialog.h"
#include "framework/datamodel/controls/CBaseStringViewer.h"
#include "framework/graphics/CTextDrawer.h"
#include "framework/gui/input/CMouseTarget.h"
#include "framework/gui/light/CLightWidget.h"
#include <memory>

namespace Vesk::DataModel::GUIWidgets {

class CGUIStringViewer : public GUI::CLightWidget {
public:
    // The string may be null (connect the viewer later).
    CGUIStringViewer(const IConstCaptureString* string, bool transparent, bool autoSize);
    ~CGUIStringViewer() override;

    [[nodiscard]] Graphics::CTextDrawer& GetGraphics() override { return m_drawer; }
    [[nodiscard]] Controls::CStringViewer& GetViewer() { return m_viewer; }

private:
    Controls::CStringViewer m_viewer;
    Graphics::CTextDrawer m_drawer;
};

class CGUIStringEditableViewer : public GUI::CLightWidget {
public:
    // The string may be null (connect the control later).
    CGUIStringEditableViewer(ICaptureString* string, bool transparent, bool autoSize);
    ~CGUIStringEditableViewer() override;

    [[nodiscard]] Graphics::CTextDrawer& GetGraphics() override { return m_drawer; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }
    [[nodiscard]] Controls::CStringControl& GetControl() { return m_control; }
    // The dialog of the last click, null before the first.
    [[nodiscard]] CGUISysStringFineEditDialog* GetDialog() const { return m_mouse.GetDialog(); }

    class CMouseEvents : public GUI::CMouseTarget {
    public:
        CMouseEvents(GUI::IMouseTarget* forward, CGUIStringEditableViewer& viewer) : CMouseTarget(forward), m_viewer(viewer) {}
        ~CMouseEvents() override { m_dialog.reset(); }
        CMouseEvents(const CMouseEvents&) = delete;
        CMouseEvents& operator=(const CMouseEvents&) = delete;

        void OnLeftClick(const GUI::IMouseEvent& event) override;
        void OnRightButtonDown(const GUI::IMouseEvent& event) override;
        [[nodiscard]] CGUISysStringFineEditDialog* GetDialog() const { return m_dialog.get(); }

    private:
        void OpenEditor(const Core::C2DPoint& point);

        CGUIStringEditableViewer& m_viewer;
        std::unique_ptr<CGUISysStringFineEditDialog> m_dialog;
    };

private:
    Controls::CStringControl m_control;
    Graphics::CTextDrawer m_drawer;
    CMouseEvents m_mouse;
};

} // namespace Vesk::DataModel::GUIWidgets
