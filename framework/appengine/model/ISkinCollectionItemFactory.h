#pragma once

#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::DataModel {
class ICollectionItem;
}

namespace Vesk::AppEngine {

class ISkinModel;

// The most items one skin collection holds, whatever a skin, a script or a saved state asks for.
inline constexpr int kMaxCollectionItems = 4096;

// Builds, holds and destroys the items of one skin collection in numbered slots; the factory owns
// the items in its slots. Its count is the number of slots. Called on the thread that owns the
// collection only.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount {
public:
    // Destroys the factory, not the items still in slots (the collection empties it first).
    ~ISkinCollectionItemFactory() override = default;
    // Opens an update bracket (a widget factory suspends automatic layout).
    virtual void BeginUpdate() = 0;
    // Adds delta empty slots at the end when delta is above 0.
    virtual void Grow(int delta) = 0;
    // Builds the item of an existing slot and stores it there (also when the build failed).
    virtual bool CreateItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes) = 0;
    // The same in pre-compilation mode.
    virtual bool CreatePrecompiledItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes) = 0;
    // The slot's item (may be null), the slot emptied; the caller owns it. Null for no such slot.
    [[nodiscard]] virtual DataModel::ICollectionItem* DetachItem(int index) = 0;
    // The slot's item, unchecked.
    virtual DataModel::ICollectionItem* GetItem(int index) = 0;
    // Removes -delta slots from the end when delta is below 0 (their items were detached).
    virtual void Shrink(int delta) = 0;
    // Closes the bracket.
    virtual void EndUpdate(bool relayout) = 0;
    // The skin model the items are built into.
    virtual ISkinModel& GetModel() = 0;
};

} // namespace Vesk::AppEngine
