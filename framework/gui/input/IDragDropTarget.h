/*
 * Contract by which a widget takes dropped data: the calls that enter, move over, prepare and drop
 * hand it the data as a clipboard, the mouse event and the allowed operations, and it answers with
 * an operation.
 */
#pragma once
#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/core/C2DPoint.h"
#include "framework/core/system/IClipboard.h"
#include "framework/gui/events/IMouseEvent.h"
#include "framework/gui/input/DragDropOperation.h"

namespace Vesk::GUI {

// A widget's drop target. Main thread.
class IDragDropTarget {
public:
    [[nodiscard]] virtual bool AcceptsDropAt(Core::C2DPoint point) = 0;
    [[nodiscard]] virtual Containers::IConstValueIterator<const char*>* BuildSupportedTypesIterator() = 0;
    // The allowed value is a set, so kCopy or kMove arrives as 1 + 2 = 3; the answer is an
    // operation, with kNone for no operation.
    virtual DragDropOperation OnDragEnter(System::IClipboard& clipboard, const IMouseEvent& event, int allowed) = 0;
    virtual DragDropOperation OnDragOver(System::IClipboard& clipboard, const IMouseEvent& event, int allowed) = 0;
    // Gets neither clipboard nor event, so whatever has to be undone here must be remembered from
    // the earlier calls.
    virtual void OnDragLeave() = 0;
    // 0 refuses the drop.
    virtual DragDropOperation PrepareDrop(System::IClipboard& clipboard, const IMouseEvent& event, int allowed) = 0;
    // The operation performed; 0 when nothing was taken.
    virtual DragDropOperation Drop(System::IClipboard& clipboard, const IMouseEvent& event, int allowed) = 0;
    virtual ~IDragDropTarget() = default;
};

} // namespace Vesk::GUI
