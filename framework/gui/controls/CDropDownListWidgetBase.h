#pragma once
// A drop-down list: a bezel showing the chosen item's title; a press pops up the items as a menu
// at the control, the current item marked and under the pointer, as a pop-up button does (drag to
// an item and release, or click the menu open and click an item). Choosing an item selects it and
// tells the events handler begin, selection and end; the handler may destroy the list, which ends
// the notifications. AddItem and SelectItem never notify. The items live in the view's menu:
// without a view, AddItem answers -1, GetItemCount 0 and GetSelectedIndex -1. The open pop-up
// keeps the menu alive, and destroying the list closes it. Derived classes supply the handler.
// Main thread.
#include "framework/core/events/TArgCommand.h"
#include "framework/graphics/IFont.h"
#include "framework/gui/CWidget.h"
#include "framework/gui/controls/CControlInput.h"
#include "framework/gui/controls/IDropDownListEventsHandler.h"
#include "framework/gui/native/CMenuItemTarget.h"
#include "framework/gui/native/CNativeMenu.h"
#include <memory>

namespace Vesk::GUI::Widgets {

class CDropDownListWidgetBase : public CWidget, IControlInputHandler {
public:
    CDropDownListWidgetBase();
    ~CDropDownListWidgetBase() override;

    bool CreateInWidget(IWidget* parent) override;
    [[nodiscard]] virtual IDropDownListEventsHandler* GetEventsHandler() = 0;

    // The new item's index, or -1 when nothing was added (no view).
    int AddItem(const char* text);
    // Callers announce the items they are about to add; nothing to prepare here.
    int ReserveItems(int count, int longestLength);
    [[nodiscard]] int GetItemCount() const;
    void RemoveAllItems();
    // Selects without notifying; an index outside the list selects nothing.
    void SelectItem(int index);
    [[nodiscard]] int GetSelectedIndex() const;
    void SetFont(const Graphics::IFont& font);
    [[nodiscard]] Graphics::IFont* GetFont();
    // The bezel and whether the arrow sits at the bottom (0 and false before creation).
    [[nodiscard]] int GetBezelStyle() const { return m_bezel; }
    [[nodiscard]] bool IsArrowAtBottom() const { return m_arrowAtBottom; }
    // The view's menu (null without a view); choosing one of its items is the user's choice.
    [[nodiscard]] Native::CNativeMenu* GetNativeMenu() const { return m_menu.get(); }

    IMouseTarget* GetMouseTarget() override { return &m_input; }
    IKeyboardTarget* GetKeyboardTarget() override { return &m_input; }
    void OnDraw(const Native::ViewDrawContext& context) override;

protected:
    void OnDestroy() override;

private:
    void OnItemChosen(int index);
    // Runs the pop-up from the loop, outside the press's own event handling.
    void PopupMenu();
    void MarkSelected();
    void OnPress(const Core::C2DPoint& point) override;
    void OnDrag(const Core::C2DPoint&) override {}
    void OnRelease(const Core::C2DPoint&) override {}
    bool OnWheel(int) override { return false; }
    bool ClaimsKey(const IKeyEvent&) override { return false; }
    void OnKey(const IKeyEvent&, bool) override {}

    Core::TArgCommand<CDropDownListWidgetBase, int> m_itemChosen{this, &CDropDownListWidgetBase::OnItemChosen};
    std::unique_ptr<Native::CMenuItemTarget> m_menuTarget;
    std::unique_ptr<Graphics::IFont> m_font;
    CControlInput m_input{*this};
    std::shared_ptr<Native::CNativeMenu> m_menu;
    // Tells the pop-up and the notifications whether the list still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_selected = -1;
    int m_bezel = 0;
    bool m_arrowAtBottom = false;
};

} // namespace Vesk::GUI::Widgets
