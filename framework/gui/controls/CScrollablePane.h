#pragma once
// A scroll pane: shows one content widget (its document view) through a clip view that lays it
// out from the top-left corner, with scroll bars that appear only while the content is larger
// than the pane. Wheel steps scroll by the line amounts (by default about three lines of the
// default font per step), also wheel steps over controls inside that do not take them. A click in
// a scroll bar's track scrolls by a page towards it, and the thumb follows a drag. Its other mouse
// and keyboard calls pass on to the view's own handling; derived panes override single calls.
// What the content does not cover shows the pane's background colour. Main thread.
#include "framework/core/core/CColor.h"
#include "framework/core/core/TOwnership.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/CWidget.h"
#include "framework/gui/input/CKeyboardTarget.h"
#include "framework/gui/input/CMouseTarget.h"
#include "framework/gui/input/CNativeKeyboardTarget.h"
#include "framework/gui/input/CNativeMouseTarget.h"
#include <memory>

namespace Vesk::GUI::Widgets {

class CScrollablePane : public CWidget, public CMouseTarget, public CKeyboardTarget {
public:
    // The room a shown scroller takes beside or below the content, in pixels.
    static constexpr double kScrollerWidth = 15.0;
    CScrollablePane();
    ~CScrollablePane() override;

    bool CreateInWidget(IWidget* parent) override;
    // As CreateInWidget, in a native view that belongs to no widget (a window's content view).
    bool CreateInView(Native::CNativeView* parent);
    // Deletes the previous content when it was owned and differs; the content's view (when it has
    // one) becomes the document view. Content not owned must outlive the pane or be replaced first.
    void SetContent(IWidget* content, bool owned);
    [[nodiscard]] IWidget* GetContent() const { return m_content.Get(); }
    // Scroller wishes go to the view (lost without one).
    void SetHasVerticalScroller(bool has);
    void SetHasHorizontalScroller(bool has);
    void SetVerticalLineScroll(int amount);
    void SetHorizontalLineScroll(int amount);
    // Behind the content and the scroll bars (a light grey unless set).
    void SetBackgroundColor(const Core::CColor& color);
    // The visible part's top-left corner in the content, and whether each scroller shows.
    [[nodiscard]] Core::C2DPoint GetScrollPosition() const;
    void ScrollTo(const Core::C2DPoint& position);
    [[nodiscard]] bool IsVerticalScrollerShown() const { return m_verticalShown; }
    [[nodiscard]] bool IsHorizontalScrollerShown() const { return m_horizontalShown; }

    IMouseTarget* GetMouseTarget() override { return this; }
    IKeyboardTarget* GetKeyboardTarget() override { return this; }
    // The scroll view's own wheel handling: vertical steps of the vertical line amount (with
    // Shift, horizontal ones).
    void OnMouseWheel(const IMouseWheelEvent& event) override;
    // Presses and drags in the scroll bars move the content; others pass on.
    void OnLeftButtonDown(const IMouseEvent& event) override;
    bool OnMouseDrag(const IMouseEvent& event) override;
    void OnLeftButtonUp(const IMouseEvent& event) override;
    void OnDraw(const Native::ViewDrawContext& context) override;

protected:
    void OnDestroy() override;
    void OnFrameChanged() override;

private:
    void OnContentResized() { Tile(); }
    // Places the clip view, the scrollers and the document view for the current sizes.
    void Tile();
    [[nodiscard]] Native::CNativeView* GetDocumentView() const;
    void ListenToContent(bool listen);
    // A scroll bar's geometry along its axis: the track and the thumb; false while not shown.
    struct Scroller {
        double trackLength = 0.0;
        double thumbStart = 0.0;
        double thumbLength = 0.0;
        double range = 0.0;
        double* offset = nullptr;
    };
    [[nodiscard]] bool GetScroller(bool vertical, Scroller& scroller);
    // The scroll bar under a point of the pane (top-left coordinates): 1 vertical, 2 horizontal,
    // 0 none; along gives the point's place along that bar.
    [[nodiscard]] int ScrollerAt(const Core::C2DPoint& point, double& along) const;

    int m_horizontalLineScroll;
    int m_verticalLineScroll;
    // The scroll bar being dragged (as ScrollerAt) and where along the thumb it was taken.
    int m_dragging = 0;
    double m_grab = 0.0;
    Core::CColor m_background;
    Core::TOwnership<IWidget> m_content{nullptr, false};
    CNativeMouseTarget m_nativeMouse{this};
    CNativeKeyboardTarget m_nativeKeyboard{this};
    Core::TCommand<CScrollablePane> m_contentListener{this, &CScrollablePane::OnContentResized};
    std::unique_ptr<Native::CNativeView> m_clipView;
    double m_scrollX = 0.0;
    double m_scrollY = 0.0;
    bool m_hasVertical = false;
    bool m_hasHorizontal = false;
    bool m_verticalShown = false;
    bool m_horizontalShown = false;
};

} // namespace Vesk::GUI::Widgets
