// The attribute groups every parameter widget element shares: the parameter connection, the
// position settings of the viewer configuration, the fine ratio, the state images of pushable
// widgets, the gesture attributes of knob-like controls and the exposures "<id>.<prefix>value",
// "<id>.<prefix>capturing", "<id>.<prefix>positions_count", "<id>.<prefix>zoom",
// "<id>.<prefix>offset", "<id>.<prefix>reverse", "<id>.default_keys_enabled" and "<id>.pushed".

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ModelAttributeReaders.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/ui/RangedParamExposure.h"
#include "framework/appengine/widgets/CParamKnobWidgetBase.h"
#include "framework/appengine/widgets/CPushableImageWidgetGraphics.h"
#include "framework/appengine/widgets/CPushableWidgetState.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/CJoinedText.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/datamodel/controls/CParamViewer.h"
#include "framework/datamodel/objects/CEnumToText.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
using DataModel::Controls::CParamControl;
using DataModel::Controls::CParamViewer;
using DataModel::Controls::IParamViewerConfig;

namespace {

// Accepts a null prefix as an empty one: "x_" with "zoom" gives "x_zoom", null with "zoom" gives
// "zoom".
std::string Prefixed(const char* prefix, const char* name)
{
    return std::string(prefix != nullptr ? prefix : "") + name;
}

// One event for both ends of a control's gesture, which "<id>.<prefix>capturing" follows; owned by
// the skin model, which goes before the widgets.
class CCaptureStateRelay {
public:
    // Registers the same command with both events, so one listener hears the start and the end of
    // a gesture. Both registrations refer to m_relay inside this object.
    explicit CCaptureStateRelay(DataModel::Controls::IParamViewer& viewer) : m_viewer(viewer)
    {
        m_viewer.GetBeginCaptureEventProvider().AddListenerRef(m_relay);
        m_viewer.GetEndCaptureEventProvider().AddListenerRef(m_relay);
    }
    // The viewer's events hold a reference to m_relay, so both registrations must go before the
    // object does. This is why the viewer has to outlive the relay.
    ~CCaptureStateRelay()
    {
        m_viewer.GetEndCaptureEventProvider().RemoveListenerRef(m_relay);
        m_viewer.GetBeginCaptureEventProvider().RemoveListenerRef(m_relay);
    }
    // A copy's command would still point at the first object, and the copy's destructor would
    // remove listeners that it never added.
    CCaptureStateRelay(const CCaptureStateRelay&) = delete;
    CCaptureStateRelay& operator=(const CCaptureStateRelay&) = delete;

    [[nodiscard]] bool IsCapturing() const { return m_viewer.IsCapturing(); }
    [[nodiscard]] Core::IEventProvider& GetEvent() { return m_changed; }

private:
    // Carries no value: whoever listens reads IsCapturing again to learn whether the gesture began
    // or ended.
    void Relay() { m_changed.Notify(); }

