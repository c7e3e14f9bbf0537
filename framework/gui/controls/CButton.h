#pragma once
// A push button: a caption in a bezel, clicked with the mouse (press and release inside) or the
// space bar while focused, or by Click. Every click runs OnClicked and then fires the click event.
// Stores caption, font and default state before its view exists and applies them at creation.
// Main thread.
#include "framework/core/core/CCharString.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/graphics/IFont.h"
#include "framework/gui/CWidget.h"
#include "framework/gui/IButton.h"
#include "framework/gui/controls/CControlInput.h"
#include "framework/gui/controls/CPressTracker.h"
#include "framework/gui/native/CActionTarget.h"
#include <memory>

namespace Vesk::GUI::Widgets {

class CButton : public CWidget, public IButton, IControlInputHandler {
public:
    CButton();
    ~CButton() override;

    bool CreateInWidget(IWidget* parent) override;
    // On: the button's window takes it as its default button; off: the window forgets it when it
    // was its default. Without a view only the flag changes (creation applies it).
    virtual void SetDefault(bool isDefault) override;
    // A programmatic click down the user's path (nothing without a view).
    virtual void Click() override;
    // Runs on every click before the click event; empty here.
    virtual void OnClicked() {}

    void SetText(const char* text);
    [[nodiscard]] const char* GetText() const { return m_caption.GetString(); }
    void SetFont(const Graphics::IFont& font);
    // The stored font; a clone of the default font is stored first when none is.
    [[nodiscard]] Graphics::IFont* GetFont();
    [[nodiscard]] Core::IEventProvider& GetClickEvent() { return m_clickEvent; }
    [[nodiscard]] bool IsDefault() const { return m_default; }
    // The bezel the view shows (0 before creation).
    [[nodiscard]] int GetBezelStyle() const { return m_bezel; }

    IMouseTarget* GetMouseTarget() override { return &m_input; }
    IKeyboardTarget* GetKeyboardTarget() override { return &m_input; }
    void OnDraw(const Native::ViewDrawContext& context) override;
    void Enable(bool enable) override;
    // Gives the window's default-button place back before the view goes.
    void Destroy() override;

private:
    void OnPress(const Core::C2DPoint& point) override;
    void OnDrag(const Core::C2DPoint& point) override;
    void OnRelease(const Core::C2DPoint& point) override;
    bool OnWheel(int) override { return false; }
    bool ClaimsKey(const IKeyEvent& event) override;
    void OnKey(const IKeyEvent& event, bool down) override;
    void HandleClick();
    void PerformClick();

    Core::CEventProvider m_clickEvent;
    Core::TCommand<CButton> m_clickCommand{this, &CButton::HandleClick};
    std::unique_ptr<Native::CActionTarget> m_actionTarget;
    Core::CCharString m_caption;
    bool m_default = false;
    std::unique_ptr<Graphics::IFont> m_font;
    CControlInput m_input{*this};
    int m_bezel = 0;
    CPressTracker m_press;
};

// The bezel for a control font: rounded unless its size is more than one point away from the
// default font's.
[[nodiscard]] int BezelForFont(Graphics::IFont* font);

} // namespace Vesk::GUI::Widgets
