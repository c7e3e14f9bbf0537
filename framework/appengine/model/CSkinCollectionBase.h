#pragma once
// The skin collections: dynamic lists of items declared in VSML, each item a fresh build of the
// element's recorded body by the collection's item factory. Items are only added or removed at the
// end; every item being removed is disconnected before the first of them is destroyed.
// CSkinCollection (COLLECTION) has a writable count; CForEachSkinCollection (FOREACH) follows the
// smallest of its source collections.
//
// Threads: the thread of the skin model that holds the collection; no lock.

#include <memory>
#include <string>

#include "framework/appengine/model/ISkinCollectionItemFactory.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/datamodel/IConstCollection.h"

namespace Vesk::DataModel::Objects {
class IConstParamInfo;
}

namespace Vesk::AppEngine {

class CSkinCollectionBase : public virtual DataModel::IConstCollection {
public:
    explicit CSkinCollectionBase(const char* identifier);
    // Subclasses empty the collection in their own destructor (ShutDown).
    ~CSkinCollectionBase() override;
    CSkinCollectionBase(const CSkinCollectionBase&) = delete;
    CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;

    // IConstCollection.
    int GetCount() const override { return m_count; }
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_countChanging; }
    Core::IEventProvider& GetCountChangedEvent() override { return m_countChanged; }
    DataModel::ICollectionItem* GetItem(int index) override;
    bool Precompile() override;
    // Disconnects every item (they are kept) and forgets the count information.
    void Disconnect() override;

    [[nodiscard]] const std::string& GetIdentifier() const { return m_identifier; }
    [[nodiscard]] const std::string& GetItemName() const { return m_itemName; }
    void SetItemName(const char* name) { m_itemName = name != nullptr ? name : ""; }
    // Stored, not applied; negative means no limit.
    void SetCountLimits(int minimum, int maximum);
    // Takes ownership and builds the items of the current count.
    void SetItemFactory(ISkinCollectionItemFactory* factory);
    [[nodiscard]] ISkinCollectionItemFactory* GetItemFactory() const { return m_factory.get(); }
    void SetCountInfo(const DataModel::Objects::IConstParamInfo* info) { m_countInfo = info; }

    // The build pass disposes of the precompiled item in two rounds over every collection.
    void DisconnectPrecompiledItem();
    void RemovePrecompiledItem();

protected:
    // The extra attributes of item index (-1: the precompiled item).
    virtual void AddItemAttributes(Containers::CNamedAttributes& attributes, int index);
    virtual bool PrecompileSources() { return true; }

    // The limits applied to a requested count, and the cap on items.
    [[nodiscard]] int LimitCount(int count) const;
    // Stores the count and makes the items match it.
    void ApplyCount(int count);
    void Update();
    // Opens the factory's update bracket unless it is open already.
    void OpenBracket();
    void CloseBracket(bool relayout);
    // Empties the collection (count 0, every item destroyed) and destroys its factory; the
    // destructors of the final classes call it.
    void ShutDown();

    const DataModel::Objects::IConstParamInfo* m_countInfo = nullptr;
    int m_count = 0;

private:
    void CreateItems(int from, int to);
    void RemoveItems(int from, int to);

    std::string m_identifier;
    std::string m_itemName = "item";
    std::unique_ptr<ISkinCollectionItemFactory> m_factory;
    bool m_precompiled = false;
    bool m_precompileDone = false;
    Core::TArgEventProvider<int> m_countChanging;
    Core::CEventProvider m_countChanged;
    bool m_bracketOpen = false;
    int m_minimum = 0;
    int m_maximum = -1;
};

} // namespace Vesk::AppEngine
