#pragma once
// The base of every dialog and window of the system: makes its native window under a parent
// (owned by the parent's window) and tells its events target about creation and destruction.
// Derived windows choose their native window in CreateNative and may return their own events
// target. Main thread.
#include "framework/gui/IWidgetEventsTarget.h"
#include "framework/gui/windows/CWindowBase.h"
#include "framework/gui/windows/ICreatableWindow.h"

namespace Vesk::GUI {

class CWindow : public CWindowBase, public virtual ICreatableWindow {
public:
    // Each makes the native window owned by the parent's window; false when the parent has none.
    bool CreateInLightWidget(IWidgetBase* parent) override;
    bool CreateInWidget(IWidget* parent) override;
    bool CreateInWindow(IWindow* parent) override;
    // Makes the native window owned by the given one (null: none).
    virtual bool CreateNative(Native::CNativeWindow* parent) = 0;
    // Hears creation (it may refuse it) and destruction; null here.
    [[nodiscard]] virtual IWidgetEventsTarget* GetEventsTarget() { return nullptr; }
    // Makes the native window with the given style flags (WindowStyle); a panel floats above
    // normal windows.
    bool CreateWithFlags(Native::CNativeWindow* parent, int styleFlags);
    // The flags of the last creation (0 before the first).
    [[nodiscard]] int GetStyleFlags() const { return m_styleFlags; }

protected:
    bool OnCreating(const IWindowCreateEvent& event) override;
    void OnDestroy() override;

private:
    bool CreateUnderObject(IObject* parent);

    int m_styleFlags = 0;
};

} // namespace Vesk::GUI
