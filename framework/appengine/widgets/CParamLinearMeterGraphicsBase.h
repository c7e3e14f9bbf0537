#pragma once
// The body of the linear meter and slider drawers: a track (CMultiBitmapLinearDrawer) filled up
// to a parameter viewer's position, and a thumb drawn on it at that position. The track and the
// thumb are aligned on their centres across the track; the thumb's overhang at both ends of its
// travel widens the whole. The state index both show comes from the light widget's state through
// ConvertState. Main thread.
#include "framework/appengine/widgets/CMultiBitmapLinearDrawer.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/controls/IParamViewer.h"
#include "framework/graphics/CMultiImageDrawer.h"
#include "framework/gui/IWidgetBase.h"

namespace Vesk::DataModel::GUIWidgets {

class CParamLinearMeterGraphicsBase : public Graphics::C2DGraphicsBase {
public:
    using WidgetStateValue = Core::TIValue<GUI::IWidgetBase::EWidgetState>;
    // Both must outlive the drawer.
    CParamLinearMeterGraphicsBase(Controls::IParamViewer& viewer, WidgetStateValue& state, int statesCount);
    ~CParamLinearMeterGraphicsBase() override;
    CParamLinearMeterGraphicsBase(const CParamLinearMeterGraphicsBase&) = delete;
    CParamLinearMeterGraphicsBase& operator=(const CParamLinearMeterGraphicsBase&) = delete;

    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;
    // The size along the track less the thumb's overhangs becomes the track's length.
    void SetSize(const Core::C2DSize& size) override;

    // -1 puts a centre in the middle of its image ((size - 1) / 2).
    void SetCentres(double trackH, double trackV, double thumbH, double thumbV);
    [[nodiscard]] CMultiBitmapLinearDrawer& GetTrack() { return m_track; }
    [[nodiscard]] Graphics::CMultiImageDrawer& GetThumb() { return m_thumb; }
    [[nodiscard]] Core::C2DPoint GetTrackOrigin() const;
    // The thumb's top-left corner, in the drawer's coordinates.
    [[nodiscard]] Core::C2DPoint GetThumbPosition() const;
    // The natural size: the track with the thumb aligned on it and its overhangs.
    [[nodiscard]] Core::C2DSize ComputeSize() const;
    // Takes the natural size.
    void UpdateSize() { SetSize(ComputeSize()); }
    // Follows the viewer's position and reverse setting now (also run on every change).
    void UpdatePosition();

protected:
    // The index of the track's and the thumb's images for a light-widget state.
    [[nodiscard]] virtual int ConvertState(GUI::IWidgetBase::EWidgetState state) = 0;
    // Subclasses call it once their ConvertState works.
    void UpdateState();

private:
    struct Centres {
        double trackAcross;
        double thumbAlong;
        double thumbAcross;
    };
    // The centres resolved against the images, in the track's orientation.
    [[nodiscard]] Centres ResolveCentres() const;
    [[nodiscard]] int Overhang(bool atStart) const;
    [[nodiscard]] Core::C2DRectangle ThumbRect() const;
    // The part of the track whose fill differs between the two fills, in the drawer's coordinates.
    [[nodiscard]] Core::C2DRectangle ChangedBand(const Core::C2DRectangle& oldFill, const Core::C2DRectangle& newFill,
                                                 const Core::C2DPoint& origin) const;
    void OnInvalidated(const Core::C2DRectangle& rect) { GetInvalidateEvent().Notify(rect); }

    Controls::IParamViewer& m_viewer;
    WidgetStateValue& m_state;
    CMultiBitmapLinearDrawer m_track;
    Graphics::CMultiImageDrawer m_thumb;
    double m_trackH = -1;
    double m_trackV = -1;
    double m_thumbH = -1;
    double m_thumbV = -1;
    Core::TCommand<CParamLinearMeterGraphicsBase> m_positionCommand{this, &CParamLinearMeterGraphicsBase::UpdatePosition};
    Core::TCommand<CParamLinearMeterGraphicsBase> m_stateCommand{this, &CParamLinearMeterGraphicsBase::UpdateState};
};

} // namespace Vesk::DataModel::GUIWidgets
