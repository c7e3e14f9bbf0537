#include "framework/appengine/actions/CSequenceAction.h"

#include <algorithm>

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/model/CCustomActionWrapper.h"

namespace Vesk::AppEngine::ModelActions {

namespace {

constexpr std::size_t kReservedActions = 100;

// The sequence a model action runs, when it is the wrapper of one.
const CSequenceAction* SequenceOf(DataModel::Objects::IConstAction* action)
{
    const auto* wrapper = dynamic_cast<const CCustomActionWrapper*>(action);
    return wrapper != nullptr ? dynamic_cast<const CSequenceAction*>(wrapper->GetCustomAction()) : nullptr;
}

} // namespace

CSequenceAction::CSequenceAction(const Containers::IConstNamedAttributes& attributes)
    : m_identifier(ActionAttributes::ReadText(attributes, "id")),
      m_actionIds(ActionAttributes::ReadText(attributes, "action_ids"))
{
}

bool CSequenceAction::Connect(IAppModelConnect& model)
{
    m_actions.clear();
    if (m_actions.capacity() < kReservedActions)
        m_actions.reserve(kReservedActions);
    bool all = true;
    for (const std::string& id : ActionAttributes::SplitList(m_actionIds, ';')) {
        DataModel::Objects::IConstAction* action = nullptr;
        // An empty item is looked up too: it names nothing, and says so.
        if (id.empty()) {
            ReportLookupFailure(GetMessageLog(), "", false, nullptr);
            all = false;
        } else {
            all = ConnectId(model, id, "action", action) && all;
        }
        if (action != nullptr && Reaches(action)) {
            LogError((m_identifier + ": Sequence refused, " + id + " would trigger it again.").c_str());
            action = nullptr;
            all = false;
        }
        m_actions.push_back(action);
    }
    m_actions.shrink_to_fit();
    return all;
}

bool CSequenceAction::Reaches(DataModel::Objects::IConstAction* action) const
{
    // A walk over the sequences that the action runs, with a list of pending ones rather than
    // recursion: a skin may chain any number of sequences.
    std::vector<const CSequenceAction*> visited;
    std::vector<DataModel::Objects::IConstAction*> pending{action};
    while (!pending.empty()) {
        const CSequenceAction* sequence = SequenceOf(pending.back());
        pending.pop_back();
        if (sequence == this)
            return true;
        if (sequence == nullptr || std::find(visited.begin(), visited.end(), sequence) != visited.end())
            continue;
        visited.push_back(sequence);
        for (DataModel::Objects::IConstAction* next : sequence->m_actions) {
            if (next != nullptr)
                pending.push_back(next);
        }
    }
    return false;
}

void CSequenceAction::Execute()
{
    if (m_running)
        return;
    m_running = true;
    // The count is read again after each command: a command may change the list.
    for (std::size_t index = 0; index < m_actions.size(); ++index) {
        if (m_actions[index] != nullptr)
            m_actions[index]->Execute();
    }
    m_running = false;
}

CSequenceAction* CSequenceActionFactory::CreateAction(const Containers::IConstNamedAttributes& attributes)
{
    const char* ids = attributes.GetValue("action_ids");
    if (ids == nullptr || ids[0] == '\0') {
        LogError("cannot create action: action_ids attribute should be a valid list of actions identifiers");
        return nullptr;
    }
    return new CSequenceAction(attributes);
}

} // namespace Vesk::AppEngine::ModelActions
