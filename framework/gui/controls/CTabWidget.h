#pragma once
// A tab widget: a row of labelled tabs over a content area that shows the selected tab's page.
// Pages are widgets it does not own; their views move into the tab items. A user's choice is
// recorded through the delegate (no event: readers ask GetSelectedTab). Without a view the item
// operations do nothing and GetSelectedTab answers the stored index. Each tab is as wide as its
// label; where the row has no room for every label whole, the widest tabs share what is left and
// their labels end in "…", with the whole label as the tab's tooltip. Main thread.
#include "framework/core/events/TArgCommand.h"
#include "framework/gui/CWidget.h"
#include "framework/gui/controls/CControlInput.h"
#include "framework/gui/native/CTabWidgetTarget.h"
#include "framework/gui/native/IToolTipOwner.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vesk::GUI::Widgets {

class CTabWidget : public CWidget, IControlInputHandler, Native::IToolTipOwner {
public:
    CTabWidget();
    ~CTabWidget() override;

    bool CreateInWidget(IWidget* parent) override;
    // Stores the index; shows that tab when the tab view has it.
    void SelectTab(int index);
    [[nodiscard]] int GetSelectedTab();
    // Creates the page in this widget when needed and moves its view into a new tab item, sized
    // to the content area (pages follow the tab widget's size); the first item is selected. The
    // last two arguments have no effect here.
    void AddTab(IWidget* page, const char* label, int image = 0, int flags = 0);
    // Removes every item; selection changes caused by the removal are not recorded.
    void RemoveAllTabs();
    // The content area's distances from the widget's edges.
    void GetContentInsets(int& left, int& top, int& right, int& bottom);
    [[nodiscard]] int GetTabCount() const { return static_cast<int>(m_items.size()); }
    // The label of an item; null outside 0 .. GetTabCount() - 1.
    [[nodiscard]] const char* GetTabLabel(int index) const
    {
        return index >= 0 && index < GetTabCount() ? m_items[static_cast<size_t>(index)].label.c_str() : nullptr;
    }

    // A tab in the widget's coordinates (top-left origin) and the label it shows (shortened where
    // it has no room); an empty box and null outside 0 .. GetTabCount() - 1 or before the view.
    struct STabBox {
        double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    };
    [[nodiscard]] STabBox GetTabBox(int index) const;
    [[nodiscard]] const char* GetShownTabLabel(int index) const;
    IMouseTarget* GetMouseTarget() override { return &m_input; }
    IKeyboardTarget* GetKeyboardTarget() override { return &m_input; }
    void OnDraw(const Native::ViewDrawContext& context) override;

protected:
    void OnDestroy() override;
    void OnFrameChanged() override;

private:
    struct CItem {
        std::string label;
        std::unique_ptr<Native::CNativeView> container;
        // Where the tab stands along the row, its label as shown, and its tooltip's tag (-1: none).
        double x = 0.0;
        double width = 0.0;
        std::string shown;
        int64_t tip = -1;
    };
    struct ContentRect {
        double x, y, width, height;
    };

    void OnSelected(int index) { m_selected = index; }
    // The tab view's own selection: shows the item's page and tells the delegate.
    void SelectItem(int index);
    [[nodiscard]] ContentRect GetContentRect() const;
    void PlaceContainers();
    // The tabs' places along the row and their labels as shown; a tooltip on each shortened one.
    void LayOutTabs();
    void RemoveTabTips();
    [[nodiscard]] const char* StringForToolTip(Native::CNativeView* view, int64_t tag, double x, double y,
                                               void* userData) override;
    [[nodiscard]] int TabAt(const Core::C2DPoint& point) const;
    void OnPress(const Core::C2DPoint& point) override;
    void OnDrag(const Core::C2DPoint&) override {}
    void OnRelease(const Core::C2DPoint&) override {}
    bool OnWheel(int) override { return false; }
    bool ClaimsKey(const IKeyEvent&) override { return false; }
    void OnKey(const IKeyEvent&, bool) override {}

    int m_selected = -1;
    Core::TArgCommand<CTabWidget, int> m_selectionCommand{this, &CTabWidget::OnSelected};
    std::unique_ptr<Native::CTabWidgetTarget> m_delegateTarget;
    CControlInput m_input{*this};
    // The tab view's state.
    std::vector<CItem> m_items;
    Native::CTabWidgetTarget* m_delegate = nullptr;
    int m_shown = -1;
};

} // namespace Vesk::GUI::Widgets
