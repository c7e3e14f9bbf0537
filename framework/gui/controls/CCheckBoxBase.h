#pragma once
// A check box (a box with a tick and a title) or, with the push style, a two-state push button.
// A click toggles the state, then the events handler's OnClick runs, then the click event fires;
// SetChecked changes the state silently. Title and state live in the view: without one, SetText
// and SetChecked do nothing and IsChecked answers false. Derived classes supply the handler.
// Main thread.
#include "framework/core/core/CCharString.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/CWidget.h"
#include "framework/gui/controls/CControlInput.h"
#include "framework/gui/controls/CPressTracker.h"
#include "framework/gui/controls/ControlPainting.h"
#include "framework/gui/controls/IButtonEventsHandler.h"
#include "framework/gui/native/CActionTarget.h"
#include <memory>

namespace Vesk::GUI::Widgets {

class CCheckBoxBase : public CWidget, IControlInputHandler {
public:
    explicit CCheckBoxBase(bool pushStyle);
    ~CCheckBoxBase() override;

    bool CreateInWidget(IWidget* parent) override;
    [[nodiscard]] virtual IButtonEventsHandler* GetEventsHandler() = 0;

    void SetText(const char* text);
    [[nodiscard]] bool IsChecked() const { return GetView() && m_state == 1; }
    void SetChecked(bool checked);
    [[nodiscard]] Core::IEventProvider& GetClickEvent() { return m_clickEvent; }
    [[nodiscard]] bool IsPushStyle() const { return m_pushStyle; }

    IMouseTarget* GetMouseTarget() override { return &m_input; }
    IKeyboardTarget* GetKeyboardTarget() override { return &m_input; }
    void OnDraw(const Native::ViewDrawContext& context) override;
    void Enable(bool enable) override;

protected:
    void OnDestroy() override;

private:
    void OnPress(const Core::C2DPoint& point) override;
    void OnDrag(const Core::C2DPoint& point) override;
    void OnRelease(const Core::C2DPoint& point) override;
    bool OnWheel(int) override { return false; }
    bool ClaimsKey(const IKeyEvent& event) override;
    void OnKey(const IKeyEvent& event, bool down) override;
    // The user's click: the state toggles, then the action runs.
    void Toggle();
    void HandleClick();
    void DrawSwitch(cairo_t* cr) const;

    Core::CEventProvider m_clickEvent;
    Core::TCommand<CCheckBoxBase> m_clickCommand{this, &CCheckBoxBase::HandleClick};
    std::unique_ptr<Native::CActionTarget> m_actionTarget;
    bool m_pushStyle;
    CControlInput m_input{*this};
    CPressTracker m_press;
    Core::CCharString m_title;
    int m_state = 0;
};

} // namespace Vesk::GUI::Widgets