    DataModel::Controls::IParamViewer& m_viewer;
    Core::CEventProvider m_changed;
    Core::TCommand<CCaptureStateRelay> m_relay{this, &CCaptureStateRelay::Relay};
};

// The position settings of a viewer configuration as plain accessors for their exposures.
class CPositionsAccess {
public:
    // Holds no values of its own, so a change made directly on the configuration is seen at the
    // next read.
    explicit CPositionsAccess(IParamViewerConfig& config) : m_config(config) {}
    [[nodiscard]] std::int32_t GetPositionsCount() const { return m_config.GetPositionsCount(); }
    void SetPositionsCount(std::int32_t count) { m_config.SetPositionsCount(count); }
    [[nodiscard]] double GetZoom() const { return m_config.GetZoom(); }
    void SetZoom(double zoom) { m_config.SetZoom(zoom); }
    [[nodiscard]] double GetOffset() const { return m_config.GetOffset(); }
    void SetOffset(double offset) { m_config.SetOffset(offset); }

private:
    IParamViewerConfig& m_config;
};

// The pushed flag of a pushable state as a value.
class CPushedAccess {
public:
    explicit CPushedAccess(DataModel::GUIWidgets::CPushableWidgetState& state) : m_state(state) {}
    [[nodiscard]] std::int32_t Get() const { return m_state.IsPushed() ? 1 : 0; }
    // Any value other than 0 counts as pushed, while Get gives back exactly 1 or 0.
    void Set(std::int32_t pushed) { m_state.SetPushed(pushed != 0); }

private:
    DataModel::GUIWidgets::CPushableWidgetState& m_state;
};

// Hands the object to the skin model through an adapter and returns a reference for wiring it up.
// The caller must not delete the object, and the reference is good only while the model keeps it.
template <class Object>
Object& OwnedByModel(CSkinModelFactory& factory, Object* object)
{
    factory.GetSkinModel().AddOwnedObject(new CoreUtilities::TDestroyAdapter<Object>(object));
    return *object;
}

// A ranged property over accessors that the skin model owns (made only when the name is wanted).
template <class Access, class T>
bool ExposeRanged(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const std::string& property,
                  Access*& access, const std::function<Access*()>& make, T (Access::*getter)() const, void (Access::*setter)(T),
                  Core::IEventProvider* provider, const SExposedParamInfo& info)
{
    const std::string name = RequestedPropertyName(factory, attributes, property.c_str());
    // An unwanted property is a success, not an error. The value-to-text object in info has no
    // other taker on this path, so it is freed here; deleting a null one does nothing.
    if (name.empty()) {
        delete info.valueToText;
        return true;
    }
    // The access pointer is shared between the caller's calls. If just zoom and offset are wanted,
    // the positions count call leaves it null, zoom creates the object and offset uses it again;
    // if none is wanted, nothing is made.
    if (access == nullptr)
        access = &OwnedByModel(factory, make());
    auto wrapper = MakeWidgetParamWrapper(*access, getter, setter, provider);
    // The range holds every value the attributes can set, such as an offset beyond 1 or a
    // positions count of -1 (follow the parameter).
    const double current = static_cast<double>((access->*getter)());
    return RegisterRangedParam(factory, attributes, std::move(wrapper), name, property.c_str(), HoldingValue(info, current),
                               current);
}

} // namespace

void CSkinUIElementsHandler::ConnectParamControl(CParamControl& control, const IConstNamedAttributes& attributes,
                                                 const char* prefix)
{
    // Asks for the writable parameter interface, since a control changes its parameter. The prefix
    // selects the axis, so "y_" connects through "y_param_id".
    ConnectWidget<DataModel::ICaptureParam>(control, &control, attributes, "param_id", prefix);
}

void CSkinUIElementsHandler::ConnectParamViewer(CParamViewer& viewer, const IConstNamedAttributes& attributes, const char* prefix)
{
    // Asks for the const interface: a viewer follows the parameter and has no way to write it
    // through this connection.
    ConnectWidget<const DataModel::IConstCaptureParam>(viewer, &viewer, attributes, "param_id", prefix);
}

// Reads the settings and exposes nothing, which lets a configuration that needs no properties of
// its own be set up with this method alone.
void CSkinUIElementsHandler::ApplyParamViewerSettings(IParamViewerConfig& config, const IConstNamedAttributes& attributes,
                                                      const char* prefix)
{
    // The names are only looked up: each is put together on the stack.
    const auto name = [prefix](const char* attribute) { return CoreUtilities::CJoinedText{prefix, attribute}; };
    // An absent count and a written -1 have the same effect: the configuration keeps the count it
    // has.
    const int count = Containers::GetAttributeInt(attributes, name("positions_count").c_str(), -1);
    if (count != -1)
        config.SetPositionsCount(count);
    config.SetResponseCurve(ReadFunctionKind(attributes, name("response_curve").c_str()));
    config.SetReverse(Containers::IsAttributeTrue(attributes, name("reverse").c_str()));
    // Values below 1 are raised to 1, so "0.5" gives a zoom of 1. The offset on the next line is
    // passed on without a limit.
    config.SetZoom(std::max(1.0, Containers::GetAttributeDouble(attributes, name("zoom").c_str(), 1.0)));
    config.SetOffset(Containers::GetAttributeDouble(attributes, name("offset").c_str(), 0.0));
    config.EnablePositionsZoom(Containers::IsAttributeTrue(attributes, name("enable_positions_zoom").c_str()));
    config.SetPositionsZoomBaseFactor(Containers::GetAttributeInt(attributes, name("positions_zoom_base_factor").c_str(), 1));
    // Unlike the positions count above, the -1 for an absent attribute is written to the
    // configuration.
    config.SetMaxPositionsZoom(Containers::GetAttributeInt(attributes, name("max_positions_zoom").c_str(), -1));
    // The scale is logarithmic for "log" alone; any other text, or none, switches it off.
    config.SetLogScale(Containers::AttributeEquals(attributes, name("scale").c_str(), "log"));
    // On unless the attribute says false, the opposite of "reverse" and "enable_positions_zoom",
    // which have to be switched on.
    config.SetUseParameterCurve(!Containers::IsAttributeFalse(attributes, name("use_parameter_curve").c_str()));
}

