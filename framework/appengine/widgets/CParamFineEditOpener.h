#pragma once
// The fine-edit dialog that a parameter widget's control keeps: opening one replaces (destroys)
// the previous, and the dialog of a peer (the widget's other control), so that one dialog at a
// time holds the widget's capture; the dialog goes with the opener. Main thread.
#include "framework/appengine/widgets/CGUISysParamFineEditDialog.h"
#include "framework/gui/light/ILightWidget.h"
#include <memory>

namespace Vesk::DataModel::GUIWidgets {

class CParamFineEditOpener {
public:
    // Both must outlive the opener.
    CParamFineEditOpener(GUI::ILightWidget& widget, Controls::IParamControl& control) : m_widget(widget), m_control(control) {}

    // A new dialog under the widget's window, at the screen point.
    void Open(const Core::C2DPoint& screenPoint)
    {
        if (m_peer != nullptr)
            m_peer->Close();
        m_dialog.reset();
        m_dialog = std::make_unique<CGUISysParamFineEditDialog>(m_control);
        (void)m_dialog->OpenAt(m_widget, screenPoint);
    }
    // Whether the dialog's window exists.
    [[nodiscard]] bool IsOpen() const { return m_dialog && m_dialog->IsCreated(); }
    // Whether this dialog or the peer's holds the capture.
    [[nodiscard]] bool HoldsCapture() const { return IsOpen() || (m_peer != nullptr && m_peer->IsOpen()); }
    // The other control's opener (not owned; null: none); it must outlive this one or be unset.
    void SetPeer(CParamFineEditOpener* peer) { m_peer = peer; }
    [[nodiscard]] CGUISysParamFineEditDialog* GetDialog() const { return m_dialog.get(); }
    void Close() { m_dialog.reset(); }

private:
    GUI::ILightWidget& m_widget;
    Controls::IParamControl& m_control;
    CParamFineEditOpener* m_peer = nullptr;
    std::unique_ptr<CGUISysParamFineEditDialog> m_dialog;
};

} // namespace Vesk::DataModel::GUIWidgets
