#pragma once

#include "framework/appengine/model/CSkinModel.h"
#include "framework/datamodel/ICollectionItem.h"

namespace Vesk::AppEngine {

// One item of a model collection: a skin model of its own, named like the item, whose objects are
// also published in the collection's model while the item is connected. Thread of the models.
class CSkinModelCollectionItem : public virtual DataModel::ICollectionItem {
public:
    // parentModel (not owned) outlives the item.
    CSkinModelCollectionItem(ISkinModel& parentModel, const char* name);
    // Disconnect, then the item model goes.
    ~CSkinModelCollectionItem() override;
    CSkinModelCollectionItem(const CSkinModelCollectionItem&) = delete;
    CSkinModelCollectionItem& operator=(const CSkinModelCollectionItem&) = delete;

    // Takes the item's objects out of the parent model and disconnects the item model.
    void Disconnect() override;
    Runtime::IDynamicObject* FindObject(const char* localId) override;

    [[nodiscard]] CSkinModel& GetItemModel() { return m_model; }

private:
    ISkinModel& m_parent;
    CSkinModel m_model;
};

} // namespace Vesk::AppEngine
