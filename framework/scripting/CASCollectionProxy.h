#pragma once
// The script object of a skin collection: an index operator that returns the script object of an
// element (an instance of the class the application script engine registers for the collection's
// element). Each element's script objects live in a pool of their own, so that they live and die
// with the element; a script that keeps a handle into a dropped element keeps its pool, whose
// proxies are dead. The proxy tells the application script engine when the element count changes
// (begin-update on the count-changing event, end-update on the count-changed event), and the
// engine builds the objects of new elements when the outermost update ends.
//
// Script thread only (CASProxyBase), the collection's events included.
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/IConstCollection.h"
#include "framework/scripting/CASProxyBase.h"

#include <vector>

namespace Vesk::Core {
class ICommand;
}

namespace Vesk::AppEngineAngelScript {

inline constexpr const char* kIndexOutOfBoundsText = "Index out of bounds";
inline constexpr const char* kUninitializedElementText = "Uninitialized element at Index";

class CASCollectionProxy : public CASProxyBase {
public:
    // Listens to the collection's two count events; elementBlocks is the room each element pool
    // reserves; the update commands (not owned, may be null) are the application script engine's.
    CASCollectionProxy(CASProxyPool& pool, DataModel::IConstCollection* collection, int elementBlocks,
                       Core::ICommand* beginUpdate, Core::ICommand* endUpdate);
    ~CASCollectionProxy() override;

    // Stops listening and drops every element.
    void Invalidate() override;

    // Makes the element list exactly count long: dropped elements' proxies go dead and the
    // collection's reference on their pools is released; new elements get new empty pools (not
    // ready, no root). A negative count counts as 0.
    void SetElementCount(int count);
    [[nodiscard]] int GetElementCount() const { return static_cast<int>(m_elements.size()); }
    // The pool of the element at index (0 <= index < GetElementCount()).
    [[nodiscard]] CASProxyPool& GetElementPool(int index) const;

    // The element's script object (its pool's root); null after raising "Index out of bounds" or
    // "Uninitialized element at Index".
    [[nodiscard]] void* GetElement(asUINT index) const;

    void OnCountChanging(int newCount);
    void OnCountChanged();

    // Registers the collection type under typeName ("Collection" when null) in nameSpace and,
    // when elementType (the element class's declaration) is not empty, its two index operators.
    static bool Register(asIScriptEngine* engine, const char* typeName, const char* elementType, const char* nameSpace);
    // The proxy of the object's collection face at memory, with the construction's element room
    // and update commands and no elements yet (the kind table's constructor).
    static CASProxyBase* Construct(void* memory, const SProxyConstruction& construction);

private:
    void StopListening();

    DataModel::IConstCollection* m_collection;
    int m_elementBlocks;
    std::vector<CASProxyPool*> m_elements;
    Core::ICommand* m_endUpdate;
    Core::ICommand* m_beginUpdate;
    Core::TArgCommand<CASCollectionProxy, int> m_countChanging;
    Core::TCommand<CASCollectionProxy> m_countChanged;
};

} // namespace Vesk::AppEngineAngelScript