// Applies the settings first and exposes them afterwards, because the exposed parameters take
// their starting values and ranges from the configuration as it stands then.
bool CSkinUIElementsHandler::ApplyParamPositionAttributes(IParamViewerConfig& config, const IConstNamedAttributes& attributes,
                                                          const char* prefix)
{
    using namespace DataModel::Objects;
    ApplyParamViewerSettings(config, attributes, prefix);
    CSkinModelFactory& factory = *m_modelFactory;
    // "reverse" was read above; this exposes "<id>.<prefix>reverse" (and reads the flag again).
    bool result = CModelAttributeGroups(factory).ExposeReverse(config, attributes, prefix);
    // Starts null and is passed by reference to the three calls below, so they share one access
    // object at most.
    CPositionsAccess* access = nullptr;
    // The lambda holds config by reference and is called, if at all, before this method returns.
    // The object it makes keeps its own reference, so the configuration must outlive the skin
    // model's owned objects.
    const std::function<CPositionsAccess*()> make = [&config]() { return new CPositionsAccess(config); };
    // No change event is passed for the positions count, in contrast to zoom and offset, so this
    // exposure is not notified when the count is changed elsewhere.
    result = ExposeRanged<CPositionsAccess, std::int32_t>(
                 factory, attributes, Prefixed(prefix, "positions_count"), access, make, &CPositionsAccess::GetPositionsCount,
                 &CPositionsAccess::SetPositionsCount, nullptr, {kParamInteger, 0.0, 2147483647.0, nullptr, nullptr}) &&
             result;
    // The zoom reaches the larger of "max_zoom" and the zoom the element starts with.
    const double maxZoom =
        std::max(Containers::GetAttributeDouble(attributes, CoreUtilities::CJoinedText{prefix, "max_zoom"}.c_str(), 10.0),
                 config.GetZoom());
    // With no "max_zoom" and a starting zoom of 16 the upper end is 16, not the default 10; with
    // "max_zoom" 20 and the same start it is 20. Without this the starting zoom could lie outside
    // its own range.
    result = ExposeRanged<CPositionsAccess, double>(factory, attributes, Prefixed(prefix, "zoom"), access, make,
                                                    &CPositionsAccess::GetZoom, &CPositionsAccess::SetZoom,
                                                    &config.GetZoomChangedEvent(), {kParamContinuous, 1.0, maxZoom}) &&
             result;
    // The plain range is 0 to 1 and is widened when the element starts outside it, so an offset of
    // 1.5 is kept.
    result = ExposeRanged<CPositionsAccess, double>(factory, attributes, Prefixed(prefix, "offset"), access, make,
                                                    &CPositionsAccess::GetOffset, &CPositionsAccess::SetOffset,
                                                    &config.GetOffsetChangedEvent(), {kParamContinuous, 0.0, 1.0}) &&
             result;
    return result;
}

// The full set for a control that can be operated: position settings, fine ratio, capture source
// and the value and capturing properties. Pads call it once for each axis with that axis's prefix.
bool CSkinUIElementsHandler::ApplyParamControlAttributes(CParamControl& control, const IConstNamedAttributes& attributes,
                                                         const char* prefix)
{
    bool result = ApplyParamPositionAttributes(control, attributes, prefix);
    // The ratio is 10 when the attribute is absent.
    control.SetFineRatio(Containers::GetAttributeInt(attributes, CoreUtilities::CJoinedText{prefix, "fine_ratio"}.c_str(), 10));
    // Registered whether or not "capturing" was requested, since the skin tracks gestures
    // independently of that property.
    m_skinData->AddCaptureSource(&control);
    result = ExposeControlValueAndCapturing(control, attributes, prefix) && result;
    return result;
}

