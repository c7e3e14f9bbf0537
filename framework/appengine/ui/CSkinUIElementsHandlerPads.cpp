// The widgets that edit several parameters at once: XYZ_PARAM_SCRATCH_PAD, XYZ_IMAGE_PARAM_JOYSTICK,
// XYZ_PARAM_CLICK_PAD, XY_PARAM_PAD and XY_ZOOM_SELECT_PAD. Each addresses its parameters through
// axes ("x_", "y_", "z_"; the zoom selector also "x_zoom_", "y_zoom_", "x_offset_", "y_offset_"),
// every axis with the parameter control group under its prefix; all close with the default end
// handler.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/RangedParamExposure.h"
#include "framework/appengine/ui/StateImageLoading.h"
#include "framework/appengine/widgets/CGUIImageParamJoystick.h"
#include "framework/appengine/widgets/CGUIInvisibleParamPad.h"
#include "framework/appengine/widgets/CGUIParamMouseCoordinates.h"
#include "framework/appengine/widgets/CGUIXYZoomSelector.h"
#include "framework/appengine/widgets/CParamScratchPad.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
using DataModel::Controls::CParamControl;
namespace Widgets = DataModel::GUIWidgets;

namespace {

// Tests presence alone: an attribute written with an empty value still counts as present.
bool IsPresent(const IConstNamedAttributes& attributes, const std::string& name)
{
    return attributes.GetValue(name.c_str()) != nullptr;
}

// Builds the name that marks an axis as connected: "x_zoom_" gives "x_zoom_param_id".
std::string ParamIdOf(const char* prefix)
{
    return std::string(prefix) + "param_id";
}

enum class EPadAxis { kX, kY, kZ };

// One pixel range of a scratch pad as an integer value for its exposure: read rounded, written to
// both pad controls.
class CPadPixelRangeAccess {
public:
    CPadPixelRangeAccess(Widgets::CParamPadWidgetBase& pad, EPadAxis axis) : m_pad(pad), m_axis(axis) {}
    [[nodiscard]] std::int32_t Get() const
    {
        switch (m_axis) {
        case EPadAxis::kX: return m_pad.GetXPixelRange();
        case EPadAxis::kY: return m_pad.GetYPixelRange();
        case EPadAxis::kZ: return m_pad.GetZPixelRange();
        }
        // Reached only for a value outside the three enumerators; it gives the function a result
        // on every path.
        return 0;
    }
    void Set(std::int32_t pixels)
    {
        switch (m_axis) {
        case EPadAxis::kX: m_pad.SetXPixelRange(pixels); break;
        case EPadAxis::kY: m_pad.SetYPixelRange(pixels); break;
        case EPadAxis::kZ: m_pad.SetZPixelRange(pixels); break;
        }
    }

private:
    Widgets::CParamPadWidgetBase& m_pad;
    EPadAxis m_axis;
};

// Ties an attribute prefix to the axis it addresses, so that connecting, settings and pixel ranges
// run over the same table and can't disagree on the pairing.
struct SPadAxis {
    const char* prefix;
    EPadAxis axis;
};
constexpr SPadAxis kPadAxes[] = {{"x_", EPadAxis::kX}, {"y_", EPadAxis::kY}, {"z_", EPadAxis::kZ}};

// The z case leaves the switch and shares the final return, so the function has a reference to
// return whatever value comes in.
CParamControl& ControlOf(Widgets::CParamPadWidgetBase& pad, EPadAxis axis)
{
    switch (axis) {
    case EPadAxis::kX: return pad.GetXControl();
    case EPadAxis::kY: return pad.GetYControl();
    case EPadAxis::kZ: break;
    }
    return pad.GetZControl();
}

} // namespace

// Returns at the first axis that names a parameter, so one connected axis is enough to keep it
// quiet. It logs and nothing more: the element is still built and its result is unchanged.
void CSkinUIElementsHandler::WarnPadNotConnected(const IConstNamedAttributes& attributes, const char* const* prefixes,
                                                 std::size_t count, const char* axes)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (IsPresent(attributes, ParamIdOf(prefixes[i])))
            return;
    }
    Log(1, std::string(m_parser->GetCurrentElementName()) + ", not connected to any parameter (" + axes + ")");
}

// Connects the axes that name a parameter and sets up those that don't. With switches on, a
// connected axis also gets its "enabled" property under its prefix, and an unconnected one is
// disabled.
bool CSkinUIElementsHandler::ConnectPadAxes(Widgets::CParamPadWidgetBase& pad, const IConstNamedAttributes& attributes,
                                            bool switches)
{
    bool result = true;
    for (const SPadAxis& axis : kPadAxes) {
        CParamControl& control = ControlOf(pad, axis.axis);
        if (IsPresent(attributes, ParamIdOf(axis.prefix))) {
            ConnectParamControl(control, attributes, axis.prefix);
            // The call stands to the left of "&& result", so it runs even if an earlier axis
            // failed; the other way round, one failure would skip the remaining exposures.
            if (switches)
                result = CModelAttributeGroups(*m_modelFactory).ExposeEnabled(control, attributes, axis.prefix) && result;
            continue;
        }
        // The scratch pad passes false for switches, so the enabled state of its unconnected axes
        // is left as the widget set it.
        if (switches)
            control.SetEnabled(false);
        // Without a z parameter neither a double click nor "e" opens a dialog.
        if (axis.axis == EPadAxis::kZ)
            pad.SetZEnabled(false);
    }
    return result;
}

