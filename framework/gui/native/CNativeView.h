#pragma once
// A view of the native layer: a rectangle in its superview's coordinates (points, bottom-left
// origin unless the superview is flipped), with subviews painted back to front, a hidden flag, an
// alpha, a damaged rectangle waiting to be painted and an owner: the toolkit object that drew it.
// Views belong to the thread of the loop that shows them. Main thread (every operation).
#include "framework/gui/native/INativeView.h"
#include "framework/gui/native/NativeDragging.h"
#include "framework/gui/native/NativeEvent.h"
#include <string>
#include <vector>

namespace Vesk::Graphics {
class CBitmapContext;
}

namespace Vesk::GUI::Native {

class CNativeWindow;
class IToolTipOwner;

// A rectangle in points, origin at its bottom-left corner unless its space is flipped.
struct NativeRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    [[nodiscard]] bool IsEmpty() const { return width <= 0.0 || height <= 0.0; }
    [[nodiscard]] bool Contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const NativeRect&) const = default;
};

// What a view gets to paint itself: the window's backing image (pixels = points x scale, rows top
// to bottom), the view's top-left corner in the window (points, top-left origin) and the damaged
// rectangle in the view's framework coordinates (top-left origin), already clipped to the view.
struct ViewDrawContext {
    Graphics::CBitmapContext* backing = nullptr;
    double scale = 1.0;
    double originX = 0.0;
    double originY = 0.0;
    NativeRect dirty;
};

// Where AddSubview puts a view among its siblings.
enum class EViewOrder { Below = -1, Above = 1 };

class CNativeView : public INativeView {
public:
    CNativeView() = default;
    // Leaves its superview; subviews are let go (their superview becomes null), not deleted.
    virtual ~CNativeView();
    CNativeView(const CNativeView&) = delete;
    CNativeView& operator=(const CNativeView&) = delete;

    [[nodiscard]] const NativeRect& GetFrame() const { return m_frame; }
    void SetFrame(const NativeRect& frame);
    void SetFrameOrigin(double x, double y);
    [[nodiscard]] NativeRect GetBounds() const { return {0.0, 0.0, m_frame.width, m_frame.height}; }

    [[nodiscard]] bool IsFlipped() const override { return m_flipped; }
    [[nodiscard]] double GetFrameHeight() const override { return m_frame.height; }
    void ConvertPointFromWindow(double& x, double& y) const override { ConvertFromWindow(x, y); }
    void SetFlipped(bool flipped) { m_flipped = flipped; }
    [[nodiscard]] bool IsHidden() const { return m_hidden; }
    // Hiding gives up the keyboard focus the view or one of its subviews holds.
    void SetHidden(bool hidden);
    [[nodiscard]] bool IsHiddenOrHasHiddenAncestor() const;
    [[nodiscard]] bool IsOpaque() const { return m_opaque; }
    void SetOpaque(bool opaque) { m_opaque = opaque; }
    [[nodiscard]] double GetAlpha() const { return m_alpha; }
    void SetAlpha(double alpha) { m_alpha = alpha; }
    [[nodiscard]] bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // Whether the view has an enabled state to set (controls do).
    [[nodiscard]] bool HasEnabledState() const { return m_hasEnabledState; }
    void SetHasEnabledState(bool has) { m_hasEnabledState = has; }

    [[nodiscard]] CNativeView* GetSuperview() const { return m_superview; }
    [[nodiscard]] const std::vector<CNativeView*>& GetSubviews() const { return m_subviews; }
    // Appends the view (the topmost), taking it from its old superview first.
    void AddSubview(CNativeView* view);
    // Puts the view above or below the sibling (or all siblings when null).
    void AddSubview(CNativeView* view, EViewOrder order, CNativeView* sibling);
    void RemoveFromSuperview();
    [[nodiscard]] CNativeWindow* GetWindow() const;
    // Only windows call it, for their content view.
    void SetWindowOfContent(CNativeWindow* window) { m_contentOf = window; }
    [[nodiscard]] bool IsContentView() const { return m_contentOf != nullptr; }

    // The deepest shown view under the point, given in the superview's coordinates; null if none.
    [[nodiscard]] virtual CNativeView* HitTest(double x, double y);
    // The view's top-left corner in framework coordinates of its superview (top-left origin).
    [[nodiscard]] double GetTopInSuperview() const;
    // A point between the view's own coordinates and its window's base coordinates (the content
    // view's unflipped coordinates).
    void ConvertToWindow(double& x, double& y) const;
    void ConvertFromWindow(double& x, double& y) const;
    // A point between the view's own coordinates and the screen's (top-left origin, y downwards);
    // a view outside a window takes its root's top-left corner as the screen's origin.
    void ToScreen(double& x, double& y) const;
    void FromScreen(double& x, double& y) const;

