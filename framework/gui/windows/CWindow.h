#pragma once
// The base of every dialog and window of the system: makes its native window from style flags
// (WindowStyle) under a parent (owned by the parent's window), tells its events target about
// creation and destruction and runs the window's keyboard path: a key no view took goes to the
// window's keyboard target, else to the owner window, else to the native window's own handling.
// Derived windows choose their native window in CreateNative and may return their own events and
// keyboard targets. Main thread.
#include "framework/core/core/CColor.h"
#include "framework/gui/input/CNativeKeyboardTarget.h"
#include "framework/gui/input/CNativeWidgetEventsHandler.h"
#include "framework/gui/windows/CWindowBase.h"
#include "framework/gui/windows/ICreatableWindow.h"

namespace Vesk::GUI {

class CWindow : public CWindowBase, public virtual ICreatableWindow {
public:
    CWindow() = default;

    // Each makes the native window owned by the parent's window; false when the parent has none.
    bool CreateInLightWidget(IWidgetBase* parent) override;
    bool CreateInWidget(IWidget* parent) override;
    bool CreateInWindow(IWindow* parent) override;
    // Makes the native window owned by the given one (null: none).
    virtual bool CreateNative(Native::CNativeWindow* parent) = 0;
    // Hears creation (it may refuse it) and destruction: the default handler here.
    [[nodiscard]] virtual IWidgetEventsTarget* GetEventsTarget() { return &m_eventsHandler; }
    // Receives the keys no view of the window took: the default target here (the native window's
    // own handling, which takes Escape as its cancel operation).
    [[nodiscard]] virtual IKeyboardTarget* GetKeyboardTarget() { return &m_keyboardTarget; }
    // Makes the native window with the given style flags (WindowStyle): the buttons they name, a
    // floating utility panel for kPanel (whose missing buttons are hidden; a plain window's missing
    // zoom button is disabled), the background colour for kBackgroundColor.
    bool CreateWithFlags(Native::CNativeWindow* parent, int styleFlags);
    // A titled, closable utility panel, and one without close button; neither has zoom or
    // miniaturize buttons.
    bool CreatePanel(Native::CNativeWindow* parent);
    bool CreateTitledPanel(Native::CNativeWindow* parent);
    // The flags of the last creation (0 before the first).
    [[nodiscard]] int GetStyleFlags() const { return m_styleFlags; }
    // Stored; shown when the window was created with kBackgroundColor.
    void SetBackgroundColor(const Core::CColor& color);
    [[nodiscard]] Core::CColor GetBackgroundColor() const { return m_background; }
    // Places the window in the middle of the main screen across and a third of the free height
    // down, as the platform centres its windows.
    void CenterOnScreen();

protected:
    bool OnCreating(const IWindowCreateEvent& event) override;
    void OnDestroy() override;
    void OnKeyEvent(Private::COSXNativeNSEvent& call) override;

private:
    bool CreateUnderObject(IObject* parent);
    bool CreateWithMask(Native::CNativeWindow* parent, uint32_t mask, bool panel);
    void ApplyButtons(int styleFlags);
    // A key the target refused goes to the owner window once (no ping-pong between windows).
    bool ForwardToOwner(Private::COSXNativeNSEvent& call, bool down);

    CNativeWidgetEventsHandler m_eventsHandler{this};
    CNativeKeyboardTarget m_keyboardTarget{this};
    bool m_forwardingKeyDown = false;
    bool m_forwardingKeyUp = false;
    Core::CColor m_background{0, 0, 0};
    bool m_hasBackground = false;
    int m_styleFlags = 0;
};

} // namespace Vesk::GUI
