#pragma once
// This platform's colour panel: a current colour that the user changes (each change is announced)
// and a window whose close is announced before it goes. A person sees the colour in a swatch and
// types a new one as "#RRGGBB" (Return applies it); "Close" closes the panel.
// Main thread.
#include "framework/core/core/CColor.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CCaptureText.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/dialogs/CColorSwatch.h"
#include "framework/gui/dialogs/CSystemPanel.h"

namespace Vesk::GUI::Dialogs {

class CColorPanel : public CSystemPanel {
public:
    CColorPanel();
    ~CColorPanel() override;

    bool OnCreate(const IWindowCreateEvent& event) override;
    // Continuous panels announce every change while the user moves the control.
    void SetContinuous(bool continuous) { m_continuous = continuous; }
    [[nodiscard]] bool IsContinuous() const { return m_continuous; }
    // Sets the colour and announces the change.
    void SetColor(const Core::CColor& color);
    [[nodiscard]] Core::CColor GetColor() const { return m_color; }
    Core::IEventProvider& GetColorChangedEvent() { return m_colorChanged; }
    // Fired when the panel's window is about to close (its close button, Close, Escape, Destroy).
    Core::IEventProvider& GetWillCloseEvent() { return m_willClose; }

    // Runs the panel modally until something stops the run or the panel closes.
    void RunModalForWindow();
    // The colour typed into the box, when it reads "#RRGGBB" or "RRGGBB"; anything else is
    // replaced by the current colour again.
    void ApplyTypedColor();

    [[nodiscard]] DataModel::CCaptureText& GetHexValue() { return m_hexValue; }
    [[nodiscard]] CColorSwatch& GetSwatch() { return m_swatch; }
    [[nodiscard]] Widgets::CButton& GetCloseButton() { return m_closeButton; }

protected:
    void HandToScript(ISystemPanelScript& script) override;
    void OnWillCloseHook() override;

private:
    void ShowColor();
    void LayOut(IWidget& content);

    Core::CEventProvider m_colorChanged;
    Core::CEventProvider m_willClose;
    Core::CColor m_color{255, 255, 255};
    bool m_continuous = false;
    bool m_closeAnnounced = false;
    CColorSwatch m_swatch;
    DataModel::CCaptureText m_hexValue;
    Widgets::CTextEditBoxBase m_hexBox{m_hexValue};
    Widgets::CButton m_closeButton;
    Core::TCommand<CColorPanel> m_applyCommand{this, &CColorPanel::ApplyTypedColor};
    Core::TCommand<CSystemPanel> m_closeCommand{this, &CSystemPanel::Close};
};

// "#RRGGBB" or "RRGGBB" (hexadecimal digits of either case) as a colour; false for anything else.
[[nodiscard]] bool ParseHexColor(const char* text, Core::CColor& color);

} // namespace Vesk::GUI::Dialogs
