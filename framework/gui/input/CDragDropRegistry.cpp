/*
 * Keeps two lists of raw pointers and answers which entry takes a given point. Adding appends
 * without a check, so null and repeated entries are stored; removal takes out one occurrence per
 * call. Lookups run from the back, so a later addition wins where two overlap.
 */
#include "framework/gui/input/CDragDropRegistry.h"
#include "framework/gui/input/IDragDropSource.h"
#include "framework/gui/input/IDragDropTarget.h"
#include <algorithm>

namespace Vesk::GUI {

namespace {

template <class T>
bool RemoveFirst(std::vector<T*>& list, T* item)
{
    // A pointer added twice needs two removals: after the first, the second entry can still be
    // found by point.
    auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace

bool CDragDropRegistry::AddDragSource(IDragDropSource* source)
{
    m_sources.push_back(source);
    return true;
}

bool CDragDropRegistry::RemoveDragSource(IDragDropSource* source)
{
    return RemoveFirst(m_sources, source);
}

bool CDragDropRegistry::AddDropTarget(IDragDropTarget* target)
{
    m_targets.push_back(target);
    return true;
}

bool CDragDropRegistry::RemoveDropTarget(IDragDropTarget* target)
{
    return RemoveFirst(m_targets, target);
}

IDragDropSource* CDragDropRegistry::FindDragSource(Core::C2DPoint point) const
{
    // Null entries are skipped here because adding does not reject them.
    for (auto it = m_sources.rbegin(); it != m_sources.rend(); ++it)
        if (*it && (*it)->CanDragFrom(point))
            return *it;
    return nullptr;
}

IDragDropTarget* CDragDropRegistry::FindDropTarget(Core::C2DPoint point) const
{
    for (auto it = m_targets.rbegin(); it != m_targets.rend(); ++it)
        if (*it && (*it)->AcceptsDropAt(point))
            return *it;
    return nullptr;
}

} // namespace Vesk::GUI
