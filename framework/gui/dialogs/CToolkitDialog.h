#pragma once
// The common part of the toolkit's own dialogs: a window created with fixed style flags whose
// events target is the dialog itself, forwarding to the window's default target, and whose content
// widget (filled with the window background) holds the dialog's children.
// Main thread.
#include "framework/gui/CWidgetEventsTarget.h"
#include "framework/gui/dialogs/CDialogContent.h"
#include "framework/gui/windows/CWindow.h"

namespace Vesk::GUI::Dialogs {

class CToolkitDialog : public CWindow, public CWidgetEventsTarget {
public:
    ~CToolkitDialog() override;
    CToolkitDialog(const CToolkitDialog&) = delete;
    CToolkitDialog& operator=(const CToolkitDialog&) = delete;

    // Creates the window with the dialog's flags; some dialogs paint at once (UpdateNow).
    bool CreateNative(Native::CNativeWindow* parent) override;
    [[nodiscard]] IWidgetEventsTarget* GetEventsTarget() override { return this; }

protected:
    CToolkitDialog(int styleFlags, bool updateAfterCreation);
    // The content widget, made in the window when it is not yet: null when it cannot be.
    [[nodiscard]] IWidget* PrepareContent();
    [[nodiscard]] CDialogContent& GetContentWidget() { return m_content; }
    // The content widget takes the window's new size (a user's resize), as a content view does.
    void OnResized() override;

private:
    // The window's default target: nothing to forward to.
    class CDefaultTarget : public IWidgetEventsTarget {
    public:
        void OnSize(const ISizeEvent&) override {}
        void OnMove(const IPositionEvent&) override {}
        void OnEnable(const IEnableEvent&) override {}
        void OnNotify(const IEvent&) override {}
        bool OnCreate(const IWindowCreateEvent&) override { return true; }
        void OnDestroy(const IEvent&) override {}
        void OnWindowChanged(const IEvent&) override {}
    };

    static CDefaultTarget s_defaultTarget;
    CDialogContent m_content;
    int m_styleFlags;
    bool m_updateAfterCreation;
};

} // namespace Vesk::GUI::Dialogs
