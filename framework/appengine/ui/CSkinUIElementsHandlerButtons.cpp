// The parameter buttons (IMAGE_PARAM_BUTTON, INVISIBLE_PARAM_BUTTON), which step their parameter
// through its positions, and the momentary switches (IMAGE_PARAM_TOGGLE_SWITCH,
// INVISIBLE_PARAM_TOGGLE_SWITCH). All close with the default end handler.

#include <string>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/WidgetPropertyExposure.h"
#include "framework/appengine/widgets/CGUIImageParamButton.h"
#include "framework/appengine/widgets/CGUIImageParamToggleSwitch.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/graphics/ISharedImageResource.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
namespace Widgets = DataModel::GUIWidgets;

namespace {

// Treats a missing attribute and an empty one alike: id="" gives false, just as no id does.
bool HasValue(const IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr && *value != '\0';
}

// The loop flag of a parameter button as an integer value for its exposure.
class CLoopAccess {
public:
    // Exists because ExposeWidgetParam works with a getter and a setter on one object, while the
    // control's loop flag is a bool and the exposed value is an integer.
    explicit CLoopAccess(Widgets::CButtonUserControl& control) : m_control(control) {}
    [[nodiscard]] std::int32_t Get() const { return m_control.GetLoop() ? 1 : 0; }
    // Any nonzero value switches looping on, so Set(5) is read back by Get as 1.
    void Set(std::int32_t loop) { m_control.SetLoop(loop != 0); }

private:
    // A reference, not ownership: the control must still exist whenever the exposed property is
    // read or written.
    Widgets::CButtonUserControl& m_control;
};

} // namespace

// Publishes the loop flag under the name the element asks for. The callers run this only for
// elements with a non-empty id.
bool CSkinUIElementsHandler::ExposeButtonLoop(Widgets::CButtonUserControl& control, const IConstNamedAttributes& attributes)
{
    using namespace DataModel::Objects;
    // Not asking for the property is no failure, so this returns true and creates no adapter.
    if (RequestedPropertyName(*m_modelFactory, attributes, "loop").empty())
        return true;
    // The exposure works on this adapter after the handler has returned, so it cannot be a local
    // variable. The skin model takes it over through the destroy adapter, which ties its lifetime
    // to the model.
    auto* access = new CLoopAccess(control);
    m_modelFactory->GetSkinModel().AddOwnedObject(new CoreUtilities::TDestroyAdapter<CLoopAccess>(access));
    // The texts are listed in value order, 0 as "false" and 1 as "true", matching Get. The null
    // stands where other exposures pass a change event, so a loop change made directly on the
    // control is not announced through this property.
    return ExposeWidgetParam(*m_modelFactory, attributes, "loop", *access, &CLoopAccess::Get, &CLoopAccess::Set, nullptr,
                             {kParamBoolean, 0.0, 1.0, new CEnumToText("false;true"), "Loop"});
}

