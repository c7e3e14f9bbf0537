// The WINDOW and VSML_WINDOW elements: a top-level window of the toolkit with its frame style, a
// controller that creates it lazily, keeps its position and modality and publishes its properties,
// and its content built inside it as a WIDGET (or, for VSML_WINDOW, a VSML_WIDGET sub-skin) named
// "<id>.content".

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/CWindowController.h"
#include "framework/appengine/ui/FontColorExposure.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/ui/WidgetPropertyExposure.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/events/TReturnCommand.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/gui/windows/CGenericWindow.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;

namespace {

// Separates the attributes that are on until the document turns them off from the opt-in ones,
// which are read with IsAttributeTrue. A value that reads as neither true nor false therefore
// counts as on here.
bool NotFalse(const IConstNamedAttributes& attributes, const char* name)
{
    return !Containers::IsAttributeFalse(attributes, name);
}

using CTitleWrapper = DataModel::TCaptureValueWrapper<GUI::CWindowBase, DataModel::Objects::IConstStringInfo,
                                                      DataModel::Objects::CStringInfo, const char*, const char*,
                                                      DataModel::DefaultGetValueConverter<const char*, const char*, const char*>>;

// Puts the window's title into the model as a string only when RequestedPropertyName gives a name
// for it. An empty name means there is nothing to expose and counts as success.
bool ExposeTitle(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, GUI::CWindowBase& window)
{
    const std::string name = RequestedPropertyName(factory, attributes, "title");
    if (name.empty())
        return true;
    auto object =
        std::make_unique<CTitleWrapper>(&window, &GUI::CWindowBase::GetTitle, &GUI::CWindowBase::SetTitle, nullptr, nullptr);
    // The record starts with the window's current title as its value, so the title has to be set
    // on the window before this runs. The metadata attributes are read afterwards and go on top of
    // these defaults.
    object->GetInfoRecord().CopyFrom(DataModel::Objects::CStringInfo(name.c_str(), nullptr, window.GetTitle()));
    const bool read = CModelAttributeGroups(factory).ReadSubObjectMetadata(object->GetInfoRecord(), attributes, "title");
    // The string is added even when reading its metadata failed; the failure shows only in the
    // result. release() hands the wrapper over, so it must not be touched after this line.
    const bool added = factory.GetSkinModel().AddString(name.c_str(), object.release(), &factory.GetRequiredSet(), 1);
    return read && added;
}

// Turns an opacity text into a factor from 0 to 1. "50%" gives 50 * 0.01 = 0.5, "0.5" stays 0.5,
// and "1.7" is cut to 1. A text without a leading number falls back to fully opaque: 1 for "abc",
// and 100 * 0.01 = 1 for "%".
double ReadOpacity(const char* text)
{
    const bool percent = std::strchr(text, '%') != nullptr;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text)
        value = percent ? 100.0 : 1.0;
    if (percent)
        value *= 0.01;
    return value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
}

} // namespace

// Derives the attributes of the content element from those of the window element. Both the build
// handlers and PreParseVsmlWindow use it, so the two passes see the content under the same id.
// Whatever copy held before is replaced.
void CSkinUIElementsHandler::MakeWindowContentAttributes(Containers::CNamedAttributes& copy,
                                                         const IConstNamedAttributes& attributes, bool window)
{
    copy = Containers::CNamedAttributes(attributes);
    const char* id = attributes.GetValue("id");
    // An id of "main" becomes "main.content", which keeps the content apart from the window in the
    // model. A missing or empty id is left as it is.
    if (id != nullptr && *id != '\0')
        copy.SetValue("id", (std::string(id) + ".content").c_str());
    // Visibility, opacity and position are applied to the window through its controller. Left in
    // the copy, they would be applied a second time to the content inside it.
    for (const char* name : {"display", "visible", "opacity", "h_position", "v_position"})
        copy.RemoveValue(name);
    copy.SetValue("mouse_sensitive", "true");
    if (window) {
        // Only a default: a value the document gives for anti_flicker or buffered, even an empty
        // one, is kept.
        if (copy.GetValue("anti_flicker") == nullptr)
            copy.SetValue("anti_flicker", "false");
        if (copy.GetValue("buffered") == nullptr)
            copy.SetValue("buffered", "false");
    }
}

