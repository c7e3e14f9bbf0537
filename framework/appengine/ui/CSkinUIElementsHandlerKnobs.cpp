// The continuous parameter widgets: IMAGE_PARAM_KNOB and INVISIBLE_PARAM_KNOB, IMAGE_PARAM_SLIDER
// and INVISIBLE_PARAM_SLIDER, IMAGE_PARAM_METER and IMAGE_PARAM_LINEAR_METER. Each start handler
// creates its widget with the skin's timer provider, applies the parameter groups in the element's
// order, loads its state images and attaches the widget; all close with the default end handler.

#include <cmath>
#include <vector>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/StateImageLoading.h"
#include "framework/appengine/widgets/CGUIImageParamKnob.h"
#include "framework/appengine/widgets/CGUIImageParamLinearMeter.h"
#include "framework/appengine/widgets/CGUIImageParamMeter.h"
#include "framework/appengine/widgets/CGUIInvisibleParamKnob.h"
#include "framework/appengine/widgets/CGUIInvisibleParamLinearSlider.h"
#include "framework/appengine/widgets/CSkinLinearParamSlider.h"
#include "framework/appengine/widgets/ImageSlots.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/graphics/ISharedImageResource.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
namespace Widgets = DataModel::GUIWidgets;

namespace {

constexpr SStateImage kSliderStates[] = {{nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}};
constexpr SStateImage kMeterStates[] = {{nullptr, 1}, {"_disabled", 0}};

double Round(double value)
{
    return std::trunc(value + (value < 0 ? -0.5 : 0.5));
}

bool HasValue(const IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr && *value != '\0';
}

} // namespace

bool CSkinUIElementsHandler::OnImageParamKnobStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* knob = new Widgets::CGUIImageParamKnob(nullptr, m_modelFactory->GetSkinModel().GetTimerProvider());
    if (Containers::IsAttributeFalse(attributes, "fine_edit_dialog_enabled"))
        knob->SetFineEditEnabled(false);
    ConnectParamControl(knob->GetControl(), attributes, "");
    knob->SetImageCount(Containers::GetAttributeInt(attributes, "images_count", 2));
    bool result = ApplyParamControlAttributes(knob->GetControl(), attributes, "");
    result = ApplyDefaultKeysEnabled(knob->GetKnobKeyboardControl(), attributes) && result;
    ApplyPixelRange(*knob, attributes);
    ApplyKnobGestureAttributes(*knob, attributes);
    Widgets::CParamKnobGraphics& graphics = knob->GetGraphics();
    graphics.SetHorizontal(Containers::AttributeEquals(attributes, "image_orientation", "horizontal"));
    LoadStateImages(*this, attributes, "image", nullptr, kPushableStateImages,
                    [&graphics](int index, Graphics::ISharedImageResource* image, Graphics::ISharedImageResource* mask) {
                        graphics.SetImage(index, image, mask);
                    });
    graphics.UpdateSize();
    result = ExposePushedState(knob->GetPushableState(), attributes) && result;
    return AttachLightWidget(knob, attributes, true, false, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnInvisibleParamKnobStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* knob = new Widgets::CGUIInvisibleParamKnob(nullptr, m_modelFactory->GetSkinModel().GetTimerProvider());
    if (Containers::IsAttributeFalse(attributes, "fine_edit_dialog_enabled"))
        knob->SetFineEditEnabled(false);
    ConnectParamControl(knob->GetControl(), attributes, "");
    bool result = ApplyParamControlAttributes(knob->GetControl(), attributes, "");
    result = ApplyDefaultKeysEnabled(knob->GetKnobKeyboardControl(), attributes) && result;
    ApplyPixelRange(*knob, attributes);
    ApplyKnobGestureAttributes(*knob, attributes);
    ApplyScaledSize(knob->GetGraphics(), attributes);
    result = ExposePushedState(knob->GetPushableState(), attributes) && result;
    return AttachLightWidget(knob, attributes, true, true, HasValue(attributes, "width"), HasValue(attributes, "height"), true) &&
           result;
}

