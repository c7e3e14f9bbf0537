/*
 * Keeps a linear history of snapshots of one subject and moves the subject through it. AddStep
 * serializes the subject into a new snapshot behind m_current; Undo and Redo share Move, which
 * refreshes the snapshot being left and then deserializes its neighbour. m_current marks the
 * snapshot the subject stands at and is end() while the history is empty, and CanUndo and CanRedo
 * are worked out from it alone.
 */
#include "framework/core/serialization/CIncrementalHistoryManager.h"

#include "framework/core/serialization/CIncrementalMemDataObject.h"
#include "framework/core/serialization/CIncrementalSnapshotMatcher.h"
#include "framework/core/serialization/ISerializable.h"

#include <iterator>

namespace Vesk::Serialization {

// m_current is initialized from m_snapshots, so m_snapshots has to be declared before it.
CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable* subject) : m_current(m_snapshots.end()), m_subject(subject)
{
    m_context.SetValue("ApplicativeContext", "Undo");
    m_context.SetValue("Incremental", "true");
}

CIncrementalHistoryManager::~CIncrementalHistoryManager()
{
    // Clear can still notify listeners at this point.
    Clear();
}

bool CIncrementalHistoryManager::CanRedo() const
{
    return m_current != m_snapshots.end() && std::next(m_current) != m_snapshots.end();
}

bool CIncrementalHistoryManager::CanUndo() const
{
    return m_current != m_snapshots.end() && m_current != m_snapshots.begin();
}

bool CIncrementalHistoryManager::IsApplying() const
{
    return m_applying;
}
Core::IEventProvider& CIncrementalHistoryManager::GetRedoStateEventProvider()
{
    return m_redoState;
}
Core::IEventProvider& CIncrementalHistoryManager::GetUndoStateEventProvider()
{
    return m_undoState;
}
Core::IEventProvider& CIncrementalHistoryManager::GetStepAddedEventProvider()
{
    return m_stepAdded;
}

void CIncrementalHistoryManager::Rewrite(CIncrementalMemDataObject& snapshot, const CIncrementalMemDataObject* base)
{
    snapshot.Clear();
    snapshot.SetBase(base);
    // With a base, the snapshot starts out marked as unchanged before the subject writes into it.
    snapshot.SetUnchanged(base != nullptr);
    (void)m_subject->Serialize(snapshot);
}

void CIncrementalHistoryManager::AddStep()
{
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    if (m_subject == nullptr || m_maxStates == 0)
        return;
    CIncrementalMemDataObject* base = m_current != m_snapshots.end() ? m_current->get() : nullptr;
    auto snapshot = std::make_unique<CIncrementalMemDataObject>(base, false, &m_context);
    (void)m_subject->Serialize(*snapshot);
    // An unchanged subject adds no step, and the snapshots available for redo are kept.
    if (snapshot->IsUnchanged())
        return;

    if (m_current != m_snapshots.end()) {
        CIncrementalMemDataObject* current = m_current->get();
        for (auto tail = std::next(m_current); tail != m_snapshots.end();) {
            // After a redo and an undo, the current snapshot may still be based on the one that
            // followed it; that link is cut before the erase frees its target.
            if (current->GetBase() == tail->get())
                current->SetBase(nullptr);
            tail = m_snapshots.erase(tail);
            --m_stateCount;
        }
    }
    const std::int32_t countBefore = m_stateCount;
    m_snapshots.push_back(std::move(snapshot));
    m_current = std::prev(m_snapshots.end());
    ++m_stateCount;
    // -1 means no limit. With a limit of 3 and 3 snapshots held, the fourth is appended and the
    // oldest dropped; the new front then loses its base, which may have been the dropped one.
    if (m_maxStates != -1 && countBefore >= m_maxStates) {
        m_snapshots.pop_front();
        --m_stateCount;
        if (!m_snapshots.empty())
            m_snapshots.front()->SetBase(nullptr);
    }

    m_stepAdded.Notify();
    // The first snapshot allows no undo, the second does, so that is when listeners hear of it.
    // Redo is never possible after an append, so it changed if it was possible before.
    if (!couldUndo && CanUndo())
        m_undoState.Notify();
    if (couldRedo)
        m_redoState.Notify();
}

// Replaces the current step in place: the redo snapshots stay and no event is raised, except
// through AddStep on an empty history.
void CIncrementalHistoryManager::UpdateStep()
{
    if (m_subject == nullptr)
        return;
    if (m_current == m_snapshots.end()) {
        AddStep();
        return;
    }
    CIncrementalMemDataObject& current = **m_current;
    // A subject that still states the step is not written again: the rewrite would store the same
    // values anew, at a block or two for each.
    if (CIncrementalSnapshotMatcher::Matches(*m_subject, current))
        return;
    Rewrite(current, current.GetBase());
}

void CIncrementalHistoryManager::Undo()
{
    Move(true);
}

void CIncrementalHistoryManager::Redo()
{
    Move(false);
}

void CIncrementalHistoryManager::Move(bool backwards)
{
    if ((backwards ? !CanUndo() : !CanRedo()) || m_subject == nullptr)
        return;
    // Must be read before m_current moves, as it is compared with the state afterwards.
    const bool couldMoveOtherWay = backwards ? CanRedo() : CanUndo();
    const auto target = backwards ? std::prev(m_current) : std::next(m_current);

    // Changes made since the last step survive for a later move back.
    CIncrementalMemDataObject& old = **m_current;
    Rewrite(old, target->get());

    // Stays set through the notifications below, so listeners also see IsApplying return true.
    m_applying = true;
    m_current = target;
    if (m_applyDifferences) {
        CIncrementalMemDataObject difference(nullptr, false, &m_context);
        CIncrementalMemDataObject::Difference(old, **m_current, difference);
        (void)m_subject->DeSerialize(difference);
    } else {
        (void)m_subject->DeSerialize(**m_current);
    }
    // Only a changed state is announced. With three snapshots, undoing from the last notifies redo
    // only, and the next undo notifies undo only.
    if (backwards) {
        if (!CanUndo())
            m_undoState.Notify();
        if (!couldMoveOtherWay)
            m_redoState.Notify();
    } else {
        if (!CanRedo())
            m_redoState.Notify();
        if (!couldMoveOtherWay)
            m_undoState.Notify();
    }
    m_applying = false;
}

void CIncrementalHistoryManager::Clear()
{
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    m_snapshots.clear();
    // Clearing invalidates the old iterator, so it is reset before any listener can call CanUndo
    // or CanRedo.
    m_current = m_snapshots.end();
    m_stateCount = 0;
    if (couldRedo)
        m_redoState.Notify();
    if (couldUndo)
        m_undoState.Notify();
}

} // namespace Vesk::Serialization
