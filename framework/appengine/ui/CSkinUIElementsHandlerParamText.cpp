// The elements that show a parameter as text: PARAM_TEXT (display only), PARAM_TEXT_EDIT_BOX (a
// native field that edits the parameter through its text) and PARAM_TEXT_CONTROL (the text, with
// the gestures of an invisible knob and a text colour per widget state).

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/widgets/CGUIParamTextControl.h"
#include "framework/appengine/widgets/CGUIParamTextWidget.h"
#include "framework/appengine/widgets/CGUISysParamTextEditBox.h"
#include "framework/appengine/widgets/WidgetStateValues.h"
#include "framework/core/containers/NamedAttributeReaders.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
namespace Widgets = DataModel::GUIWidgets;

// Failures are gathered rather than stopping the work: each later call stands to the left of "&&
// result", so the converter attributes are still read and the widget is still attached after an
// earlier step has failed. The caller then gets false with the element in place.
bool CSkinUIElementsHandler::OnParamTextStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* text = new Widgets::CGUIParamTextWidget(nullptr, true, false);
    // The viewer is connected through the const parameter interface, which fits an element that
    // only displays. The edit box below asks for the writable ICaptureParam instead.
    ConnectWidget<const DataModel::IConstCaptureParam>(text->GetViewer(), &text->GetViewer(), attributes, "param_id");
    bool result = ApplyTextAttributes(text->GetGraphics(), attributes);
    result =
        CModelAttributeGroups(*m_modelFactory).ReadContentAttributes(text->GetViewer().GetConverter(), attributes, "") && result;
    return AttachTextWidget(text, text->GetGraphics(), attributes, false) && result;
}

// Unlike the two other handlers, this one doesn't go through AttachTextWidget: the box gets its
// look and placement from ApplyEditBoxAttributes, and its inner text control carries the link to
// the parameter.
bool CSkinUIElementsHandler::OnParamTextEditBoxStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* box = new Widgets::CGUISysParamTextEditBox();
    DataModel::Controls::CParamTextControl& control = box->GetTextControl();
    ConnectWidget<DataModel::ICaptureParam>(control, &control, attributes, "param_id");
    bool result = CModelAttributeGroups(*m_modelFactory).ReadContentAttributes(control.GetConverter(), attributes, "");
    result = ApplyEditBoxAttributes(*box, attributes) && result;
    // The control is registered after its parameter and converter are set up, and also when one of
    // the attribute steps returned false.
    m_skinData->AddCaptureSource(&control);
    return result;
}

// One widget holds two parts that are connected separately: the control, which takes the gestures,
// and the viewer, which turns the value into text. Both connections are needed, since without the
// second the gestures would have no text to go with them.
bool CSkinUIElementsHandler::OnParamTextControlStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* text = new Widgets::CGUIParamTextControl(nullptr, m_modelFactory->GetSkinModel().GetTimerProvider(), true, false);
    // Only an explicit false turns fine editing off; an absent attribute leaves the widget's own
    // setting alone.
    if (Containers::IsAttributeFalse(attributes, "fine_edit_dialog_enabled"))
        text->SetFineEditEnabled(false);
    ConnectParamControl(text->GetControl(), attributes, "");
    ConnectWidget<const DataModel::IConstCaptureParam>(text->GetViewer(), &text->GetViewer(), attributes, "param_id");
    Graphics::CTextDrawer& drawer = text->GetGraphics().GetTextDrawer();
    bool result = ApplyTextAttributes(drawer, attributes);
    result =
        CModelAttributeGroups(*m_modelFactory).ReadContentAttributes(text->GetViewer().GetConverter(), attributes, "") && result;
    text->SetResetModifier(ReadResetModifier(attributes));
    text->SetReverseWheel(Containers::AttributeEquals(attributes, "reverse_mouse_wheel", "true"));
    text->SetWheelEndCaptureDelay(Containers::GetAttributeInt(attributes, "mouse_wheel_end_capture_delay_ms", 200));
    ApplyTextStateColors(text->GetGraphics(), attributes);
    ApplyPixelRange(*text, attributes);
    // True is passed for exactly "horizontal"; an absent attribute or any other text gives false.
    text->SetOrientation(Containers::AttributeEquals(attributes, "orientation", "horizontal"));
    result = ApplyParamControlAttributes(text->GetControl(), attributes, "") && result;
    return AttachTextWidget(text, drawer, attributes, true) && result;
}

// Each state colour falls back along a chain, so a skin need only name the states that differ.
// With text_color_hover="red" alone, hovered, focused and pushed are all red, while disabled keeps
// the normal colour.
void CSkinUIElementsHandler::ApplyTextStateColors(Widgets::CTextControlGraphics& graphics,
                                                  const IConstNamedAttributes& attributes)
{
    namespace State = DataModel::GUIWidgets::PushableWidget;
    const Core::CColor normal = GetTextColor();
    const Core::CColor disabled = Containers::GetAttributeColor(attributes, "text_color_disabled", normal);
    const Core::CColor hovered = Containers::GetAttributeColor(attributes, "text_color_hover", normal);
    // Focus falls back to hover and pushed to focus, so these reads must stay in this order.
    const Core::CColor focused = Containers::GetAttributeColor(attributes, "text_color_focus", hovered);
    const Core::CColor pushed = Containers::GetAttributeColor(attributes, "text_color_pushed", focused);
    graphics.SetStateColor(State::kNormal, normal);
    graphics.SetStateColor(State::kDisabled, disabled);
    graphics.SetStateColor(State::kHovered, hovered);
    graphics.SetStateColor(State::kFocused, focused);
    graphics.SetStateColor(State::kPushed, pushed);
}

} // namespace Vesk::AppEngine
