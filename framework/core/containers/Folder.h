#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/containers/IFolder.h"

namespace Vesk::Containers {

// A tree node that owns its sub-folders and holds its items by value, both in insertion order.
// Index is the integer type through which children and items are addressed.
template <class Item, class Index = int>
class Folder : public IFolder<Item> {
public:
    explicit Folder(const char* name = "") : m_name(name != nullptr ? name : "") {}
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() override = default;

    const char* GetName() const override { return m_name.c_str(); }
    const IConstValueVector<Item>& GetItems() const override { return m_itemsView; }
    const IConstVector<IFolder<Item>>& GetSubFolders() const override { return m_childrenView; }

    // The new child, owned by this node.
    Folder& AddSubFolder(const char* name)
    {
        m_children.push_back(std::make_unique<Folder>(name));
        return *m_children.back();
    }
    void AddItem(Item item) { m_items.push_back(item); }
    [[nodiscard]] Index GetItemCount() const { return static_cast<Index>(m_items.size()); }
    [[nodiscard]] Item GetItem(Index index) const { return m_items[static_cast<std::size_t>(index)]; }
    // The stored item itself: stays in place until the node gets another item or is cleared.
    [[nodiscard]] const Item& ItemAt(Index index) const { return m_items[static_cast<std::size_t>(index)]; }
    [[nodiscard]] Index GetSubFolderCount() const { return static_cast<Index>(m_children.size()); }
    [[nodiscard]] Folder& GetSubFolder(Index index) { return *m_children[static_cast<std::size_t>(index)]; }
    // Drops every child and item; the name stays.
    void Clear()
    {
        m_children.clear();
        m_items.clear();
    }

private:
    class CItemsView : public IConstValueVector<Item> {
    public:
        explicit CItemsView(const Folder& folder) : m_folder(folder) {}
        int GetCount() const override { return static_cast<int>(m_folder.m_items.size()); }
        Item GetAt(int index) const override { return m_folder.m_items[static_cast<std::size_t>(index)]; }

    private:
        const Folder& m_folder;
    };
    class CChildrenView : public IConstVector<IFolder<Item>> {
    public:
        explicit CChildrenView(const Folder& folder) : m_folder(folder) {}
        int GetCount() const override { return static_cast<int>(m_folder.m_children.size()); }
        const IFolder<Item>& GetAt(int index) const override { return *m_folder.m_children[static_cast<std::size_t>(index)]; }

    private:
        const Folder& m_folder;
    };

    std::string m_name;
    std::vector<std::unique_ptr<Folder>> m_children;
    std::vector<Item> m_items;
    CItemsView m_itemsView{*this};
    CChildrenView m_childrenView{*this};
};

} // namespace Vesk::Containers
