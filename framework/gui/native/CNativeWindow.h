#pragma once
// A window of the native layer as views see it: a content view, a first responder, key status,
// a backing scale and its place on the screen (top-left corner, y downwards). Main thread.

namespace Vesk::GUI::Native {

class CNativeView;

class CNativeWindow {
public:
    // The window shows the content view (not owned) filling its content area.
    explicit CNativeWindow(CNativeView* contentView);
    virtual ~CNativeWindow();
    CNativeWindow(const CNativeWindow&) = delete;
    CNativeWindow& operator=(const CNativeWindow&) = delete;

    [[nodiscard]] CNativeView* GetContentView() const { return m_contentView; }
    [[nodiscard]] CNativeView* GetFirstResponder() const { return m_firstResponder; }
    // Null makes the window itself the first responder (no view holds the focus).
    bool MakeFirstResponder(CNativeView* view);
    // A view (or one of its ancestors) leaving the window gives up the focus.
    void ForgetFocus(CNativeView* view);
    // The content view is going away.
    void ForgetView(CNativeView* view);
    [[nodiscard]] bool IsKeyWindow() const { return m_key; }
    void MakeKeyWindow();
    void ResignKeyWindow() { m_key = false; }
    [[nodiscard]] double GetBackingScaleFactor() const { return m_scale; }
    void SetBackingScaleFactor(double scale) { m_scale = scale; }
    // The content area's top-left corner on the screen.
    void GetScreenOrigin(double& x, double& y) const;
    void SetScreenOrigin(double x, double y);

private:
    CNativeView* m_contentView;
    CNativeView* m_firstResponder = nullptr;
    double m_scale = 1.0;
    double m_screenX = 0.0;
    double m_screenY = 0.0;
    bool m_key = false;
};

} // namespace Vesk::GUI::Native