// Collects the frame style into one bit mask and sets it in a single call. When no opt-out
// attribute reads as false, no opt-in one reads as true and there is no background colour, the
// mask is 0x1 + 0x2 + 0x4 + 0x10 + 0x20 + 0x100 = 0x137.
void CSkinUIElementsHandler::ApplyWindowStyle(GUI::CGenericWindow& window, const IConstNamedAttributes& attributes)
{
    int flags = 0;
    const char* background = attributes.GetValue("background_color");
    const bool hasBackground = background != nullptr && *background != '\0';
    flags |= NotFalse(attributes, "enable_close") ? 0x1 : 0;
    flags |= NotFalse(attributes, "enable_minimize") ? 0x2 : 0;
    flags |= NotFalse(attributes, "enable_maximize") ? 0x4 : 0;
    flags |= Containers::IsAttributeTrue(attributes, "borderless") ? 0x8 : 0;
    flags |= NotFalse(attributes, "enable_sys_menu") ? 0x10 : 0;
    flags |= NotFalse(attributes, "enable_titlebar") ? 0x20 : 0;
    flags |= Containers::IsAttributeTrue(attributes, "floating") ? 0x40 : 0;
    flags |= Containers::IsAttributeTrue(attributes, "enable_resize") ? 0x80 : 0;
    flags |= NotFalse(attributes, "dialog_style") ? 0x100 : 0;
    // The bit and the colour below depend on the same test, so the window is told of a background
    // exactly when it is also given one. An empty background_color counts as none.
    flags |= hasBackground ? 0x200 : 0;
    window.SetFlags(flags);
    if (hasBackground)
        window.SetBackgroundColor(Containers::GetAttributeColor(attributes, "background_color", Core::CColor()));
}

// Stops at the first property that fails, up to the title; the two positions are then both tried
// and their results joined. Visibility, modality and position are bound to the controller rather
// than the window, so a change made through the model goes through the same object that
// CreateWindowController sets up.
bool CSkinUIElementsHandler::ExposeWindowProperties(CWindowController& controller, GUI::CWindowBase& window,
                                                    const IConstNamedAttributes& attributes)
{
    using namespace DataModel::Objects;
    CSkinModelFactory& f = *m_modelFactory;
    const auto boolean = [](const char* texts) {
        return SExposedParamInfo{kParamBoolean, 0.0, 1.0, texts ? new CEnumToText(texts) : nullptr};
    };
    if (!ExposeWidgetParam<GUI::CWindowBase, bool>(f, attributes, "focus", window, &GUI::CWindowBase::HasFocus,
                                                   &GUI::CWindowBase::SetFocus, &window.GetFocusChangedEvent(), boolean(nullptr)))
        return false;
    if (!ExposeWidgetParam<GUI::CWindowBase, float>(f, attributes, "opacity", window, &GUI::CWindowBase::GetOpacity,
                                                    &GUI::CWindowBase::SetOpacity, &window.GetOpacityChangedEvent(),
                                                    {kParamContinuous, 0.0, 1.0}))
        return false;
    if (!ExposeWidgetParam<CWindowController, bool>(f, attributes, "visible", controller, &CWindowController::IsWindowShown,
                                                    &CWindowController::Show, &controller.GetVisibilityChangedEvent(),
                                                    boolean(nullptr)))
        return false;
    if (!ExposeWidgetParam<CWindowController, bool>(f, attributes, "modal", controller, &CWindowController::IsModal,
                                                    &CWindowController::SetModal, nullptr, boolean(nullptr)))
        return false;
    if (!ExposeTitle(f, attributes, window))
        return false;
    // Screens left of or above the main one have negative coordinates.
    const SExposedParamInfo position{kParamInteger, -2147483648.0, 2147483647.0, new CParamValueToText("%.0f", false, "{value}")};
    // This copy carries the same formatter pointer as position. The vertical position below
    // therefore builds a formatter of its own instead of having two parameters refer to one
    // object.
    SExposedParamInfo h = position;
    h.displayName = "H Position";
    const bool hDone =
        ExposeWidgetParam<CWindowController, double>(f, attributes, "h_position", controller, &CWindowController::GetHPosition,
                                                     &CWindowController::SetHPosition, &controller.GetHPositionChangedEvent(), h);
    SExposedParamInfo v{kParamInteger, -2147483648.0, 2147483647.0, new CParamValueToText("%.0f", false, "{value}"),
                        "V Position"};
    const bool vDone =
        ExposeWidgetParam<CWindowController, double>(f, attributes, "v_position", controller, &CWindowController::GetVPosition,
                                                     &CWindowController::SetVPosition, &controller.GetVPositionChangedEvent(), v);
    return hDone && vDone;
}

