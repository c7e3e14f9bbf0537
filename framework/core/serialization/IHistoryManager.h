#pragma once

namespace Vesk::Core {
class IEventProvider;
}

namespace Vesk::Serialization {

// Moves one serializable subject back and forth between recorded states.
class IHistoryManager {
public:
    virtual bool CanRedo() const = 0;
    virtual bool CanUndo() const = 0;
    virtual void Redo() = 0;
    virtual void Undo() = 0;
    // Records the subject's present state as a new step after the current one (nothing when unchanged).
    virtual void AddStep() = 0;
    // Rewrites the current step with the subject's present state.
    virtual void UpdateStep() = 0;
    virtual void Clear() = 0;
    // True while Undo or Redo restores the subject.
    virtual bool IsApplying() const = 0;
    virtual Core::IEventProvider& GetRedoStateEventProvider() = 0;
    virtual Core::IEventProvider& GetUndoStateEventProvider() = 0;
    virtual ~IHistoryManager() = default;
    virtual Core::IEventProvider& GetStepAddedEventProvider() = 0;
};

} // namespace Vesk::Serialization
