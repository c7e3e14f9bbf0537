#pragma once
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/serialization/IHistoryManager.h"

#include <cstdint>
#include <list>
#include <memory>

namespace Vesk::Serialization {

class CIncrementalMemDataObject;
class ISerializable;

// Undo history over incremental snapshots of one subject. Each snapshot is written against the previous
// one and shares every unchanged value with it. In difference mode undo and redo restore only the values
// that differ between the two states (and everything when the target state lacks values).
class CIncrementalHistoryManager : public IHistoryManager {
public:
    // The subject is not owned and must outlive the history.
    explicit CIncrementalHistoryManager(ISerializable* subject);
    CIncrementalHistoryManager(const CIncrementalHistoryManager&) = delete;
    CIncrementalHistoryManager& operator=(const CIncrementalHistoryManager&) = delete;
    ~CIncrementalHistoryManager() override;

    bool CanRedo() const override;
    bool CanUndo() const override;
    void Redo() override;
    void Undo() override;
    void AddStep() override;
    void UpdateStep() override;
    void Clear() override;
    bool IsApplying() const override;
    Core::IEventProvider& GetRedoStateEventProvider() override;
    Core::IEventProvider& GetUndoStateEventProvider() override;
    Core::IEventProvider& GetStepAddedEventProvider() override;

    // -1 for unlimited; 0 disables recording.
    void SetMaxStates(std::int32_t count) { m_maxStates = count; }
    void SetApplyDifferences(bool apply) { m_applyDifferences = apply; }

    std::int32_t GetStateCount() const { return m_stateCount; }
    // The context every snapshot carries ("ApplicativeContext" = "Undo", "Incremental" = "true").
    const Containers::CNamedAttributes& GetSnapshotContext() const { return m_context; }

private:
    using List = std::list<std::unique_ptr<CIncrementalMemDataObject>>;

    void Move(bool backwards);
    void Rewrite(CIncrementalMemDataObject& snapshot, const CIncrementalMemDataObject* base);

    List m_snapshots;
    List::iterator m_current;
    ISerializable* m_subject;
    Core::CEventProvider m_undoState;
    Core::CEventProvider m_redoState;
    Core::CEventProvider m_stepAdded;
    Containers::CNamedAttributes m_context;
    std::int32_t m_stateCount = 0;
    std::int32_t m_maxStates = -1;
    bool m_applyDifferences = false;
    bool m_applying = false;
};

} // namespace Vesk::Serialization
