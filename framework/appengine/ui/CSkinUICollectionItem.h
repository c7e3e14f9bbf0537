#pragma once

#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/datamodel/ICollectionItem.h"

namespace Vesk::AppEngine {

// One item of a collection in the widget part of a skin: skin data of its own (widgets, cells and
// model) under the parent skin data, whose model also publishes the item's objects while the item
// is connected. Main thread.
class CSkinUICollectionItem : public virtual DataModel::ICollectionItem {
public:
    // parent (not owned) outlives the item.
    CSkinUICollectionItem(ISkinUI& parent, const char* name);
    // Disconnect, then the skin data goes.
    ~CSkinUICollectionItem() override;
    CSkinUICollectionItem(const CSkinUICollectionItem&) = delete;
    CSkinUICollectionItem& operator=(const CSkinUICollectionItem&) = delete;

    // Ends a gesture started inside the item, takes the item's objects out of the parent model and
    // unloads the item's widgets and model. A second call does nothing more.
    void Disconnect() override;
    Runtime::IDynamicObject* FindObject(const char* localId) override;

    [[nodiscard]] CGUISkinData& GetSkinData() { return m_skinData; }

private:
    ISkinUI& m_parent;
    CGUISkinData m_skinData;
    bool m_connected = true;
};

} // namespace Vesk::AppEngine
