#pragma once
#include "framework/core/core/C2DPoint.h"
#include <vector>

namespace Vesk::GUI {

class IDragDropSource;
class IDragDropTarget;

// The drag sources and drop targets of one widget, in order of addition; owns neither: whoever
// adds one removes it before deleting it. Main thread.
class CDragDropRegistry {
public:
    bool AddDragSource(IDragDropSource* source);
    // Removes the first occurrence; false when absent.
    bool RemoveDragSource(IDragDropSource* source);
    bool AddDropTarget(IDragDropTarget* target);
    bool RemoveDropTarget(IDragDropTarget* target);
    // The most recently added one that takes the point; null when none does.
    [[nodiscard]] IDragDropSource* FindDragSource(Core::C2DPoint point) const;
    [[nodiscard]] IDragDropTarget* FindDropTarget(Core::C2DPoint point) const;
    [[nodiscard]] const std::vector<IDragDropTarget*>& GetDropTargets() const { return m_targets; }
    [[nodiscard]] bool HasDragSources() const { return !m_sources.empty(); }

private:
    std::vector<IDragDropSource*> m_sources;
    std::vector<IDragDropTarget*> m_targets;
};

} // namespace Vesk::GUI
