#pragma once
#include "framework/core/core/CEnable.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/ICommand.h"
#include "framework/gui/input/IDragDropSource.h"
#include <map>
#include <string>
#include <vector>

namespace Vesk::GUI {

// A drag source over data providers (first provider of a type keeps it), with the dragging state
// and the current operation published through events. Main thread.
class CDragDropSourceBase : public Core::CEnable, public IDragDropSource {
public:
    CDragDropSourceBase() = default;
    // Answers IsEnabled; the point is not looked at.
    bool CanDragFrom(Core::C2DPoint) override { return IsEnabled(); }
    Graphics::I2DGraphics* GetDragGraphics() override { return m_dragGraphics; }
    Core::C2DPoint GetDragImageOffset() override { return {0, 0}; }
    Containers::IConstValueIterator<const char*>* CreateTypesIterator() override;
    bool HasDataType(const char* type) override;
    bool ProvideData(System::IClipboard& clipboard, const char* type) override;
    int BeginDrag(Core::C2DPoint mouseDownPoint, const IMouseEvent& event) override;
    bool SetDragOperation(DragDropOperation operation) override;
    void EndDrag(DragDropOperation operation) override;

    // Adds the provider's types that are not offered yet; true when at least one was added.
    bool AddDataProvider(IClipboardDataProvider* provider);
    // Run, in order, after a completed move (not owned).
    void AddMovedCommand(Core::ICommand* command) { m_movedCommands.push_back(command); }
    void SetDragGraphics(Graphics::I2DGraphics* graphics) { m_dragGraphics = graphics; }
    void SetAllowedOperations(int operations) { m_allowedOperations = operations; }

    [[nodiscard]] bool IsDragging() const { return m_dragging; }
    Core::IEventProvider* GetDraggingChangedEvent() { return &m_draggingChanged; }
    [[nodiscard]] DragDropOperation GetDragOperation() const { return m_operation; }
    Core::IEventProvider* GetDragOperationChangedEvent() { return &m_operationChanged; }

private:
    void StoreOperation(DragDropOperation operation);
    void StoreDragging(bool dragging);

    std::map<std::string, IClipboardDataProvider*> m_providers;
    std::vector<Core::ICommand*> m_movedCommands;
    DragDropOperation m_operation = DragDrop::kNone;
    bool m_dragging = false;
    Core::CEventProvider m_draggingChanged;
    Core::CEventProvider m_operationChanged;
    Graphics::I2DGraphics* m_dragGraphics = nullptr;
    int m_allowedOperations = DragDrop::kCopy | DragDrop::kMove;
};

} // namespace Vesk::GUI
