#pragma once
// The drop target of a light widget adapter: the drop types its tree registered (with counts),
// and the drop notifications passed on to the light widget's target under the pointer, in that
// widget's coordinates. During a drag the last search is cached by point. Main thread.
#include "framework/gui/input/IDragDropTarget.h"
#include <map>
#include <string>

namespace Vesk::GUI {

class ILightWidget;

class CLightWidgetAdapterDropTarget : public IDragDropTarget {
public:
    explicit CLightWidgetAdapterDropTarget(ILightWidget& root) : m_root(root) {}

    [[nodiscard]] bool AcceptsDropAt(Core::C2DPoint point) override;
    [[nodiscard]] Containers::IConstValueIterator<const char*>* BuildSupportedTypesIterator() override;
    DragDropOperation OnDragEnter(System::IClipboard& clipboard, const IMouseEvent& event, int allowed) override;
    DragDropOperation OnDragOver(System::IClipboard& clipboard, const IMouseEvent& event, int allowed) override;
    void OnDragLeave() override;
    DragDropOperation PrepareDrop(System::IClipboard& clipboard, const IMouseEvent& event, int allowed) override;
    DragDropOperation Drop(System::IClipboard& clipboard, const IMouseEvent& event, int allowed) override;

    // The type's count rises by one (a new type enters with 1).
    void AddType(const char* type);
    // The type's count falls by one; the type leaves at 0.
    void RemoveType(const char* type);
    [[nodiscard]] const std::map<std::string, int>& GetTypes() const { return m_types; }
    // Drops the current and cached pairs when their widget is widget or one of its descendants.
    void ForgetWidget(ILightWidget* widget);

private:
    struct CPair {
        IDragDropTarget* target = nullptr;
        ILightWidget* widget = nullptr;
        bool operator==(const CPair&) const = default;
    };
    // The pair under the point: the cache while dragging over the same point, else a new search.
    CPair Search(const Core::C2DPoint& point, bool useCache);
    // Makes the found pair current: the old target hears the leave, the new one the enter.
    DragDropOperation Switch(const CPair& found, System::IClipboard& clipboard, const IMouseEvent& event, int allowed);
    void EndDrag();

    std::map<std::string, int> m_types;
    ILightWidget& m_root;
    CPair m_current;
    bool m_dragging = false;
    CPair m_cached;
    Core::C2DPoint m_cachedPoint;
};

} // namespace Vesk::GUI
