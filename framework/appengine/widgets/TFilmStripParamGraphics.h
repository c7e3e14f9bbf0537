#pragma once
// Film-strip drawers that follow a parameter viewer: the frame shows the viewer's position
// (frame = position x (frames - 1), rounded half up) and the strip is the one of the widget's
// state value. CParamKnobGraphics follows a pushable state (knobs and parameter buttons),
// CGUIImageParamMeterGraphics an inactive state (meters). The film-strip drawer invalidates
// itself only when its frame or strip changes. Main thread.
#include "framework/appengine/widgets/ImageSlots.h"
#include "framework/appengine/widgets/WidgetStateValues.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/controls/IParamViewer.h"
#include "framework/graphics/CMultiFilmStripDrawer.h"
#include <cmath>

namespace Vesk::DataModel::GUIWidgets {

template <class State>
class TFilmStripParamGraphics : public Graphics::C2DGraphicsBase {
public:
    // Both must outlive the drawer.
    TFilmStripParamGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<State>& state, int statesCount)
        : m_viewer(viewer), m_state(state)
    {
        m_drawer.GetCatalog().SetCount(statesCount);
        m_drawer.SetFrameCount(2);
        m_viewer.GetPositionChangedEvent().AddListenerRef(m_update);
        m_state.GetValueChangedEventProvider().AddListenerRef(m_update);
        m_drawer.GetInvalidateEvent().AddListenerRef(m_relay);
        m_drawer.GetSizeChangedEvent().AddListenerRef(m_sizeRelay);
        Update();
    }
    ~TFilmStripParamGraphics() override
    {
        m_drawer.GetSizeChangedEvent().RemoveListenerRef(m_sizeRelay);
        m_drawer.GetInvalidateEvent().RemoveListenerRef(m_relay);
        m_state.GetValueChangedEventProvider().RemoveListenerRef(m_update);
        m_viewer.GetPositionChangedEvent().RemoveListenerRef(m_update);
    }
    TFilmStripParamGraphics(const TFilmStripParamGraphics&) = delete;
    TFilmStripParamGraphics& operator=(const TFilmStripParamGraphics&) = delete;

    void Draw(Graphics::IDrawSurface& surface) override { m_drawer.Draw(surface); }
    bool HitTest(const Core::C2DPoint& point) override { return m_drawer.HitTest(point); }
    bool SetOpacity(double opacity) override { return m_drawer.SetOpacity(opacity); }
    bool IsTransparent() override { return m_drawer.IsTransparent(); }
    void SetSize(const Core::C2DSize& size) override { m_drawer.SetSize(size); }

    void SetFrameCount(int count)
    {
        m_frameCount = count > 0 ? count : 1;
        m_drawer.SetFrameCount(m_frameCount);
        Update();
    }
    [[nodiscard]] int GetFrameCount() const { return m_frameCount; }
    // Frames stacked vertically unless horizontal.
    void SetHorizontal(bool horizontal) { m_drawer.SetOrientation(horizontal ? 0 : 1); }
    // Takes the strip and its optional mouse mask (deleted for an index outside the catalogue).
    void SetImage(int index, Graphics::ISharedImageResource* image, Graphics::I2DDrawer* mask)
    {
        SetCatalogImage(m_drawer.GetCatalog(), index, image, mask);
        m_drawer.GetInvalidateEvent().Notify({{0, 0}, m_drawer.GetSize()});
    }
    // The largest strip, its length divided by the frame count.
    void UpdateSize() { m_drawer.UpdateSize(); }
    [[nodiscard]] int GetFrame() const { return m_frame; }

    // The frame of the viewer's position and the strip of the state.
    void Update()
    {
        m_frame = static_cast<int>(std::trunc(m_viewer.GetPosition() * (m_frameCount - 1) + 0.5));
        m_drawer.SetFrame(m_frame);
        m_drawer.SetCurrentImage(static_cast<int>(m_state.GetValue()));
    }

private:
    void OnInvalidated(const Core::C2DRectangle& rect) { GetInvalidateEvent().Notify(rect); }
    void OnSizeChanged() { C2DGraphicsBase::SetSize(m_drawer.GetSize()); }

    Controls::IParamViewer& m_viewer;
    Core::TIConstValue<State>& m_state;
    Graphics::CMultiFilmStripDrawer m_drawer;
    int m_frameCount = 2;
    int m_frame = 0;
    Core::TCommand<TFilmStripParamGraphics> m_update{this, &TFilmStripParamGraphics::Update};
    Core::TCommand<TFilmStripParamGraphics> m_sizeRelay{this, &TFilmStripParamGraphics::OnSizeChanged};
    Core::TArgCommand<TFilmStripParamGraphics, const Core::C2DRectangle&> m_relay{this, &TFilmStripParamGraphics::OnInvalidated};
};

class CParamKnobGraphics : public TFilmStripParamGraphics<PushableWidget::EStateValue> {
public:
    CParamKnobGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<PushableWidget::EStateValue>& state)
        : TFilmStripParamGraphics(viewer, state, PushableWidget::kStatesCount)
    {
    }
};

class CGUIImageParamMeterGraphics : public TFilmStripParamGraphics<InactiveWidget::EStateValue> {
public:
    CGUIImageParamMeterGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<InactiveWidget::EStateValue>& state)
        : TFilmStripParamGraphics(viewer, state, InactiveWidget::kStatesCount)
    {
    }
};

} // namespace Vesk::DataModel::GUIWidgets
