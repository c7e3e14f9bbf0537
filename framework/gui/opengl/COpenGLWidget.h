#pragma once
// An OpenGL widget with a camera for one scene: translation (tz, the distance along the view
// axis, is the zoom), rotation as three angles, scale, and defaults that ResetView restores.
// Translation and rotation changes fire one event each, for skin values bound to them; a mouse
// gesture (drag, wheel step, right-click reset) is one capture. The mouse rotates the scene with
// an arcball on a left drag, pans it with Control held (or both buttons down) and zooms with the
// wheel. Main thread.
#include "framework/core/core/C2DPoint.h"
#include "framework/core/core/CCapture.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/gui/input/CMouseTarget.h"
#include "framework/gui/opengl/COpenGLWidgetBase.h"

namespace Vesk::GUI::OpenGL {

class COpenGLWidget : public COpenGLWidgetBase {
public:
    // The widget's mouse handling; what it does not handle goes to the wrapped target (none: the
    // view of a native widget has no handling of its own for those calls).
    class CMouseTarget : public GUI::CMouseTarget {
    public:
        CMouseTarget(COpenGLWidget& widget, IMouseTarget* wrapped);
        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        // Always true: a drag over the view never starts drag and drop.
        bool OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;

        [[nodiscard]] bool IsDragging() const { return m_dragging; }

    private:
        [[nodiscard]] Core::C2DPoint ToBackingPixels(const IMouseEvent& event) const;
        void Pan(const Core::C2DPoint& from, const Core::C2DPoint& to, const int viewport[4], const double projection[16]);
        void Rotate(const Core::C2DPoint& from, const Core::C2DPoint& to, const int viewport[4], const double projection[16]);

        bool m_dragging = false;
        Core::C2DPoint m_lastPoint;
        COpenGLWidget& m_widget;
    };

    COpenGLWidget();
    ~COpenGLWidget() override;

    void SetUpView() override;
    void RenderScene() override;
    // What lies in the scene, drawn in the camera's coordinates; nothing here.
    virtual void DrawObjects() {}
    IMouseTarget* GetMouseTarget() override { return &m_mouseTarget; }

    // Translation setters do nothing for the stored value; otherwise they store it, redraw and fire
    // the value's event.
    void SetTranslationX(float value);
    void SetTranslationY(float value);
    void SetTranslationZ(float value);
    [[nodiscard]] float GetTranslationX() const { return m_tx; }
    [[nodiscard]] float GetTranslationY() const { return m_ty; }
    [[nodiscard]] float GetTranslationZ() const { return m_tz; }
    [[nodiscard]] Core::IEventProvider& GetTranslationXChangedEvent() { return m_txChanged; }
    [[nodiscard]] Core::IEventProvider& GetTranslationYChangedEvent() { return m_tyChanged; }
    [[nodiscard]] Core::IEventProvider& GetTranslationZChangedEvent() { return m_tzChanged; }
    // Rotations in degrees (stored in radians); setters behave as the translation setters.
    void SetRotationX(float degrees);
    void SetRotationY(float degrees);
    void SetRotationZ(float degrees);
    [[nodiscard]] float GetRotationX() const;
    [[nodiscard]] float GetRotationY() const;
    [[nodiscard]] float GetRotationZ() const;
    [[nodiscard]] Core::IEventProvider& GetRotationXChangedEvent() { return m_rxChanged; }
    [[nodiscard]] Core::IEventProvider& GetRotationYChangedEvent() { return m_ryChanged; }
    [[nodiscard]] Core::IEventProvider& GetRotationZChangedEvent() { return m_rzChanged; }
    // A different scale is stored and redrawn; no event.
    void SetScaleX(float value);
    void SetScaleY(float value);
    void SetScaleZ(float value);
    [[nodiscard]] float GetScaleX() const { return m_sx; }
    [[nodiscard]] float GetScaleY() const { return m_sy; }
    [[nodiscard]] float GetScaleZ() const { return m_sz; }
    // Defaults are only stored; ResetView applies them.
    void SetDefaultTranslationX(float value) { m_dtx = value; }
    void SetDefaultTranslationY(float value) { m_dty = value; }
    void SetDefaultTranslationZ(float value) { m_dtz = value; }
    void SetDefaultRotationX(float degrees);
    void SetDefaultRotationY(float degrees);
    void SetDefaultRotationZ(float degrees);
    // Default rotation and translation, a redraw, then all six events (tx, ty, tz, rx, ry, rz),
    // changed or not.
    void ResetView();
    [[nodiscard]] Core::ICapture& GetCapture() { return m_capture; }

    // The view's backing scale factor (1 without a window).
    [[nodiscard]] double GetViewBackingScaleFactor() const { return GetBackingScaleFactor(); }

private:
    void SetValue(float& stored, float value, Core::CEventProvider* changed);
    // Radians to store for a rotation given in degrees.
    [[nodiscard]] static float ToRadians(float degrees);
    [[nodiscard]] static float ToDegrees(float radians);
    // Stores new angles (radians), redraws and fires the three rotation events.
    void SetRotationRadians(float rx, float ry, float rz);

    float m_tx = 0.0F;
    float m_ty = 0.0F;
    float m_tz = 0.0F;
    float m_dtx = 0.0F;
    float m_dty = 0.0F;
    float m_dtz = 0.0F;
    float m_sx = 1.0F;
    float m_sy = 1.0F;
    float m_sz = 1.0F;
    float m_rx = 0.0F;
    float m_ry = 0.0F;
    float m_rz = 0.0F;
    float m_drx = 0.0F;
    float m_dry = 0.0F;
    float m_drz = 0.0F;
    CMouseTarget m_mouseTarget;
    Core::CEventProvider m_txChanged;
    Core::CEventProvider m_tyChanged;
    Core::CEventProvider m_tzChanged;
    Core::CEventProvider m_rxChanged;
    Core::CEventProvider m_ryChanged;
    Core::CEventProvider m_rzChanged;
    Core::CCapture m_capture;
};

} // namespace Vesk::GUI::OpenGL
