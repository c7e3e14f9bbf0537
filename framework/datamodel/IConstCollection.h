#pragma once

#include "framework/core/containers/IVector.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/events/TIArgEventProvider.h"
#include "framework/core/runtime/TTypeInfo.h"

namespace Vesk::Core {
class IEventProvider;
}

namespace Vesk::DataModel {

class ICollectionItem;

// The read-only face of a dynamic list of items (a skin collection or a view over collections).
// Called on the thread that owns the collection only.
class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect {
public:
    // Notified with the new count before any item is created or removed.
    virtual Core::TIArgEventProvider<int>& GetCountChangingEvent() = 0;
    // Notified once the items match the new count.
    virtual Core::IEventProvider& GetCountChangedEvent() = 0;
    // The item at index (the collection keeps it), or null when there is none.
    virtual ICollectionItem* GetItem(int index) = 0;
    // Builds the collection's items once in pre-compilation mode; false when one failed.
    virtual bool Precompile() = 0;
};

} // namespace Vesk::DataModel

VESK_DECLARE_TYPE_INFO(Vesk::DataModel::IConstCollection, "IConstCollection", "{678763D0-382C-4946-A1B9-5F13ACD72127}");
