#pragma once
// A menu that only records what is added to it and copies it into a real menu on request: the
// fixed items a skin adds next to generated ones, which must survive the real menu being emptied
// and refilled. Items keep where they were last copied so that check and enable changes follow
// them there. Main thread.
#include "framework/core/core/CCharString.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/gui/menus/IMenu.h"

#include <vector>

namespace Vesk::AppEngine {

class CFakeMenu : public virtual GUI::IMenu {
public:
    enum EKind { kSubMenu = 0, kSeparator = 1, kItem = 2 };

    struct SItem {
        int kind = kItem;
        bool checked = false;
        bool enabled = true;
        GUI::IMenu* subMenu = nullptr;
        DataModel::Objects::IConstAction* action = nullptr;
        int owned = 0;
        Core::CCharString title;
        Core::CCharString keyEquivalent;
        GUI::IMenu* target = nullptr;
        int targetIndex = -1;
    };

    CFakeMenu() = default;
    ~CFakeMenu() override;
    CFakeMenu(const CFakeMenu&) = delete;
    CFakeMenu& operator=(const CFakeMenu&) = delete;

    // No title and no native menu.
    [[nodiscard]] const char* GetTitle() const override { return nullptr; }
    int AddItem(DataModel::Objects::IConstAction* action, bool owned, const char* keyEquivalent) override;
    int AddTextItem(const char* title, const char* keyEquivalent) override;
    int AddSeparator() override;
    int AddSubMenu(GUI::IMenu* subMenu, bool owned) override;
    // Destroys what the menu owns (sub-menus emptied first when recursive) and forgets every item.
    void RemoveAllItems(bool recursive) override;
    void DisconnectItems(bool recursive) override;
    [[nodiscard]] int GetItemCount() const override { return static_cast<int>(m_items.size()); }
    // Indices outside the items are ignored; a copied item forwards the change to its target.
    void SetItemChecked(int index, bool checked) override;
    void SetItemEnabled(int index, bool enabled) override;
    // Never fired by the fake menu itself.
    [[nodiscard]] Core::IEventProvider& GetItemChosenEvent() override { return m_itemChosen; }
    [[nodiscard]] void* GetNativeHandle() const override { return nullptr; }

    // Appends every item to the target (which only refers to what this menu owns), with its check
    // and enable state; a null target makes every item forget where it was copied.
    void CopyInto(GUI::IMenu* target);
    [[nodiscard]] const SItem& GetItem(int index) const { return m_items[static_cast<size_t>(index)]; }

private:
    [[nodiscard]] bool IsValidIndex(int index) const { return index >= 0 && index < GetItemCount(); }
    int Append(SItem item);

    Core::CEventProvider m_itemChosen;
    std::vector<SItem> m_items;
};

} // namespace Vesk::AppEngine
