// The elements that show text: TEXT (a fixed text or a string object), TEXT_FIELD (a string object
// edited in a small dialog), TEXT_EDIT_BOX (a native field on a string object), and the text
// drawer and edit-box attribute groups they share with the parameter text elements.

#include <string>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/FontColorExposure.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/widgets/CGUIStringViewer.h"
#include "framework/appengine/widgets/CGUISysStringEditBox.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/graphics/CTextDrawer.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/light/CTextLightWidget.h"
#include "framework/gui/windows/IWindow.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
namespace Widgets = DataModel::GUIWidgets;

namespace {

// An empty text counts as not given, so string_id="" or background_color="" behaves like leaving
// the attribute out.
bool IsPresentAndNotEmpty(const IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr && *value != '\0';
}

// "left" 0, "right" 2, anything else centre.
int ReadTextAlignment(const IConstNamedAttributes& attributes, const char* name, const char* start, const char* end)
{
    // The caller supplies the two words, so the same codes serve both directions: "top" gives 0
    // and "bottom" 2 for the vertical alignment. A missing or misspelt value centres.
    if (Containers::AttributeEquals(attributes, name, start))
        return 0;
    if (Containers::AttributeEquals(attributes, name, end))
        return 2;
    return 1;
}

} // namespace

// Gives the number of device pixels per logical pixel for the text drawer, even while no native
// view exists yet.
double CSkinUIElementsHandler::GetDeviceScale() const
{
    // The first of: the element's window, the base frame's native view, the skin's hosting view
    // that already exists natively.
    const GUI::ISystemObject* candidates[] = {GetContainerFrame().window, m_baseState.m_containerFrame.widget, m_hostingWidget};
    for (const GUI::ISystemObject* candidate : candidates) {
        // A candidate that is null or not yet created natively is passed over so that a later one
        // can answer. The order of the array is thus the order of preference.
        if (candidate != nullptr && candidate->IsCreated())
            return candidate->GetBackingScaleFactor();
    }
    // The skin's scale is its zoom times the screen's backing scale.
    const double zoom = m_skinData->GetZoom();
    // Dividing the zoom out leaves the screen's part: a scale factor of 3.0 at zoom 1.5 gives 2.0.
    // A zoom of zero or less cannot be divided by and gives 1.0.
    return zoom > 0 ? m_skinData->GetScaleFactor() / zoom : 1.0;
}

// Font, colour and escapement come from the handler's current style, not from the attributes
// directly, so BeginElementStyle must have run for the element first, as the element methods below
// do.
bool CSkinUIElementsHandler::ApplyTextAttributes(Graphics::CTextDrawer& drawer, const IConstNamedAttributes& attributes)
{
    drawer.SetAutoSizeBoth(false);
    drawer.SetBackingScaleFactor(GetDeviceScale());
    drawer.SetFont(GetTextStyle().font);
    drawer.SetTextColor(GetTextColor());
    // The presence of a text decides, not whether it names a valid colour. It makes the drawer
    // opaque here and decides below whether the background colour is exposed.
    const bool background = IsPresentAndNotEmpty(attributes, "background_color");
    if (background)
        drawer.SetBackgroundColor(Containers::GetAttributeColor(attributes, "background_color", Core::CColor()));
    drawer.SetTransparent(!background);
    // Any other value, or none, leaves the drawer's transform as it was. The fit modes below work
    // the same way.
    if (Containers::AttributeEquals(attributes, "text_transform", "lowercase"))
        drawer.SetTextTransform(Graphics::kTextTransformLowercase);
    else if (Containers::AttributeEquals(attributes, "text_transform", "uppercase"))
        drawer.SetTextTransform(Graphics::kTextTransformUppercase);
    static constexpr std::pair<const char*, int> kFits[] = {
        {"truncate", Graphics::kFitTruncate}, {"ellipsis", Graphics::kFitEllipsis}, {"abbreviate", Graphics::kFitAbbreviate}};
    for (const auto& [name, mode] : kFits) {
        if (Containers::AttributeEquals(attributes, "fit_text", name))
            drawer.SetFitMode(mode);
    }
    Graphics::TextPlacement placement;
    // Text is kept on a single line unless multiline reads as true. Word breaking is a separate
    // flag, so word_break alone does not lift the single-line restriction.
    placement.flags = (Containers::IsAttributeTrue(attributes, "multiline") ? 0 : Graphics::TextPlacement::kSingleLine) |
                      (Containers::IsAttributeTrue(attributes, "word_break") ? Graphics::TextPlacement::kWordBreak : 0);
    placement.horizontalAlignment = ReadTextAlignment(attributes, "text_h_align", "left", "right");
    placement.verticalAlignment = ReadTextAlignment(attributes, "text_v_align", "top", "bottom");
    placement.angle = GetFontEscapement();
    drawer.SetTextPlacement(placement);

    bool result = ExposeFontProperties(*m_modelFactory, attributes, drawer, GetPixelScaleFactor());
    // The colour properties are exposed only for an element with an id, whereas the font exposure
    // above is called in either case. Each exposure runs even if the one before it failed.
    if (IsPresentAndNotEmpty(attributes, "id")) {
        result = ExposeColorProperties(*m_modelFactory, "text_color", attributes, drawer, &Graphics::CTextDrawer::GetTextColor,
                                       &Graphics::CTextDrawer::SetTextColor) &&
                 result;
        if (background)
            result =
                ExposeColorProperties(*m_modelFactory, "background_color", attributes, drawer,
                                      &Graphics::CTextDrawer::GetBackgroundColor, &Graphics::CTextDrawer::SetBackgroundColor) &&
                result;
    }
    return result;
}

