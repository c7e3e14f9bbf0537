#pragma once
// The object of one collection item by its local name, seen through one interface. Main thread.

#include "framework/core/runtime/IDynamicObject.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/ICollectionItem.h"

namespace Vesk::AppEngine::ModelActions {

// Null when the item, its object or the interface is missing.
template <class I>
I* ItemObject(DataModel::IConstCollection& collection, int index, const char* name)
{
    DataModel::ICollectionItem* item = collection.GetItem(index);
    Runtime::IDynamicObject* object = item != nullptr ? item->FindObject(name) : nullptr;
    return object != nullptr ? object->GetMemberAs<I>() : nullptr;
}

} // namespace Vesk::AppEngine::ModelActions