// Applies what the pads built on CParamPadWidgetBase have in common. The callers run
// ConnectPadAxes first and then add their own graphics settings.
bool CSkinUIElementsHandler::ApplyPadAttributes(Widgets::CParamPadWidgetBase& pad, const IConstNamedAttributes& attributes)
{
    pad.SetResetModifier(ReadResetModifier(attributes));
    pad.SetReverseWheel(Containers::AttributeEquals(attributes, "reverse_mouse_wheel", "true"));
    pad.SetWheelEndCaptureDelay(Containers::GetAttributeInt(attributes, "mouse_wheel_end_capture_delay_ms", 200));
    bool result = ApplyDefaultKeysEnabled(pad.GetPadKeyboardControl(), attributes);
    static constexpr const char* kPrefixes[] = {"x_", "y_", "z_"};
    WarnPadNotConnected(attributes, kPrefixes, 3, "x, y or z");
    // Unconnected axes get their settings and exposures as well, so a requested "<id>.y_value" is
    // registered even when "y_param_id" is absent.
    for (const SPadAxis& axis : kPadAxes)
        result = ApplyParamControlAttributes(ControlOf(pad, axis.axis), attributes, axis.prefix) && result;
    return result;
}

// Sets the pixel range of each axis and exposes it if it was asked for. The attribute goes in
// first, so that the exposed parameter starts from the range really in use.
bool CSkinUIElementsHandler::ApplyScratchPadPixelRanges(Widgets::CParamPadWidgetBase& pad,
                                                        const IConstNamedAttributes& attributes)
{
    using namespace DataModel::Objects;
    bool result = true;
    for (const SPadAxis& axis : kPadAxes) {
        const std::string property = std::string(axis.prefix) + "pixel_range";
        // Here -1 stands for "not given", so a written -1 also leaves the widget's own range.
        // Other negative values pass: -200 is scaled and set.
        const int range = Containers::GetAttributeInt(attributes, property.c_str(), -1);
        if (range != -1)
            CPadPixelRangeAccess(pad, axis.axis).Set(ScaleElementPixels(range));
        const std::string name = RequestedPropertyName(*m_modelFactory, attributes, property.c_str());
        // Skips the exposure of this axis alone; the attribute above has already been applied.
        if (name.empty())
            continue;
        // The wrapper refers to this object after the loop has moved on, so it lives on the heap
        // and is handed to the skin model, which must keep it as long as the parameter is in use.
        auto* access = new CPadPixelRangeAccess(pad, axis.axis);
        m_modelFactory->GetSkinModel().AddOwnedObject(new CoreUtilities::TDestroyAdapter<CPadPixelRangeAccess>(access));
        auto wrapper = MakeWidgetParamWrapper(*access, &CPadPixelRangeAccess::Get, &CPadPixelRangeAccess::Set, nullptr);
        // The range holds whatever the attribute set, a negative range (a reversed axis) included.
        const double current = access->Get();
        result = RegisterRangedParam(*m_modelFactory, attributes, std::move(wrapper), name, property.c_str(),
                                     HoldingValue({kParamInteger, 0.0, 2147483647.0}, current), current) &&
                 result;
    }
    return result;
}

bool CSkinUIElementsHandler::OnXYZParamScratchPadStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* pad = new Widgets::CParamScratchPad(m_modelFactory->GetSkinModel().GetTimerProvider());
    // Passing false means that this pad exposes no "enabled" property per axis, unlike the
    // joystick and the click pad.
    bool result = ConnectPadAxes(*pad, attributes, false);
    result = ApplyPadAttributes(*pad, attributes) && result;
    result = ApplyScratchPadPixelRanges(*pad, attributes) && result;
    result = ExposePushedState(pad->GetPushableState(), attributes) && result;
    ApplyScaledSize(pad->GetGraphics(), attributes);
    // The attach call comes before "&& result", so the widget is attached even when an earlier
    // step failed; the failure is still returned. The other elements here end the same way.
    return AttachLightWidget(pad, attributes, true, true, true, true, true) && result;
}

