/*
 * Stands between a source of mouse events and a replaceable receiver, and can feed touches into
 * the same path. A touch given to the translator comes back as calls on this object's own mouse
 * methods, which then forward to the wrapped target. Touches therefore reach the target just as
 * real mouse events do.
 */
#pragma once
#include "framework/gui/events/IMouseTarget.h"
#include <memory>

namespace Vesk::GUI {

class CTouchToMouseTranslator;
class IMultiTouchTarget;

// Passes every call on to the wrapped target (not owned, may be null); without one OnMouseDrag
// answers false, GetMultiTouchTarget null and the rest do nothing. Owns a touch-to-mouse
// translator made on first demand. Main thread.
class CMouseTarget : public IMouseTarget {
public:
    explicit CMouseTarget(IMouseTarget* target = nullptr);
    ~CMouseTarget() override;
    // The translator holds a pointer to this object, so a copy could not share it. Declaring these
    // also rules out implicit moves, which would leave that pointer behind.
    CMouseTarget(const CMouseTarget&) = delete;
    CMouseTarget& operator=(const CMouseTarget&) = delete;

    void OnLeftButtonDown(const IMouseEvent& e) override
    {
        if (m_target)
            m_target->OnLeftButtonDown(e);
    }
    void OnLeftButtonUp(const IMouseEvent& e) override
    {
        if (m_target)
            m_target->OnLeftButtonUp(e);
    }
    void OnLeftClick(const IMouseEvent& e) override
    {
        if (m_target)
            m_target->OnLeftClick(e);
    }
    void OnLeftDoubleClick(const IMouseEvent& e) override
    {
        if (m_target)
            m_target->OnLeftDoubleClick(e);
    }
    void OnRightButtonDown(const IMouseEvent& e) override
    {
        if (m_target)
            m_target->OnRightButtonDown(e);
    }
    void OnRightButtonUp(const IMouseEvent& e) override
    {
        if (m_target)
            m_target->OnRightButtonUp(e);
    }
    void OnRightClick(const IMouseEvent& e) override
    {
        if (m_target)
            m_target->OnRightClick(e);
    }
    void OnRightDoubleClick(const IMouseEvent& e) override
    {
        if (m_target)
            m_target->OnRightDoubleClick(e);
    }
    void OnMouseEnter(const IMouseEvent& e) override
    {
        if (m_target)
            m_target->OnMouseEnter(e);
    }
    void OnMouseMove(const IMouseEvent& e) override
    {
        if (m_target)
            m_target->OnMouseMove(e);
    }
    void OnMouseHover(const IMouseEvent& e) override
    {
        if (m_target)
            m_target->OnMouseHover(e);
    }
    void OnMouseLeave(const IEvent& e) override
    {
        if (m_target)
            m_target->OnMouseLeave(e);
    }
    // The target's answer is returned unchanged, and the translator in turn returns it from
    // OnTouchMove.
    bool OnMouseDrag(const IMouseEvent& e) override { return m_target && m_target->OnMouseDrag(e); }
    void OnMouseWheel(const IMouseWheelEvent& e) override
    {
        if (m_target)
            m_target->OnMouseWheel(e);
    }
    // Answers the wrapped target's own touch handler, not the translator held here; that one comes
    // only from GetTouchToMouseTranslator.
    IMultiTouchTarget* GetMultiTouchTarget() override { return m_target ? m_target->GetMultiTouchTarget() : nullptr; }

    // The translator that turns one finger into left-button events for this target.
    [[nodiscard]] IMultiTouchTarget* GetTouchToMouseTranslator();
    // Creates the translator if there is none yet, so the flag has somewhere to be stored.
    void SetTouchTranslation(bool enabled);

private:
    // Must outlive this object or at least the last event sent through it, as it is used without
    // any lifetime check.
    IMouseTarget* m_target;
    std::unique_ptr<CTouchToMouseTranslator> m_translator;
};

} // namespace Vesk::GUI
