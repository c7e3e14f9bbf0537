#pragma once
// A drag source that takes every point and records where a drag began and how often it ended.
#include "framework/gui/input/IDragDropSource.h"

namespace Vesk::TestSupport {

class CFakeDragSource : public GUI::IDragDropSource {
public:
    Containers::IConstValueIterator<const char*>* CreateTypesIterator() override { return nullptr; }
    bool ProvideData(System::IClipboard&, const char*) override { return false; }
    bool CanDragFrom(Core::C2DPoint) override { return true; }
    Graphics::I2DGraphics* GetDragGraphics() override { return nullptr; }
    Core::C2DPoint GetDragImageOffset() override { return {}; }
    bool HasDataType(const char*) override { return false; }
    int BeginDrag(Core::C2DPoint point, const GUI::IMouseEvent&) override
    {
        begun = point;
        return GUI::DragDrop::kCopy;
    }
    bool SetDragOperation(GUI::DragDropOperation) override { return true; }
    void EndDrag(GUI::DragDropOperation) override { ++ended; }

    Core::C2DPoint begun{-1, -1};
    int ended = 0;
};

} // namespace Vesk::TestSupport