bool CSkinUIElementsHandler::OnImageParamSliderStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* slider = new Widgets::CSkinLinearParamSlider(nullptr, m_modelFactory->GetSkinModel().GetTimerProvider());
    slider->SetWheelEndCaptureDelay(Containers::GetAttributeInt(attributes, "mouse_wheel_end_capture_delay_ms", 200));
    if (Containers::IsAttributeFalse(attributes, "fine_edit_dialog_enabled"))
        slider->SetFineEditEnabled(false);
    ConnectParamControl(slider->GetControl(), attributes, "");
    slider->GetControl().SetPositionsCount(Containers::GetAttributeInt(attributes, "positions_count", -1));
    ApplyKnobGestureAttributes(*slider, attributes);
    slider->SetHorizontalTrack(Containers::AttributeEquals(attributes, "orientation", "horizontal"));
    bool result = ApplyDefaultKeysEnabled(slider->GetKnobKeyboardControl(), attributes);
    result = ApplyParamControlAttributes(slider->GetControl(), attributes, "") && result;

    Widgets::CSkinParamLinearSliderGraphics& graphics = slider->GetGraphics();
    const double imageScale = GetPixelScaleFactor() * Containers::GetAttributeDouble(attributes, "image_scaling", 1.0);
    const auto centre = [&](const char* name) {
        const double value = Containers::GetAttributeDouble(attributes, name, -1.0);
        return value == -1.0 ? -1.0 : Round(value * imageScale);
    };
    Widgets::CMultiBitmapLinearDrawer& track = graphics.GetTrack();
    track.SetMarginBefore(static_cast<int>(Round(Containers::GetAttributeInt(attributes, "margin_before", 0) * imageScale)));
    track.SetMarginAfter(static_cast<int>(Round(Containers::GetAttributeInt(attributes, "margin_after", 0) * imageScale)));
    graphics.SetCentres(centre("h_center"), centre("v_center"), centre("thumb_h_center"), centre("thumb_v_center"));
    LoadLinearImages(graphics, attributes, true);
    ApplyScaledSize(graphics, attributes);
    ApplyPixelRange(*slider, attributes);
    result = ExposePushedState(slider->GetPushableState(), attributes) && result;
    return AttachLightWidget(slider, attributes, true, false, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnInvisibleParamSliderStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* slider = new Widgets::CGUIInvisibleParamLinearSlider(nullptr, m_modelFactory->GetSkinModel().GetTimerProvider());
    if (Containers::IsAttributeFalse(attributes, "fine_edit_dialog_enabled"))
        slider->SetFineEditEnabled(false);
    ConnectParamControl(slider->GetControl(), attributes, "");
    ApplyKnobGestureAttributes(*slider, attributes);
    slider->SetHorizontalTrack(Containers::AttributeEquals(attributes, "orientation", "horizontal"));
    bool result = ApplyParamControlAttributes(slider->GetControl(), attributes, "");
    result = ApplyDefaultKeysEnabled(slider->GetKnobKeyboardControl(), attributes) && result;
    ApplyScaledSize(slider->GetGraphics(), attributes);
    ApplyPixelRange(*slider, attributes);
    result = ExposePushedState(slider->GetPushableState(), attributes) && result;
    return AttachLightWidget(slider, attributes, true, true, HasValue(attributes, "width"), HasValue(attributes, "height"),
                             true) &&
           result;
}

bool CSkinUIElementsHandler::OnImageParamMeterStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* meter = new Widgets::CGUIImageParamMeter();
    ConnectParamViewer(meter->GetViewer(), attributes, "");
    meter->SetImageCount(Containers::GetAttributeInt(attributes, "images_count", 2));
    meter->SetHorizontalStrip(Containers::AttributeEquals(attributes, "image_orientation", "horizontal"));
    const bool result = ApplyParamMeterAttributes(meter->GetViewer(), attributes);
    Widgets::CGUIImageParamMeterGraphics& graphics = meter->GetGraphics();
    LoadStateImages(*this, attributes, "image", nullptr, kMeterStates,
                    [&graphics](int index, Graphics::ISharedImageResource* image, Graphics::ISharedImageResource* mask) {
                        graphics.SetImage(index, image, mask);
                    });
    graphics.UpdateSize();
    return AttachLightWidget(meter, attributes, false, false, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnImageParamLinearMeterStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* meter = new Widgets::CGUIImageParamLinearMeter();
    ConnectParamViewer(meter->GetViewer(), attributes, "");
    Widgets::CGUIImageParamLinearMeterGraphics& graphics = meter->GetGraphics();
    Widgets::CMultiBitmapLinearDrawer& track = graphics.GetTrack();
    track.SetHorizontal(Containers::AttributeEquals(attributes, "orientation", "horizontal"));
    const bool result = ApplyParamMeterAttributes(meter->GetViewer(), attributes);
    track.SetMarginBefore(static_cast<int>(ScalePixels(Containers::GetAttributeInt(attributes, "margin_before", 0))));
    track.SetMarginAfter(static_cast<int>(ScalePixels(Containers::GetAttributeInt(attributes, "margin_after", 0))));
    LoadLinearImages(graphics, attributes, false);
    ApplyScaledSize(graphics, attributes);
    return AttachLightWidget(meter, attributes, false, false, true, true, true) && result;
}

void CSkinUIElementsHandler::LoadLinearImages(Widgets::CParamLinearMeterGraphicsBase& graphics,
                                              const IConstNamedAttributes& attributes, bool slider)
{
    Widgets::CMultiBitmapLinearDrawer& track = graphics.GetTrack();
    Graphics::CMultiImageDrawer& thumb = graphics.GetThumb();
    const auto load = [&](const char* base, const char* middle, auto store) {
        if (slider)
            LoadStateImages(*this, attributes, base, middle, kSliderStates, store);
        else
            LoadStateImages(*this, attributes, base, middle, kMeterStates, store);
    };
    load("image", nullptr, [&track](int index, Graphics::ISharedImageResource* image, Graphics::ISharedImageResource* mask) {
        track.SetImage(false, index, image, mask);
    });
    load("image", "_selected", [&track](int index, Graphics::ISharedImageResource* image, Graphics::ISharedImageResource* mask) {
        track.SetImage(true, index, image, mask);
    });
    load("thumb_image", nullptr,
         [&thumb](int index, Graphics::ISharedImageResource* image, Graphics::ISharedImageResource* mask) {
             Widgets::SetCatalogImage(thumb.GetCatalog(), index, image, mask);
         });
    track.UpdateSize();
    thumb.UpdateSize();
    graphics.UpdateSize();
}

} // namespace Vesk::AppEngine