bool CSkinUIElementsHandler::ExposeControlValueAndCapturing(CParamControl& control, const IConstNamedAttributes& attributes,
                                                            const char* prefix)
{
    using namespace DataModel::Objects;
    CSkinModelFactory& factory = *m_modelFactory;
    bool result = true;
    // The prefix is part of the requested name, so the axes of one pad get separate properties,
    // such as "<id>.x_value" and "<id>.y_value".
    std::string name = RequestedPropertyName(factory, attributes, Prefixed(prefix, "value").c_str());
    if (!name.empty()) {
        // Begin and end capture of the value are the control's gesture; writes go through the
        // control, which clamps them and ignores them while disabled or unconnected.
        using CWrapper = DataModel::TCaptureValueWrapper<CParamControl, IConstParamInfo, CParamInfo, double, double,
                                                         DataModel::DefaultGetValueConverter<double, double, double>>;
        // The casts pick one overload each of GetPosition and SetPosition. The control is passed
        // twice: first as the object read and written, last as the target of the capture calls.
        auto wrapper =
            std::make_unique<CWrapper>(&control, static_cast<double (CParamControl::*)() const>(&CParamControl::GetPosition),
                                       static_cast<void (CParamControl::*)(double)>(&CParamControl::SetPosition),
                                       &control.GetPositionChangedEvent(), &control);
        // The property carries the position between 0 and 1, not the value in the parameter's own
        // units, and it starts from the control's present position.
        result = RegisterExposedParam(factory, attributes, std::move(wrapper), name, "value", {kParamContinuous, 0.0, 1.0},
                                      control.GetPosition(), true);
    }
    const std::string capturing = Prefixed(prefix, "capturing");
    name = RequestedPropertyName(factory, attributes, capturing.c_str());
    if (!name.empty()) {
        // Made only when the property is wanted, so that a control without it gets no extra
        // listeners.
        auto& relay = OwnedByModel(factory, new CCaptureStateRelay(control));
        using CWrapper = DataModel::TConstCaptureValueWrapper<CCaptureStateRelay, IConstParamInfo, CParamInfo, bool,
                                                              DataModel::DefaultGetValueConverter<bool, double, bool>>;
        // A const wrapper with no setter: a skin can watch the gesture through this property but
        // can't start or end one.
        auto wrapper = std::make_unique<CWrapper>(&relay, &CCaptureStateRelay::IsCapturing, &relay.GetEvent(), nullptr);
        // The call is placed before "&& result" so that an earlier failure with "value" does not
        // keep "capturing" from being registered.
        result = RegisterExposedParam(factory, attributes, std::move(wrapper), name, "capturing", {kParamBoolean, 0.0, 1.0},
                                      relay.IsCapturing() ? 1.0 : 0.0, true) &&
                 result;
    }
    return result;
}

// The counterpart of ApplyParamControlAttributes for widgets that only show a parameter. It takes
// no prefix, exposes the value as read-only and has no fine ratio or capture state.
bool CSkinUIElementsHandler::ApplyParamMeterAttributes(CParamViewer& viewer, const IConstNamedAttributes& attributes)
{
    using namespace DataModel::Objects;
    bool result = ApplyParamPositionAttributes(viewer, attributes, "");
    // The viewer is cast to the base class that the getter is named from, so that the object and
    // the member pointer agree in type when the template is resolved.
    result =
        ExposeWidgetConstParam(*m_modelFactory, attributes, "value", static_cast<DataModel::Controls::CBaseParamViewer&>(viewer),
                               &DataModel::Controls::CBaseParamViewer::GetPosition, &viewer.GetPositionChangedEvent(),
                               {kParamContinuous, 0.0, 1.0}, false) &&
        result;
    return result;
}

// Exposes the pushed flag as a writable boolean, so a skin can both follow the widget's state and
// set it.
bool CSkinUIElementsHandler::ExposePushedState(DataModel::GUIWidgets::CPushableWidgetState& state,
                                               const IConstNamedAttributes& attributes)
{
    using namespace DataModel::Objects;
    const std::string name = RequestedPropertyName(*m_modelFactory, attributes, "pushed");
    // Leaving here comes before anything is allocated, so an unwanted property costs nothing and
    // needs no cleanup.
    if (name.empty())
        return true;
    auto& access = OwnedByModel(*m_modelFactory, new CPushedAccess(state));
    // The state's own event is passed, so changes made by the mouse or keys reach the property as
    // well as those written through it.
    auto wrapper = MakeWidgetParamWrapper(access, &CPushedAccess::Get, &CPushedAccess::Set, &state.GetPushedChangedEvent());
    return RegisterExposedParam(*m_modelFactory, attributes, std::move(wrapper), name, "pushed",
                                {kParamBoolean, 0.0, 1.0, new CEnumToText("up;down"), "Pushed"}, access.Get(), false);
}