// Makes the controller and applies the start values in a fixed order, with exposure last, so that
// the published properties already see the title, opacity and position from the document.
bool CSkinUIElementsHandler::CreateWindowController(GUI::CGenericWindow* window, const IConstNamedAttributes& attributes)
{
    auto* controller = new CWindowController(window);
    m_modelFactory->GetSkinModel().AddDisconnectable(controller, 1);
    // An attribute that is missing leaves the controller's own default alone; the same holds for
    // modal and the two positions.
    if (attributes.GetValue("visible") != nullptr)
        controller->Show(NotFalse(attributes, "visible"));
    if (attributes.GetValue("modal") != nullptr) {
        const bool modal = Containers::IsAttributeTrue(attributes, "modal");
        // A window about to become modal is hidden first, and one that already has a native handle
        // has its modality taken off before that. The controller then applies the modal state
        // itself.
        if (modal && window != nullptr) {
            if (window->GetNativeHandle() != nullptr)
                window->SetModal(false);
            window->Show(false);
        }
        controller->SetModal(modal);
    }
    (void)CModelAttributeGroups(*m_modelFactory).ExposeEnabled(*window, attributes, "");
    const char* opacity = attributes.GetValue("opacity");
    if (opacity != nullptr && *opacity != '\0')
        window->SetOpacity(static_cast<float>(ReadOpacity(opacity)));
    if (const char* title = attributes.GetValue("title"))
        window->SetTitle(title);
    // The command goes to the list that is current now, or to the skin's own list when there is
    // none. This must come before PushOpenList makes the controller's list current, or the
    // window's opening would wait in the list that belongs to the window itself.
    ISkinWidgetOpenList* list = GetOpenList();
    if (list == nullptr)
        list = &m_skinData->GetOpenList();
    list->AddCommand(new Core::TReturnCommand<CWindowController, bool>(controller, &CWindowController::Open));
    if (attributes.GetValue("h_position") != nullptr)
        controller->SetHPosition(Containers::GetAttributeDouble(attributes, "h_position", 0.0));
    if (attributes.GetValue("v_position") != nullptr)
        controller->SetVPosition(Containers::GetAttributeDouble(attributes, "v_position", 0.0));
    controller->SetResetPositionOnClose(Containers::IsAttributeTrue(attributes, "reset_position_on_close"));
    // From here on, elements inside the window find the controller's list as the current one.
    // OnWindowEnd pops it under the same condition, so the two tests must stay alike.
    if (!m_modelFactory->IsPreCompilation())
        PushOpenList(&controller->GetOpenList());
    // Without an id nothing is published. A failed exposure does not stop the window from being
    // built, as the result is dropped.
    if (attributes.GetValue("id") != nullptr)
        (void)ExposeWindowProperties(*controller, *window, attributes);
    return true;
}

bool CSkinUIElementsHandler::BeginWindow(GUI::CGenericWindow* window, const IConstNamedAttributes& attributes)
{
    (void)CreateWindowController(window, attributes);
    (void)PushLayoutCell(nullptr, nullptr, attributes);
    // Only a window without a native handle gets a command to open it and is registered with the
    // skin data as a system object.
    if (window->GetNativeHandle() == nullptr) {
        AddOpenWindowCommand(window);
        m_skinData->AddSystemObject(window);
    }
    PushFrames({window, nullptr, nullptr, nullptr}, {});
    return true;
}

// Opens two levels, the window and then its content, which is handed to the ordinary WIDGET
// handler. OnWindowEnd closes both, so a change to the levels opened here needs a matching change
// there.
bool CSkinUIElementsHandler::OnWindowStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, !Containers::IsAttributeTrue(attributes, "inherit_text_style"));
    auto* window = new GUI::CGenericWindow();
    window->SetHideOnClose(true);
    ApplyWindowStyle(*window, attributes);
    (void)BeginWindow(window, attributes);
    Containers::CNamedAttributes content;
    MakeWindowContentAttributes(content, attributes, true);
    return OnWidgetStart(content);
}

bool CSkinUIElementsHandler::OnVsmlWindowStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, true);
    auto* window = new GUI::CGenericWindow();
    window->SetHideOnClose(true);
    ApplyWindowStyle(*window, attributes);
    (void)BeginWindow(window, attributes);
    Containers::CNamedAttributes content;
    MakeWindowContentAttributes(content, attributes, false);
    return OnSubSkinStart(content);
}

// Goes through the same derived attributes as OnVsmlWindowStart, so the sub-skin is pre-parsed
// under the "<id>.content" name that the build pass will use.
bool CSkinUIElementsHandler::PreParseVsmlWindow(const IConstNamedAttributes& attributes)
{
    Containers::CNamedAttributes content;
    MakeWindowContentAttributes(content, attributes, false);
    return PreParseSubSkin(content);
}

// Unwinds in reverse: first the open list, then the frames and style of the content, then those of
// the window. Both window elements need two rounds, because their start handlers open a style and
// frames for the window and then start the content element.
bool CSkinUIElementsHandler::OnWindowEnd()
{
    if (!m_modelFactory->IsPreCompilation())
        PopOpenList();
    PopFrames();
    EndElementStyle();
    PopFrames();
    EndElementStyle();
    return true;
}

} // namespace Vesk::AppEngine
