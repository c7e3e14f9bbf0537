#pragma once
// A native widget's drag and drop: its registry of sources and targets, the dragged types of its
// view, arming a source on mouse down, starting a drag once the pointer moved far enough, and the
// destination calls of drags over the view turned into drop-target calls. Main thread.
#include "framework/core/system/IClipboard.h"
#include "framework/gui/events/IMouseEvent.h"
#include "framework/gui/input/CDragDropRegistry.h"
#include "framework/gui/input/DragDropOperation.h"
#include "framework/gui/input/IClipboardDataProvider.h"
#include "framework/gui/native/CDragSession.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/NativeDragging.h"
#include <memory>
#include <optional>

namespace Vesk::GUI {

class COSXDragDropBridge {
public:
    using NativeDraggingInfo = Native::NativeDraggingInfo;
    // Writes a source's data into the drag's pasteboard when a receiver first reads a type.
    class CSourceDataProvider : public Platform::AppKit::IPasteboardDataProvider {
    public:
        explicit CSourceDataProvider(IClipboardDataProvider& source) : m_source(source) {}
        void ProvidePasteboardData(Platform::AppKit::CPasteboard& pasteboard, const std::string& type) override;

    private:
        IClipboardDataProvider& m_source;
    };
    // A drag this bridge started: its data (provided on demand) and allowed operations, and the
    // native drag that carries it between views while the view is in a window; ends with
    // EndDragSession.
    struct CSession {
        explicit CSession(IClipboardDataProvider& source) : provider(source) {}
        ~CSession();
        CSession(const CSession&) = delete;
        CSession& operator=(const CSession&) = delete;
        NativeDraggingInfo info;
        CSourceDataProvider provider;
        std::unique_ptr<Native::CDragSession> drag;
    };

    COSXDragDropBridge() = default;
    ~COSXDragDropBridge();
    COSXDragDropBridge(const COSXDragDropBridge&) = delete;
    COSXDragDropBridge& operator=(const COSXDragDropBridge&) = delete;

    void SetView(Native::CNativeView* view);
    void RegisterDraggedTypes();
    bool AddDragSource(IDragDropSource* source) { return m_registry.AddDragSource(source); }
    bool RemoveDragSource(IDragDropSource* source) { return m_registry.RemoveDragSource(source); }
    bool AddDropTarget(IDragDropTarget* target);
    bool RemoveDropTarget(IDragDropTarget* target);

    bool OnLeftMouseDown(const IMouseEvent& event);
    void OnLeftMouseUp() { m_armed = nullptr; }
    bool TryStartDrag(const IMouseEvent& event);
    // The drag in progress, null when none.
    [[nodiscard]] CSession* GetSession() const { return m_session.get(); }
    // The drag ended with that NSDragOperation: the armed source hears it.
    void EndDragSession(uint64_t operation);
    // The pointer of the drag under way moved, or was released (the drop), at a point of the
    // view's window (base coordinates). False when no drag of this bridge is under way.
    bool ContinueDrag(double windowX, double windowY);
    bool FinishDrag(double windowX, double windowY);

    uint64_t DraggingEntered(const NativeDraggingInfo& info);
    uint64_t DraggingUpdated(const NativeDraggingInfo& info);
    void DraggingExited();
    bool PrepareForDragOperation(const NativeDraggingInfo& info);
    bool PerformDragOperation(const NativeDraggingInfo& info);

private:
    // The drag's image: the source's drag graphics drawn into a bitmap of their size.
    void MakeDragImage(IDragDropSource& source, Native::CDragSession& drag) const;
    [[nodiscard]] IDragDropTarget* TargetAt(const NativeDraggingInfo& info, const IMouseEvent& event) const;
    // The last two steps of a drop share everything but the target's call: finds the target under
    // the drop, makes it current and hands it the drop (PrepareDrop, or Drop when perform is set).
    // Empty when there is no view, no data or no target.
    [[nodiscard]] std::optional<DragDropOperation> HandOverDrop(const NativeDraggingInfo& info, bool perform);
    void MakeCurrent(IDragDropTarget* target, System::IClipboard& clipboard, const IMouseEvent& event, int allowed,
                     DragDropOperation& answer);

    CDragDropRegistry m_registry;
    Native::CNativeView* m_view = nullptr;
    IDragDropTarget* m_current = nullptr;
    IDragDropSource* m_armed = nullptr;
    Core::C2DPoint m_mouseDown;
    std::unique_ptr<CSession> m_session;
};

} // namespace Vesk::GUI
