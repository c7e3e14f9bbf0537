/*
 * Builds collection items into slots, with one layout state more than there are slots: BuildItem
 * starts item i from state i and leaves its end as state i + 1, so new items are built in rising
 * order. BeginUpdate and EndUpdate bracket a change; Grow comes before the create calls,
 * DetachItem before Shrink. One parser and one log serve every item, so BuildItem resets the
 * parser at its start and clears the log at its end.
 */
#include "framework/appengine/ui/CSkinUICollectionItemFactory.h"

#include <algorithm>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/SkinLoadReport.h"
#include "framework/appengine/ui/CSkinUICollectionItem.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/gui/layout/ILayoutCell.h"

namespace Vesk::AppEngine {

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(ISkinUI& parent, IParsedTemplate* content,
                                                           GUI::IResourcesManager* resources,
                                                           const CSkinUIElementsHandler::CHandlerState& state,
                                                           CSkinParserContext* context)
    : m_parent(parent), m_content(content), m_resources(resources), m_context(context), m_states{state}
{
    m_parser.SetKeepScriptEngine(true);
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory()
{
    for (CSkinUICollectionItem* item : m_slots)
        delete item;
}

void CSkinUICollectionItemFactory::BeginUpdate()
{
    // A use already under way is kept, so a repeated call does not open a second one.
    if (!m_update)
        m_update.emplace(m_parser.GetBudget(), &m_log);
    Layout::ILayoutCell* cell = m_states.empty() ? nullptr : m_states[0].m_parentLayoutCell;
    if (cell == nullptr)
        return;
    m_savedAutoLayout = cell->IsAutoLayout();
    cell->SetAutoLayout(false, false);
}

void CSkinUICollectionItemFactory::EndUpdate(bool relayout)
{
    m_update.reset();
    Layout::ILayoutCell* cell = m_states.empty() ? nullptr : m_states[0].m_parentLayoutCell;
    if (cell != nullptr)
        cell->SetAutoLayout(m_savedAutoLayout, relayout);
}

void CSkinUICollectionItemFactory::Grow(int delta)
{
    if (delta <= 0)
        return;
    // From the constructor's single state, Grow(3) makes four states and three slots; the new
    // states are defaults until BuildItem fills them.
    m_states.resize(m_states.size() + static_cast<std::size_t>(delta));
    m_slots.resize(m_slots.size() + static_cast<std::size_t>(delta), nullptr);
}

// Takes states and slots off the end without deleting the items in them, which DetachItem must
// have handed over before.
void CSkinUICollectionItemFactory::Shrink(int delta)
{
    if (delta >= 0)
        return;
    // Widened before the sign is turned, since the negative of the lowest int does not fit an int:
    // -2147483648 becomes 2147483648.
    const auto removed = static_cast<std::size_t>(-static_cast<long long>(delta));
    if (removed <= m_states.size())
        m_states.resize(m_states.size() - removed);
    if (removed <= m_slots.size())
        m_slots.resize(m_slots.size() - removed);
}

DataModel::ICollectionItem* CSkinUICollectionItemFactory::DetachItem(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    // The caller owns the item from here on; the slot stays, now null, so GetCount is unchanged
    // until Shrink.
    return std::exchange(m_slots[static_cast<std::size_t>(index)], nullptr);
}

DataModel::ICollectionItem* CSkinUICollectionItemFactory::GetItem(int index)
{
    // The index is not checked here and must be from 0 to GetCount() - 1. The answer is null for a
    // slot not built yet or already detached.
    return m_slots[static_cast<std::size_t>(index)];
}

ISkinModel& CSkinUICollectionItemFactory::GetModel()
{
    return m_parent.GetModel();
}

bool CSkinUICollectionItemFactory::CreateItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes)
{
    return BuildItem(index, name, attributes, false);
}

bool CSkinUICollectionItemFactory::CreatePrecompiledItem(int index, const char* name,
                                                         const Containers::IConstNamedAttributes& attributes)
{
    return BuildItem(index, name, attributes, true);
}

bool CSkinUICollectionItemFactory::BuildItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes,
                                             bool precompilation)
{
    auto* item = new CSkinUICollectionItem(m_parent, name);
    // The reset clears what the previous item left in the shared parser, and comes first so that
    // it cannot touch the restored context.
    m_parser.ResetParseState();
    if (m_context)
        m_parser.RestoreContext(*m_context);
    bool ok = true;
    bool built = true;
    {
        CSkinUIElementsHandler handler(&m_log, &m_parser, &item->GetSkinData(), m_resources, &m_parent);
        m_actions.ExportCustomActionFactories(handler.GetModelFactory());
        handler.SetState(m_states[static_cast<std::size_t>(index)]);
        // The update bracket switches the collection's cell back on once for every item.
        handler.SetLeaveAutoLayoutOff(true);
        ok = handler.BeginEmbeddedBuild(Containers::CNamedAttributes(), precompilation);
        if (m_content) {
            std::unique_ptr<IParsedTemplateInstance> instance(m_content->NewInstance(attributes, &m_parser));
            if (instance)
                (void)instance->Continue();
        }
        built = handler.FinishBuild();
        item->GetSkinData().SetLoaded(true);
        if (static_cast<std::size_t>(index) + 1 < m_states.size())
            m_states[static_cast<std::size_t>(index) + 1] = handler.GetState();
    }
    if (m_log.CountMessages(0) > 0 || (precompilation && m_log.CountMessages(1) > 0))
        ShowSkinLoadReport(m_log, nullptr, true, false, nullptr);
    // The item takes its slot even when its build failed, so it can still be detached or is
    // deleted with the factory.
    m_slots[static_cast<std::size_t>(index)] = item;
    // Worked out before the log is cleared; messages left in it would make the next item fail too.
    const bool result = ok && built && m_log.CountMessages(0) == 0;
    m_log.Clear();
    return result;
}

} // namespace Vesk::AppEngine