bool CSkinUIElementsHandler::ApplyDefaultKeysEnabled(Core::IEnable& keyboard, const IConstNamedAttributes& attributes)
{
    // The prefix is joined with "enabled", which gives the attribute and property name
    // "default_keys_enabled".
    return CModelAttributeGroups(*m_modelFactory).ExposeEnabled(keyboard, attributes, "default_keys_");
}

// Sets how the mouse works the widget. Absent attributes give the normal wheel direction, a delay
// of 200 ms before a wheel gesture ends, and vertical dragging.
void CSkinUIElementsHandler::ApplyKnobGestureAttributes(DataModel::GUIWidgets::CParamKnobWidgetBase& widget,
                                                        const IConstNamedAttributes& attributes)
{
    widget.SetResetModifier(ReadResetModifier(attributes));
    widget.SetReverseWheel(Containers::AttributeEquals(attributes, "reverse_mouse_wheel", "true"));
    widget.SetWheelEndCaptureDelay(Containers::GetAttributeInt(attributes, "mouse_wheel_end_capture_delay_ms", 200));
    widget.SetHorizontal(Containers::AttributeEquals(attributes, "orientation", "horizontal"));
}

void CSkinUIElementsHandler::ApplyPixelRange(DataModel::GUIWidgets::CParamKnobWidgetBase& widget,
                                             const IConstNamedAttributes& attributes)
{
    // An absent range and a written -1 both keep the widget's default. Other values are scaled to
    // whole pixels first.
    const int range = Containers::GetAttributeInt(attributes, "pixel_range", -1);
    if (range != -1)
        widget.SetPixelRange(ScalePixels(range));
}

int CSkinUIElementsHandler::ReadResetModifier(const IConstNamedAttributes& attributes)
{
    // Modifier keys: 0 Option, 3 Control.
    return Containers::AttributeEquals(attributes, "reset_modifier_key", "ctrl") ? 3 : 0;
}

// Scales and rounds to the nearest whole pixel, with halves going away from zero so that a range
// and its reverse keep the same length. At a factor of 1.5, 5 gives 7.5 and then 8, and -5 gives
// -7.5 and then -8; adding 0.5 to both would turn -7.5 into -7.
double CSkinUIElementsHandler::ScalePixels(double pixels) const
{
    const double scaled = pixels * GetPixelScaleFactor();
    return std::trunc(scaled + (scaled < 0 ? -0.5 : 0.5));
}

bool CSkinUIElementsHandler::LoadPushableStateImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& drawer,
                                                     const IConstNamedAttributes& attributes)
{
    struct SState {
        const char* suffix;
        int index;
    };
    // The index is the drawer's slot and does not follow the order of loading: the plain image
    // goes to slot 1 and the disabled one to slot 0. A null suffix marks the plain image.
    static constexpr SState kStates[] = {{nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}, {"_pushed", 4}};
    // Read once before the loop, so that all five states are loaded with the same choices.
    const SPictureChoices choices = ReadPictureChoices(attributes);
    for (const SState& state : kStates) {
        Graphics::ISharedImageResource* image = nullptr;
        Graphics::ISharedImageResource* mask = nullptr;
        // The plain image is looked up by "image" alone. The null suffix must not get into the
        // list of name parts, so this state has its own call.
        if (state.suffix == nullptr)
            LoadImageAndMasks(attributes, {"image"}, choices, image, mask);
        else
            LoadImageAndMasks(attributes, {"image", state.suffix}, choices, image, mask);
        // A state without a picture leaves its slot untouched. The drawer then doesn't receive the
        // mask either, so a mask that was loaded alone is freed here; a null one is harmless to
        // delete.
        if (image != nullptr)
            drawer.SetImage(state.index, image, mask);
        else
            delete mask;
    }
    // Runs after the loop, when the pictures that the size depends on are in their slots.
    drawer.UpdateSize();
    // A state without a picture is allowed, so missing images do not make the element fail.
    return true;
}

} // namespace Vesk::AppEngine
