/*
 * Keeps the items held by a factory in step with a stored count. A new count or a new factory
 * leads to Update, which compares the two counts and adds or removes items at the end, inside a
 * factory update and between the changing and changed events. Separately, Precompile can build one
 * temporary item at index 0 while the factory is empty; it is later disconnected and then removed
 * by two further calls.
 */
#include "framework/appengine/model/CSkinCollectionBase.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/datamodel/ICollectionItem.h"

namespace Vesk::AppEngine {

namespace {

std::string ItemName(const std::string& identifier, int index)
{
    return identifier + "[" + std::to_string(index) + "]";
}

} // namespace

CSkinCollectionBase::CSkinCollectionBase(const char* identifier) : m_identifier(identifier != nullptr ? identifier : "") {}

CSkinCollectionBase::~CSkinCollectionBase() = default;

void CSkinCollectionBase::ShutDown()
{
    // The items must go while the factory still exists: without one, Update returns at once and no
    // item would be disconnected.
    m_count = 0;
    Update();
    m_factory.reset();
}

DataModel::ICollectionItem* CSkinCollectionBase::GetItem(int index)
{
    // The range is the factory's count, not m_count, because the two differ while an update is
    // under way.
    if (!m_factory || index < 0 || index >= m_factory->GetCount())
        return nullptr;
    return m_factory->GetItem(index);
}

void CSkinCollectionBase::SetCountLimits(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory)
{
    m_factory.reset(factory);
    // A count stored while there was no factory takes effect here: with m_count at 4 and an empty
    // factory, four items are built now.
    Update();
}

int CSkinCollectionBase::LimitCount(int count) const
{
    // With limits 2 and 5, a request for 1 gives 2 and a request for 9 gives 5. The maximum is
    // applied second, so it wins if the two conflict. The final clamp holds even when both limits
    // are negative.
    if (m_minimum >= 0 && count < m_minimum)
        count = m_minimum;
    if (m_maximum >= 0 && count > m_maximum)
        count = m_maximum;
    return std::clamp(count, 0, kMaxCollectionItems);
}

void CSkinCollectionBase::ApplyCount(int count)
{
    m_count = count;
    Update();
}

void CSkinCollectionBase::OpenBracket()
{
    if (m_bracketOpen)
        return;
    m_bracketOpen = true;
    m_factory->BeginUpdate();
}

// Like OpenBracket, this uses m_factory unchecked, so callers test it first.
void CSkinCollectionBase::CloseBracket(bool relayout)
{
    m_factory->EndUpdate(relayout);
    m_bracketOpen = false;
}

void CSkinCollectionBase::Update()
{
    if (!m_factory)
        return;
    const int before = m_factory->GetCount();
    const int after = m_count;
    if (before == after)
        return;
    // m_count already holds the new value here, so a listener that calls GetCount sees the new
    // count while the items are still the old ones.
    m_countChanging.Notify(after);
    OpenBracket();
    // Grow and Shrink both receive the signed difference. Going from 3 to 5 passes 2 and creates
    // items 3 and 4; going from 5 to 3 passes -2 and removes those same two.
    m_factory->Grow(after - before);
    if (after > before)
        CreateItems(before, after);
    else
        RemoveItems(after, before);
    m_factory->Shrink(after - before);
    CloseBracket(true);
    m_countChanged.Notify();
}

// An item whose build failed keeps its slot.
void CSkinCollectionBase::CreateItems(int from, int to)
{
    const std::string indexName = m_itemName + "_index";
    const std::string idName = m_itemName + "_id";
    for (int index = from; index < to; ++index) {
        Containers::CNamedAttributes attributes;
        const std::string indexText = std::to_string(index);
        // For identifier "voices" and item name "item", index 2 gives item_id "voices[2]" and
        // item_index "2".
        const std::string name = ItemName(m_identifier, index);
        attributes.SetValue(idName.c_str(), name.c_str());
        attributes.SetValue(indexName.c_str(), indexText.c_str());
        AddItemAttributes(attributes, index);
        (void)m_factory->CreateItem(index, name.c_str(), attributes);
    }
}

// Every leaving item lets go of the rest before the first of them is destroyed.
void CSkinCollectionBase::RemoveItems(int from, int to)
{
    for (int index = from; index < to; ++index) {
        if (DataModel::ICollectionItem* item = m_factory->GetItem(index))
            item->Disconnect();
    }
    // DetachItem hands the item over for deletion; for a slot without an item, deleting null does
    // nothing.
    for (int index = from; index < to; ++index)
        delete m_factory->DetachItem(index);
}

bool CSkinCollectionBase::Precompile()
{
    // Once in the collection's life, before its first items: a later build pass (a FOREACH of
    // the widget part over a collection of the MODEL part) finds it done.
    if (m_precompiled || m_precompileDone)
        return true;
    // Set before the work, so a failed attempt is not repeated: the failure is returned once and
    // later calls return true.
    m_precompileDone = true;
    bool ok = PrecompileSources();
    // Without a factory, or once items exist, only the sources are precompiled.
    if (!m_factory || m_factory->GetCount() != 0)
        return ok;
    m_precompiled = true;
    const std::string name = m_identifier + "[]";
    Containers::CNamedAttributes attributes;
    attributes.SetValue((m_itemName + "_id").c_str(), name.c_str());
    attributes.SetValue((m_itemName + "_index").c_str(), "0");
    // The index -1 tells a subclass that this is the precompiled item, although its index
    // attribute reads "0".
    AddItemAttributes(attributes, -1);
    m_factory->BeginUpdate();
    m_factory->Grow(1);
    // The call stands before "&& ok" so that the item is built even when the sources failed.
    ok = m_factory->CreatePrecompiledItem(0, name.c_str(), attributes) && ok;
    m_factory->Shrink(1);
    m_factory->EndUpdate(false);
    return ok;
}

void CSkinCollectionBase::DisconnectPrecompiledItem()
{
    if (!m_precompiled || !m_factory || m_factory->GetCount() == 0)
        return;
    if (DataModel::ICollectionItem* item = m_factory->GetItem(0))
        item->Disconnect();
}

void CSkinCollectionBase::RemovePrecompiledItem()
{
    if (m_precompiled && m_factory && m_factory->GetCount() != 0) {
        m_factory->BeginUpdate();
        m_factory->Grow(-1);
        delete m_factory->DetachItem(0);
        m_factory->Shrink(-1);
        m_factory->EndUpdate(true);
    }
    // Cleared even when nothing was removed, so a second call cannot take a real item at index 0
    // for the precompiled one.
    m_precompiled = false;
}

void CSkinCollectionBase::Disconnect()
{
    if (m_factory) {
        OpenBracket();
        for (int index = 0; index < m_factory->GetCount(); ++index) {
            if (DataModel::ICollectionItem* item = m_factory->GetItem(index))
                item->Disconnect();
        }
        CloseBracket(true);
    }
    m_countInfo = nullptr;
}

void CSkinCollectionBase::AddItemAttributes(Containers::CNamedAttributes&, int) {}

} // namespace Vesk::AppEngine
