#pragma once
#include "framework/core/core/CEnable.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/gui/input/IClipboardDataReceiver.h"
#include "framework/gui/input/IDragDropTarget.h"
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vesk::GUI {

// A drop target over data receivers, each with the operations it takes. Chooses the operation
// from what is allowed, what the receivers able to read the clipboard take, and the modifiers:
// Option asks for copy, Control for link, else move, copy, link in that order.
// Main thread.
class CDragDropTargetBase : public Core::CEnable, public IDragDropTarget {
public:
    CDragDropTargetBase() = default;
    bool AcceptsDropAt(Core::C2DPoint) override { return IsEnabled(); }
    Containers::IConstValueIterator<const char*>* BuildSupportedTypesIterator() override;
    DragDropOperation OnDragEnter(System::IClipboard& clipboard, const IMouseEvent& event, int allowed) override;
    DragDropOperation OnDragOver(System::IClipboard& clipboard, const IMouseEvent& event, int allowed) override;
    void OnDragLeave() override;
    DragDropOperation PrepareDrop(System::IClipboard& clipboard, const IMouseEvent& event, int allowed) override;
    DragDropOperation Drop(System::IClipboard& clipboard, const IMouseEvent& event, int allowed) override;

    // Appends the receiver (not owned) with the operations it takes; true.
    bool AddDataReceiver(IClipboardDataReceiver* receiver, int operations);

    [[nodiscard]] bool IsDragOver() const { return m_dragOver; }
    Core::IEventProvider* GetDragOverChangedEvent() { return &m_dragOverChanged; }
    [[nodiscard]] DragDropOperation GetDropOperation() const { return m_operation; }
    Core::IEventProvider* GetDropOperationChangedEvent() { return &m_operationChanged; }
    Core::IEventProvider* GetDroppedEvent() { return &m_dropped; }

    // The operation chosen from a set of usable operations and the event's modifiers.
    [[nodiscard]] static DragDropOperation ChooseOperation(int usable, const IMouseEvent& event);

private:
    DragDropOperation Track(System::IClipboard& clipboard, const IMouseEvent& event, int allowed);
    void StoreOperation(DragDropOperation operation);
    void StoreDragOver(bool dragOver);

    std::vector<std::pair<IClipboardDataReceiver*, int>> m_receivers;
    std::set<std::string> m_acceptedTypes;
    DragDropOperation m_operation = DragDrop::kNone;
    bool m_dragOver = false;
    Core::CEventProvider m_dragOverChanged;
    Core::CEventProvider m_operationChanged;
    Core::CEventProvider m_dropped;
};

} // namespace Vesk::GUI