// Styles, sizes and places a native edit box. Like ApplyTextAttributes it reads the current style,
// so BeginElementStyle has to come first.
bool CSkinUIElementsHandler::ApplyEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const IConstNamedAttributes& attributes)
{
    box.SetTextColor(GetTextColor());
    // The colours fall back in steps: background_edit_color, then background_color, then the box's
    // own background. With only background_color given, the frame and the edit area therefore
    // share one colour.
    const Core::CColor background = Containers::GetAttributeColor(attributes, "background_color", box.GetBackgroundColor());
    box.SetBackgroundColor(background);
    box.SetEditBackgroundColor(Containers::GetAttributeColor(attributes, "background_edit_color", background));
    box.SetBordered(!Containers::IsAttributeFalse(attributes, "show_edges"));
    // Unlike the drawn text, a missing or unknown value does not centre here but keeps the
    // alignment the box already has.
    if (Containers::AttributeEquals(attributes, "text_h_align", "left"))
        box.SetAlignment(0);
    else if (Containers::AttributeEquals(attributes, "text_h_align", "right"))
        box.SetAlignment(2);
    else if (Containers::AttributeEquals(attributes, "text_h_align", "center"))
        box.SetAlignment(1);
    box.SetSelectOnFocus(Containers::IsAttributeTrue(attributes, "select_on_focus"));
    box.SetFont(GetTextStyle().font);
    box.SetChangeOnType(Containers::IsAttributeTrue(attributes, "change_on_type"));
    bool result = ApplyNativeWidgetAttributes(&box, attributes, true);
    // The size is applied before placing, because the placement is told to take both width and
    // height from the box.
    ApplySystemWidgetSize(box, attributes);
    // The call stands before "&& result" so that the box is placed, and handed to the skin data if
    // it has no native view yet, even when an attribute failed.
    result = PlaceNativeWidget(&box, attributes, false, true, true, true, true) && result;
    return ExposeFontProperties(*m_modelFactory, attributes, box, GetPixelScaleFactor()) && result;
}

// ApplyTextDrawerSize reports which of the two dimensions were given, and AttachLightWidget then
// takes just those from the widget. The callers apply the text attributes to the drawer
// beforehand. The final true registers the widget with the skin data, which thereby owns it.
bool CSkinUIElementsHandler::AttachTextWidget(GUI::ILightWidget* widget, Graphics::CTextDrawer& drawer,
                                              const IConstNamedAttributes& attributes, bool mouseSensitive)
{
    bool widthGiven = false;
    bool heightGiven = false;
    ApplyTextDrawerSize(drawer, attributes, widthGiven, heightGiven);
    return AttachLightWidget(widget, attributes, mouseSensitive, false, widthGiven, heightGiven, true);
}

// A string_id makes a viewer connected to that string object; without one a plain text widget
// shows "value", or nothing if that is missing. Both paths then share the same attributes and
// attachment.
bool CSkinUIElementsHandler::OnTextStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    if (!IsPresentAndNotEmpty(attributes, "string_id")) {
        auto* text = new GUI::LightWidgets::CTextLightWidget(true, false);
        const char* value = attributes.GetValue("value");
        text->GetTextValue().SetValue(value != nullptr ? value : "");
        // The result is kept and combined only after attaching. A failed attribute is reported but
        // does not leave the new widget without a parent and an owner.
        const bool result = ApplyTextAttributes(text->GetGraphics(), attributes);
        return AttachTextWidget(text, text->GetGraphics(), attributes, false) && result;
    }
    auto* viewer = new Widgets::CGUIStringViewer(nullptr, true, false);
    ConnectViewer("string_id", viewer->GetViewer(), attributes, "");
    const bool result = ApplyTextAttributes(viewer->GetGraphics(), attributes);
    return AttachTextWidget(viewer, viewer->GetGraphics(), attributes, false) && result;
}

// Differs from a connected TEXT in holding an editing control, connected through ICaptureString,
// and in being mouse sensitive by default so that it can be clicked.
bool CSkinUIElementsHandler::OnTextFieldStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* field = new Widgets::CGUIStringEditableViewer(nullptr, true, false);
    ConnectWidget<DataModel::ICaptureString>(field->GetControl(), &field->GetControl(), attributes, "string_id");
    const bool result = ApplyTextAttributes(field->GetGraphics(), attributes);
    const bool attached = AttachTextWidget(field, field->GetGraphics(), attributes, true);
    // The control is registered as a capture source even if attaching or an attribute failed,
    // since the widget belongs to the skin data by then.
    m_skinData->AddCaptureSource(&field->GetControl());
    return attached && result;
}

// The box is a native widget, so it goes through ApplyEditBoxAttributes, which also places it, and
// not through a text drawer and AttachTextWidget.
bool CSkinUIElementsHandler::OnTextEditBoxStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* box = new Widgets::CGUISysStringEditBox();
    ConnectWidget<DataModel::ICaptureString>(box->GetStringControl(), &box->GetStringControl(), attributes, "string_id");
    const bool result = ApplyEditBoxAttributes(*box, attributes);
    m_skinData->AddCaptureSource(&box->GetStringControl());
    return result;
}

} // namespace Vesk::AppEngine