// Adds thumb images, margins and a thumb size to the steps shared with the other pads.
bool CSkinUIElementsHandler::OnXYZImageParamJoystickStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* joystick = new Widgets::CGUIImageParamJoystick(m_modelFactory->GetSkinModel().GetTimerProvider());
    bool result = ConnectPadAxes(*joystick, attributes, true);
    result = ApplyPadAttributes(*joystick, attributes) && result;
    Widgets::CImageJoystickGraphics& graphics = joystick->GetGraphics();
    LoadStateImages(*this, attributes, "thumb_image", nullptr, kPushableStateImages,
                    [&graphics](int index, Graphics::ISharedImageResource* image, Graphics::ISharedImageResource* mask) {
                        // The index is passed on as it comes, so the thumb's image slots have to
                        // match the states in kPushableStateImages.
                        graphics.SetThumbImage(index, image, mask);
                    });
    // "margin" is the fallback for both directions. With margin 4 and h_margin 10, the horizontal
    // margin is 10 and the vertical one 4, before scaling.
    const int margin = Containers::GetAttributeInt(attributes, "margin", 0);
    graphics.SetHorizontalMargin(ScaleElementPixels(Containers::GetAttributeInt(attributes, "h_margin", margin)));
    graphics.SetVerticalMargin(ScaleElementPixels(Containers::GetAttributeInt(attributes, "v_margin", margin)));
    // The thumb box is taken as written, without scaling.
    graphics.SetThumbSize(Containers::GetAttributeInt(attributes, "thumb_width", -1),
                          Containers::GetAttributeInt(attributes, "thumb_height", -1));
    ApplyScaledSize(graphics, attributes);
    result = ExposePushedState(joystick->GetPushableState(), attributes) && result;
    return AttachLightWidget(joystick, attributes, true, true, true, true, true) && result;
}

// Goes through the same steps as the joystick but loads no pictures, so its size comes from the
// attributes alone.
bool CSkinUIElementsHandler::OnXYZParamClickPadStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* pad = new Widgets::CGUIInvisibleParamPad(m_modelFactory->GetSkinModel().GetTimerProvider());
    bool result = ConnectPadAxes(*pad, attributes, true);
    result = ApplyPadAttributes(*pad, attributes) && result;
    ApplyScaledSize(pad->GetGraphics(), attributes);
    result = ExposePushedState(pad->GetPushableState(), attributes) && result;
    return AttachLightWidget(pad, attributes, true, true, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnXYParamPadStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* widget = new Widgets::CGUIParamMouseCoordinates();
    // This widget has controls for x and y only and does not use ConnectPadAxes, so its axes are
    // listed here. The pointers refer to controls inside the widget and are used only within this
    // function.
    const std::pair<const char*, CParamControl*> axes[] = {{"x_", &widget->GetXControl()}, {"y_", &widget->GetYControl()}};
    for (const auto& [prefix, control] : axes) {
        if (IsPresent(attributes, ParamIdOf(prefix)))
            ConnectParamControl(*control, attributes, prefix);
    }
    static constexpr const char* kPrefixes[] = {"x_", "y_"};
    WarnPadNotConnected(attributes, kPrefixes, 2, "x or y");
    bool result = true;
    // Runs for both axes, connected or not, after the connections have been requested.
    for (const auto& [prefix, control] : axes)
        result = ApplyParamControlAttributes(*control, attributes, prefix) && result;
    ApplyScaledSize(widget->GetGraphics(), attributes);
    return AttachLightWidget(widget, attributes, true, true, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnXYZoomSelectPadStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* selector = new Widgets::CGUIXYZoomSelector();
    // Six independent controls, each reached through its own prefix. The same table drives the
    // connections and the settings, so a further axis would need just one new entry.
    const std::pair<const char*, CParamControl*> axes[] = {
        {"x_", &selector->GetXControl()},
        {"y_", &selector->GetYControl()},
        {"x_zoom_", &selector->GetXZoomControl()},
        {"y_zoom_", &selector->GetYZoomControl()},
        {"x_offset_", &selector->GetXOffsetControl()},
        {"y_offset_", &selector->GetYOffsetControl()},
    };
    // An axis without a parameter is passed over silently, and unlike the pads above, no warning
    // is logged when none of the six is connected.
    for (const auto& [prefix, control] : axes) {
        if (IsPresent(attributes, ParamIdOf(prefix)))
            ConnectParamControl(*control, attributes, prefix);
    }
    // White is used when no "color" is given.
    selector->GetGraphics().GetRectangle().SetColor(
        Containers::GetAttributeColor(attributes, "color", Core::CColor(255, 255, 255)));
    // The modifier goes to the control that handles the selector's mouse input, not to the six
    // axis controls.
    selector->GetSelectorMouseControl().SetResetModifier(ReadResetModifier(attributes));
    bool result = true;
    for (const auto& [prefix, control] : axes)
        result = ApplyParamControlAttributes(*control, attributes, prefix) && result;
    ApplyScaledSize(selector->GetGraphics(), attributes);
    return AttachLightWidget(selector, attributes, true, true, true, true, true) && result;
}

} // namespace Vesk::AppEngine
