/*
 * Presents the drop targets of a light widget tree to the native view as one target. Each drag
 * event is matched to a widget and target pair by position; when the pair changes, the old target
 * gets a leave and the new one an enter. Events are passed on in the coordinates of the receiving
 * widget. Separately, a counted map holds the data types that the tree accepts.
 */
#include "framework/gui/light/CLightWidgetAdapterDropTarget.h"
#include "framework/core/containers/TStdConstValueIterator.h"
#include "framework/gui/light/CTranslatedMouseEvent.h"
#include "framework/gui/light/ILightWidget.h"
#include "framework/gui/light/LightWidgetSearch.h"

namespace Vesk::GUI {

namespace {

using TypeMap = std::map<std::string, int>;

// The returned pointer belongs to the map key and is valid only until RemoveType erases that
// entry.
struct CTypeName {
    const char* operator()(const TypeMap::value_type& entry) const { return entry.first.c_str(); }
};

// For a widget at (20, 10) the offset is (-20, -10), so an event at (50, 40) reads (30, 30) inside
// it.
Core::C2DPoint OffsetOf(ILightWidget& widget)
{
    const Core::C2DPoint host = widget.GetPositionInHost();
    return {-host.x, -host.y};
}

} // namespace

// Counts registrations per name: a type added twice stays listed after one RemoveType and
// disappears after the second. Both methods map null to the same key, so such calls balance.
void CLightWidgetAdapterDropTarget::AddType(const char* type)
{
    ++m_types[type ? type : ""];
}

void CLightWidgetAdapterDropTarget::RemoveType(const char* type)
{
    auto it = m_types.find(type ? type : "");
    if (it != m_types.end() && --it->second <= 0)
        m_types.erase(it);
}

Containers::IConstValueIterator<const char*>* CLightWidgetAdapterDropTarget::BuildSupportedTypesIterator()
{
    // A new object is allocated on each call and no pointer to it is kept here, so releasing it
    // falls to the caller.
    return new Containers::TStdConstValueIterator<const char*, TypeMap, CTypeName>(m_types);
}

CLightWidgetAdapterDropTarget::CPair CLightWidgetAdapterDropTarget::Search(const Core::C2DPoint& point, bool useCache)
{
    // Only a hit at the same point during a drag is reused; a miss is searched again each time.
    if (useCache && m_dragging && m_cached.target && m_cached.widget && !point.Differs(m_cachedPoint))
        return m_cached;
    CPair found;
    found.widget = FindDropTargetAt(m_root, point, found.target);
    // Callers dereference the widget whenever the target is set, so a target without a widget must
    // not get out.
    if (!found.widget)
        found.target = nullptr;
    m_cached = found;
    m_cachedPoint = point;
    return found;
}

bool CLightWidgetAdapterDropTarget::AcceptsDropAt(Core::C2DPoint point)
{
    return Search(point, true).target != nullptr;
}

DragDropOperation CLightWidgetAdapterDropTarget::OnDragEnter(System::IClipboard& clipboard, const IMouseEvent& event, int allowed)
{
    m_dragging = true;
    // Skips the cache, since a pair left from before this drag may no longer match the tree.
    m_current = Search(event.GetPosition(), false);
    if (!m_current.target)
        return DragDrop::kNone;
    const Private::CTranslatedMouseEvent translated(event, OffsetOf(*m_current.widget));
    return m_current.target->OnDragEnter(clipboard, translated, allowed);
}

DragDropOperation CLightWidgetAdapterDropTarget::Switch(const CPair& found, System::IClipboard& clipboard,
                                                        const IMouseEvent& event, int allowed)
{
    // The current pair is emptied before the leave call, so code that runs inside it does not see
    // the old target as active.
    if (IDragDropTarget* old = m_current.target) {
        m_current = CPair();
        old->OnDragLeave();
    }
    m_current = found;
    if (!m_current.target)
        return DragDrop::kNone;
    const Private::CTranslatedMouseEvent translated(event, OffsetOf(*m_current.widget));
    return m_current.target->OnDragEnter(clipboard, translated, allowed);
}

DragDropOperation CLightWidgetAdapterDropTarget::OnDragOver(System::IClipboard& clipboard, const IMouseEvent& event, int allowed)
{
    const CPair found = Search(event.GetPosition(), true);
    // On a change of pair the new target gets OnDragEnter for this event, and its answer is
    // returned in place of an OnDragOver result.
    if (!(found == m_current))
        return Switch(found, clipboard, event, allowed);
    if (!m_current.target)
        return DragDrop::kNone;
    const Private::CTranslatedMouseEvent translated(event, OffsetOf(*m_current.widget));
    return m_current.target->OnDragOver(clipboard, translated, allowed);
}

void CLightWidgetAdapterDropTarget::OnDragLeave()
{
    // Saved first because EndDrag clears the pair; the target is told once the state is already
    // reset.
    IDragDropTarget* old = m_current.target;
    EndDrag();
    if (old)
        old->OnDragLeave();
}

DragDropOperation CLightWidgetAdapterDropTarget::PrepareDrop(System::IClipboard& clipboard, const IMouseEvent& event, int allowed)
{
    const CPair found = Search(event.GetPosition(), true);
    DragDropOperation result = DragDrop::kNone;
    // A target reached only at this moment is entered before it is asked to prepare, and its
    // PrepareDrop answer then replaces the one from entering.
    if (!(found == m_current))
        result = Switch(found, clipboard, event, allowed);
    if (m_current.target) {
        const Private::CTranslatedMouseEvent translated(event, OffsetOf(*m_current.widget));
        result = m_current.target->PrepareDrop(clipboard, translated, allowed);
    }
    return result;
}

DragDropOperation CLightWidgetAdapterDropTarget::Drop(System::IClipboard& clipboard, const IMouseEvent& event, int allowed)
{
    (void)Search(event.GetPosition(), true);
    // The drop goes to the pair last entered, so a target gets it only after its OnDragEnter. The
    // copy lets EndDrag reset everything before the target runs its own code.
    const CPair current = m_current;
    EndDrag();
    if (!current.target)
        return DragDrop::kNone;
    const Private::CTranslatedMouseEvent translated(event, OffsetOf(*current.widget));
    return current.target->Drop(clipboard, translated, allowed);
}

void CLightWidgetAdapterDropTarget::EndDrag()
{
    m_current = CPair();
    m_cached = CPair();
    m_dragging = false;
}

// Both pairs are checked because AcceptsDropAt can cache a different widget from the current one.
// Clearing them also covers the removal of an ancestor.
void CLightWidgetAdapterDropTarget::ForgetWidget(ILightWidget* widget)
{
    if (m_current.widget && IsInSubtree(m_current.widget, widget))
        m_current = CPair();
    if (m_cached.widget && IsInSubtree(m_cached.widget, widget))
        m_cached = CPair();
}

} // namespace Vesk::GUI
