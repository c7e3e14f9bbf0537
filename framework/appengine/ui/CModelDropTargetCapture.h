#pragma once
// The drop target of a skin widget: a toolkit drop target whose capture holds while a drag it
// would accept is over it and while a drop is received. ".dropped" (the base's dropped event)
// fires before the receivers run, even when none of them takes the data. Owned by the skin model.
// Main thread.
#include "framework/appengine/ui/CModelDragSourceCapture.h"
#include "framework/core/core/CCapture.h"
#include "framework/gui/input/CDragDropTargetBase.h"

namespace Vesk::AppEngine {

class CModelDropTargetCapture : public Core::CCapture, public GUI::CDragDropTargetBase {
public:
    // ownSource: the drag source of the same widget, or null.
    explicit CModelDropTargetCapture(CModelDragSourceCapture* ownSource = nullptr) : m_ownSource(ownSource) {}

    GUI::DragDropOperation OnDragEnter(System::IClipboard& clipboard, const GUI::IMouseEvent& event, int allowed) override
    {
        BeginCapture();
        return CDragDropTargetBase::OnDragEnter(clipboard, event, allowed);
    }
    GUI::DragDropOperation OnDragOver(System::IClipboard& clipboard, const GUI::IMouseEvent& event, int allowed) override
    {
        BeginCapture();
        const GUI::DragDropOperation operation = CDragDropTargetBase::OnDragOver(clipboard, event, allowed);
        if (operation == GUI::DragDrop::kNone)
            EndCapture();
        return operation;
    }
    void OnDragLeave() override
    {
        CDragDropTargetBase::OnDragLeave();
        EndCapture();
    }
    GUI::DragDropOperation Drop(System::IClipboard& clipboard, const GUI::IMouseEvent& event, int allowed) override
    {
        BeginCapture();
        if (m_ownSource != nullptr && m_ownSource->IsDragging())
            m_ownSource->SetDroppedOnItself();
        const GUI::DragDropOperation operation = CDragDropTargetBase::Drop(clipboard, event, allowed);
        EndCapture();
        return operation;
    }

private:
    CModelDragSourceCapture* m_ownSource;
};

} // namespace Vesk::AppEngine
