#pragma once
// The drag source of a skin widget: a toolkit drag source whose capture holds exactly while a drag
// from the widget is in progress (a drag that allows no operation releases it at once). A move
// that ended on the widget's own drop target runs no after-move command: the object stays as
// dropped. Owned by the skin model. Main thread.
#include "framework/core/core/CCapture.h"
#include "framework/gui/input/CDragDropSourceBase.h"

namespace Vesk::AppEngine {

class CModelDragSourceCapture : public GUI::CDragDropSourceBase, public Core::CCapture {
public:
    int BeginDrag(Core::C2DPoint mouseDownPoint, const GUI::IMouseEvent& event) override
    {
        m_droppedOnItself = false;
        BeginCapture();
        const int allowed = CDragDropSourceBase::BeginDrag(mouseDownPoint, event);
        if (allowed == 0)
            EndCapture();
        return allowed;
    }
    void EndDrag(GUI::DragDropOperation operation) override
    {
        // The base runs the after-move commands for a move.
        CDragDropSourceBase::EndDrag(m_droppedOnItself ? GUI::DragDrop::kNone : operation);
        m_droppedOnItself = false;
        EndCapture();
    }
    // The widget's own drop target took the data of the drag in progress.
    void SetDroppedOnItself() { m_droppedOnItself = true; }

private:
    bool m_droppedOnItself = false;
};

} // namespace Vesk::AppEngine
