/*
 * Follows the item counts of several sources and keeps this collection as long as the shortest of
 * them, within LimitCount. A coming change disconnects the items past the announced count, and the
 * finished change recomputes the count from all the sources. Both handlers stay registered until
 * Disconnect, so the sources must live until then.
 */
#include "framework/appengine/model/CForEachSkinCollection.h"

#include <algorithm>

#include "framework/datamodel/ICollectionItem.h"

namespace Vesk::AppEngine {

CForEachSkinCollection::CForEachSkinCollection(const char* identifier) : CSkinCollectionBase(identifier) {}

CForEachSkinCollection::~CForEachSkinCollection()
{
    // Stops the source listeners first, so that no count event arrives while the collection is
    // being emptied.
    CForEachSkinCollection::Disconnect();
    ShutDown();
}

void CForEachSkinCollection::AddSource(const char* name, DataModel::IConstCollection& source)
{
    m_sources.push_back({name != nullptr ? name : "", &source});
    source.GetCountChangedEvent().AddListenerRef(m_countChangedHandler);
    source.GetCountChangingEvent().AddListenerRef(m_countChangingHandler);
    OnSourcesChanged();
}

void CForEachSkinCollection::Disconnect()
{
    CSkinCollectionBase::Disconnect();
    for (const SSource& entry : m_sources) {
        entry.source->GetCountChangedEvent().RemoveListenerRef(m_countChangedHandler);
        entry.source->GetCountChangingEvent().RemoveListenerRef(m_countChangingHandler);
    }
    m_sources.clear();
}

void CForEachSkinCollection::OnSourcesChanged()
{
    int smallest = 0;
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        const int count = m_sources[i].source->GetCount();
        // The first source sets the start value, as a minimum taken from 0 would stay 0. Counts of
        // 5 and 3 give 3.
        smallest = i == 0 ? count : std::min(smallest, count);
    }
    ApplyCount(LimitCount(smallest < 1 ? 0 : smallest));
}

void CForEachSkinCollection::OnSourceCountChanging(int count)
{
    ISkinCollectionItemFactory* factory = GetItemFactory();
    if (factory == nullptr)
        return;
    OpenBracket();
    // With 8 items and a source going to 5, the items 5, 6 and 7 are disconnected; a count of 8 or
    // more touches none.
    for (int index = std::max(count, 0); index < m_count; ++index) {
        if (index < factory->GetCount()) {
            if (DataModel::ICollectionItem* item = factory->GetItem(index))
                item->Disconnect();
        }
    }
    CloseBracket(false);
}

void CForEachSkinCollection::AddItemAttributes(Containers::CNamedAttributes& attributes, int index)
{
    const std::string suffix = "_" + GetItemName() + "_id";
    for (const SSource& entry : m_sources) {
        // For source "bands", item name "band" and index 2, the attribute bands_band_id becomes
        // "bands[2]"; a negative index gives "bands[]".
        const std::string value = entry.name + (index < 0 ? "[]" : "[" + std::to_string(index) + "]");
        attributes.SetValue((entry.name + suffix).c_str(), value.c_str());
    }
}

bool CForEachSkinCollection::PrecompileSources()
{
    bool ok = true;
    // Precompile stands before ok in the test, so the sources after a failed one are still
    // precompiled.
    for (const SSource& entry : m_sources)
        ok = entry.source->Precompile() && ok;
    return ok;
}

} // namespace Vesk::AppEngine