    // Damage: the union of the rectangles marked since the last paint, in view coordinates. Marking
    // schedules a repaint of the view's window from the main loop.
    void SetNeedsDisplay(bool needs);
    void SetNeedsDisplayInRect(const NativeRect& rect);
    [[nodiscard]] bool NeedsDisplay() const { return !m_damage.IsEmpty(); }
    [[nodiscard]] const NativeRect& GetDamage() const { return m_damage; }
    void ClearDamage() { m_damage = {}; }

    // The toolkit object behind the view; null for a foreign view.
    [[nodiscard]] void* GetOwner() const { return m_owner; }
    void SetOwner(void* owner) { m_owner = owner; }
    // Paints the view's own content (not its subviews); plain views paint nothing.
    virtual void DrawRect(const ViewDrawContext& context);
    // The responder questions a window asks when the focus moves; plain views never take it.
    [[nodiscard]] virtual bool AcceptsFirstResponder() { return false; }
    virtual bool BecomeFirstResponder() { return true; }
    virtual bool ResignFirstResponder() { return true; }
    // A mouse, key or wheel event the window sent to this view; plain views pass it up to their
    // superview (the responder chain). Answers whether some view took it.
    virtual bool HandleEvent(NativeEvent& event);
    // Mouse entered (8), exited (9) or moved (5) within the view's visible rectangle.
    virtual void HandleTrackingEvent(NativeEvent&) {}
    // The window's default button is pressed from the keyboard (Return); only push button views
    // answer true.
    virtual bool PerformClick() { return false; }
    // Whether the window reports pointer moves over this view as tracking events.
    [[nodiscard]] virtual bool WantsTracking() const { return false; }
    // Called after every change of the frame.
    virtual void FrameDidChange() {}
    // The view's rectangle in window coordinates (top-left origin), cut to its ancestors'.
    [[nodiscard]] NativeRect GetVisibleRectInWindow() const;
    // The pasteboard types drops onto this view may carry (duplicates are kept once).
    void RegisterForDraggedTypes(const std::vector<std::string>& types);
    void UnregisterDraggedTypes() { m_draggedTypes.clear(); }
    [[nodiscard]] const std::vector<std::string>& GetRegisteredDraggedTypes() const { return m_draggedTypes; }
    // The dragging destination: a drag carrying a registered type moves over the view (the info's
    // location is in the view's window, base coordinates). The answers are DragOperation values;
    // plain views take no drops.
    virtual uint64_t DraggingEntered(const NativeDraggingInfo&) { return DragOperation::kNone; }
    virtual uint64_t DraggingUpdated(const NativeDraggingInfo&) { return DragOperation::kNone; }
    virtual void DraggingExited() {}
    virtual bool PrepareForDragOperation(const NativeDraggingInfo&) { return false; }
    virtual bool PerformDragOperation(const NativeDraggingInfo&) { return false; }
    [[nodiscard]] bool CanBecomeKeyView() const { return m_canBecomeKeyView; }
    void SetCanBecomeKeyView(bool can) { m_canBecomeKeyView = can; }

    // A point between the view's own coordinates and its superview's.
    void ToSuperview(double& x, double& y) const;
    void FromSuperview(double& x, double& y) const;

    // Tooltip rectangles in the view's coordinates, each with its owner (not owned) and user data.
    // Adding answers the rectangle's tag (never -1); removing an unknown tag does nothing.
    int64_t AddToolTipRect(const NativeRect& rect, IToolTipOwner* owner, void* userData);
    void RemoveToolTip(int64_t tag);
    [[nodiscard]] size_t GetToolTipCount() const { return m_toolTips.size(); }
    // The rectangle of a tag; null for an unknown tag.
    [[nodiscard]] const NativeRect* GetToolTipRect(int64_t tag) const;
    // The text the owner of the latest rectangle under the point (view coordinates) gives; null
    // when no rectangle holds the point or the owner gives none.
    [[nodiscard]] const char* ToolTipAt(double x, double y);

private:
    struct ToolTipArea {
        int64_t tag;
        NativeRect rect;
        IToolTipOwner* owner;
        void* userData;
    };

    void Detach(CNativeView* view);
    void ScheduleDisplay() const;
    [[nodiscard]] const CNativeView* GetRoot() const;

    std::vector<std::string> m_draggedTypes;
    NativeRect m_frame;
    NativeRect m_damage;
    CNativeView* m_superview = nullptr;
    std::vector<CNativeView*> m_subviews;
    CNativeWindow* m_contentOf = nullptr;
    void* m_owner = nullptr;
    double m_alpha = 1.0;
    bool m_flipped = false;
    bool m_hidden = false;
    bool m_opaque = false;
    bool m_enabled = true;
    bool m_hasEnabledState = false;
    bool m_canBecomeKeyView = false;
    std::vector<ToolTipArea> m_toolTips;
    int64_t m_nextToolTipTag = 1;
};

} // namespace Vesk::GUI::Native
