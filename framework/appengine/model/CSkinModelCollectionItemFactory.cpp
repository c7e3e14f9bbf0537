/*
 * Builds and holds the item models of a collection in numbered slots. An update opens a budget,
 * Grow adds empty slots, and BuildItem fills one by replaying the recorded content into a new item
 * model. To remove items, the caller takes them out with DetachItem before Shrink drops the slots.
 * One parser and one log serve all items, so both are reset around each build.
 */
#include "framework/appengine/model/CSkinModelCollectionItemFactory.h"

#include "framework/appengine/model/CSkinModelCollectionItem.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/core/containers/CNamedAttributes.h"

namespace Vesk::AppEngine {

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel& model, IParsedTemplate* content,
                                                                 CSkinParserContext* context)
    : m_model(model), m_content(content), m_context(context)
{
    m_parser.SetKeepScriptEngine(true);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory()
{
    for (DataModel::ICollectionItem* item : m_slots)
        delete item;
}

void CSkinModelCollectionItemFactory::BeginUpdate()
{
    // A second call during an open update keeps the budget already running.
    if (!m_update)
        m_update.emplace(m_parser.GetBudget(), &m_log);
}

void CSkinModelCollectionItemFactory::Grow(int delta)
{
    if (delta > 0)
        m_slots.resize(m_slots.size() + static_cast<std::size_t>(delta), nullptr);
}

void CSkinModelCollectionItemFactory::Shrink(int delta)
{
    if (delta >= 0)
        return;
    // Widened before negating, because the lowest int has no positive counterpart. With 5 slots,
    // -2 leaves 3 and -9 leaves 0.
    const std::size_t removed = std::min(m_slots.size(), static_cast<std::size_t>(-static_cast<long long>(delta)));
    // Dropped slots are not deleted here; their items must have been detached.
    m_slots.resize(m_slots.size() - removed);
}

DataModel::ICollectionItem* CSkinModelCollectionItemFactory::DetachItem(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    DataModel::ICollectionItem* item = m_slots[static_cast<std::size_t>(index)];
    // The caller owns the item now, so the destructor must not find it.
    m_slots[static_cast<std::size_t>(index)] = nullptr;
    return item;
}

bool CSkinModelCollectionItemFactory::CreateItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes)
{
    return BuildItem(index, name, attributes, false);
}

bool CSkinModelCollectionItemFactory::CreatePrecompiledItem(int index, const char* name,
                                                            const Containers::IConstNamedAttributes& attributes)
{
    return BuildItem(index, name, attributes, true);
}

bool CSkinModelCollectionItemFactory::BuildItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes,
                                                bool precompilation)
{
    auto* item = new CSkinModelCollectionItem(m_model, name);
    m_parser.ResetParseState();
    if (m_context)
        m_parser.RestoreContext(*m_context);
    bool ok = true;
    {
        CSkinModelFactory factory(&m_log, &m_parser, &item->GetItemModel(), &m_model);
        m_actions.ExportCustomActionFactories(factory);
        const Containers::CNamedAttributes none;
        ok = factory.BeginModel(none, precompilation);
        if (m_content) {
            std::unique_ptr<IParsedTemplateInstance> instance(m_content->NewInstance(attributes, &m_parser));
            if (instance)
                (void)instance->Continue();
        }
        // BuildModel stands first so that it runs even when BeginModel failed.
        ok = factory.BuildModel() && ok;
    }
    // The item is kept even when the build failed.
    m_slots[static_cast<std::size_t>(index)] = item;
    ok = ok && m_log.CountMessages(0) == 0;
    // Otherwise this item's messages would count against the next one.
    m_log.Clear();
    return ok;
}

} // namespace Vesk::AppEngine