bool CSkinUIElementsHandler::OnImageParamButtonStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* button = new Widgets::CGUIImageParamButton();
    ConnectParamControl(button->GetControl(), attributes, "");
    // Without images_count the strip is taken to hold two frames, enough for an on/off parameter.
    const int frames = Containers::GetAttributeInt(attributes, "images_count", 2);
    button->SetImageCount(frames);
    Widgets::CParamKnobGraphics& graphics = button->GetGraphics();
    // Only the exact choice "horizontal" sets this; a missing or different value leaves the frames
    // stacked the other way.
    graphics.SetHorizontal(Containers::AttributeEquals(attributes, "image_orientation", "horizontal"));
    // Looping is on unless the attribute says false, so leaving it out gives a button that wraps
    // round.
    button->SetLoop(!Containers::IsAttributeFalse(attributes, "loop"));
    button->GetUserControl().SetResetModifier(ReadResetModifier(attributes));
    bool result = ApplyParamControlAttributes(button->GetControl(), attributes, "");
    result = ApplyDefaultKeysEnabled(button->GetUserControl().GetKeysEnable(), attributes) && result;
    // Pairs each attribute suffix with its picture slot. The slots do not follow the order of the
    // table: the plain image goes to slot 1, while "_disabled" goes to slot 0 and "_hover" to slot
    // 3. The numbers must agree with the indices the knob graphics use.
    static constexpr std::pair<const char*, int> kStates[] = {
        {nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}, {"_pushed", 4}};
    const SPictureChoices choices = ReadPictureChoices(attributes);
    for (const auto& [suffix, index] : kStates) {
        // Both pointers start as null on every pass, so a state without a picture cannot pick up
        // the one loaded for the state before it.
        Graphics::ISharedImageResource* image = nullptr;
        Graphics::ISharedImageResource* mask = nullptr;
        // The plain image has a null suffix, which must not get into the list of name parts.
        if (suffix == nullptr)
            LoadImageAndMasks(attributes, {"image"}, choices, image, mask);
        else
            LoadImageAndMasks(attributes, {"image", suffix}, choices, image, mask);
        // A mask is of use only together with its image. If a mask was loaded alone, no slot
        // receives it and it is deleted here; deleting null does nothing.
        if (image != nullptr)
            graphics.SetImage(index, image, mask);
        else
            delete mask;
    }
    // Runs once all the states are in place, so that the size is worked out from the complete set
    // of pictures.
    graphics.UpdateSize();
    // Published properties are tied to the element's id, so without one both steps are skipped and
    // the result is untouched.
    if (HasValue(attributes, "id")) {
        result = ExposePushedState(button->GetPushableState(), attributes) && result;
        result = ExposeButtonLoop(button->GetUserControl(), attributes) && result;
    }
    // Attaching comes first in the expression, so the widget joins the skin even if an earlier
    // step failed; the failure is still returned.
    return AttachLightWidget(button, attributes, true, false, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnInvisibleParamButtonStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* button = new Widgets::CGUIInvisibleParamButton();
    ConnectParamControl(button->GetControl(), attributes, "");
    button->SetLoop(!Containers::IsAttributeFalse(attributes, "loop"));
    bool result = ApplyParamControlAttributes(button->GetControl(), attributes, "");
    result = ApplyDefaultKeysEnabled(button->GetUserControl().GetKeysEnable(), attributes) && result;
    // There are no pictures to give the button a size, so its active area comes from the size
    // attributes.
    ApplyScaledSize(button->GetGraphics(), attributes);
    if (HasValue(attributes, "id")) {
        result = ExposePushedState(button->GetPushableState(), attributes) && result;
        result = ExposeButtonLoop(button->GetUserControl(), attributes) && result;
    }
    // The fourth argument is true here and false for the image button, the place where
    // BuildActionButton passes its invisible flag.
    return AttachLightWidget(button, attributes, true, true, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnImageParamToggleSwitchStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* toggle = new Widgets::CGUIImageParamToggleSwitch();
    // The control attributes are applied before the parameter is connected, the reverse of the
    // order used by the parameter buttons above.
    bool result = ApplyParamControlAttributes(toggle->GetControl(), attributes, "");
    result = ApplyDefaultKeysEnabled(toggle->GetUserControl().GetKeysEnable(), attributes) && result;
    ConnectParamControl(toggle->GetControl(), attributes, "");
    result = LoadPushableStateImages(toggle->GetGraphics(), attributes) && result;
    // Called without testing for an id first, unlike in the parameter buttons.
    result = ExposePushedState(toggle->GetPushableState(), attributes) && result;
    return AttachLightWidget(toggle, attributes, true, false, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnInvisibleParamToggleSwitchStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* toggle = new Widgets::CGUIInvisibleParamToggleSwitch();
    bool result = ApplyParamControlAttributes(toggle->GetControl(), attributes, "");
    result = ApplyDefaultKeysEnabled(toggle->GetUserControl().GetKeysEnable(), attributes) && result;
    ConnectParamControl(toggle->GetControl(), attributes, "");
    ApplyScaledSize(toggle->GetGraphics(), attributes);
    // With result on the right of &&, the pushed state is published whatever happened before, and
    // an earlier failure is kept.
    result = ExposePushedState(toggle->GetPushableState(), attributes) && result;
    return AttachLightWidget(toggle, attributes, true, true, true, true, true) && result;
}

} // namespace Vesk::AppEngine
