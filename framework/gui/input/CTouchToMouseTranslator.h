#pragma once
#include "framework/gui/events/IMultiTouchTarget.h"
#include <cstdint>

namespace Vesk::GUI {

class IMouseTarget;

// Follows the first finger that touches and sends its presses, moves and lifts to the owner as
// left-button mouse events; other fingers are ignored until it is lifted or cancelled.
// Main thread.
class CTouchToMouseTranslator : public virtual IMultiTouchTarget {
public:
    explicit CTouchToMouseTranslator(IMouseTarget* owner) : m_owner(owner) {}
    void OnTouchBegin(const IMultiTouchEvent& event) override;
    bool OnTouchMove(const IMultiTouchEvent& event) override;
    void OnTouchEnd(const IMultiTouchEvent& event) override;
    void OnTouchCancel(const IMultiTouchEvent& event) override;

    // Stored only: the translation rules do not consult it.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool IsEnabled() const { return m_enabled; }

private:
    [[nodiscard]] bool IsTracked(const IMultiTouchEvent& event) const;

    IMouseTarget* m_owner;
    bool m_tracking = false;
    uint64_t m_trackedTouch = 0;
    bool m_enabled = true;
};

} // namespace Vesk::GUI
