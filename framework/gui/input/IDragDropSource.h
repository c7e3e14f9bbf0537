#pragma once
#include "framework/core/core/C2DPoint.h"
#include "framework/gui/events/IMouseEvent.h"
#include "framework/gui/input/DragDropOperation.h"
#include "framework/gui/input/IClipboardDataProvider.h"

namespace Vesk::Graphics {
class I2DGraphics;
}

namespace Vesk::GUI {

// A widget's drag source. Positions are in the widget's coordinates. Main thread.
class IDragDropSource : public virtual IClipboardDataProvider {
public:
    [[nodiscard]] virtual bool CanDragFrom(Core::C2DPoint point) = 0;
    [[nodiscard]] virtual Graphics::I2DGraphics* GetDragGraphics() = 0;
    [[nodiscard]] virtual Core::C2DPoint GetDragImageOffset() = 0;
    [[nodiscard]] virtual bool HasDataType(const char* type) = 0;
    // The allowed operations; 0 refuses the drag.
    virtual int BeginDrag(Core::C2DPoint mouseDownPoint, const IMouseEvent& event) = 0;
    virtual bool SetDragOperation(DragDropOperation operation) = 0;
    // The operation finally performed, 0 when none.
    virtual void EndDrag(DragDropOperation operation) = 0;
};

} // namespace Vesk::GUI
