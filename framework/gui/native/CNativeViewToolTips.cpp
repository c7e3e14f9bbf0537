// A view's tooltip rectangles.
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/IToolTipOwner.h"
#include <algorithm>

namespace Vesk::GUI::Native {

int64_t CNativeView::AddToolTipRect(const NativeRect& rect, IToolTipOwner* owner, void* userData)
{
    // Tags only count up and a removed one is not handed out again, so a stale tag cannot reach a
    // newer rectangle.
    const int64_t tag = m_nextToolTipTag++;
    m_toolTips.push_back({tag, rect, owner, userData});
    return tag;
}

void CNativeView::RemoveToolTip(int64_t tag)
{
    std::erase_if(m_toolTips, [tag](const ToolTipArea& area) { return area.tag == tag; });
}

const NativeRect* CNativeView::GetToolTipRect(int64_t tag) const
{
    const auto found =
        std::find_if(m_toolTips.begin(), m_toolTips.end(), [tag](const ToolTipArea& area) { return area.tag == tag; });
    // Points into the vector's storage: use it at once, as the next add or remove may leave it
    // dangling.
    return found == m_toolTips.end() ? nullptr : &found->rect;
}

const char* CNativeView::ToolTipAt(double x, double y)
{
    // Backwards, so that the latest rectangle wins where several overlap. One without an owner is
    // passed over, but an owner that answers null still ends the search.
    for (auto area = m_toolTips.rbegin(); area != m_toolTips.rend(); ++area) {
        if (area->rect.Contains(x, y) && area->owner)
            return area->owner->StringForToolTip(this, area->tag, x, y, area->userData);
    }
    return nullptr;
}

} // namespace Vesk::GUI::Native
