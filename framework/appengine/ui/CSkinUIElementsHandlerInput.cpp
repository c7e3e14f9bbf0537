// The input properties of a widget with an "id": pointer, buttons, wheel, double clicks and keys,
// focus and opacity, each published only when the skin names it. The objects that follow the
// widget's input (the widget input wrappers) are made on the first property that needs them and
// belong to the skin model, which destroys them before the widgets.

#include <cfloat>
#include <memory>
#include <string>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/CWidgetKeyEventsWrapper.h"
#include "framework/appengine/ui/CWidgetMouseButtonsState.h"
#include "framework/appengine/ui/CWidgetMouseDoubleClickEventWrapper.h"
#include "framework/appengine/ui/CWidgetMousePositionWrapper.h"
#include "framework/appengine/ui/CWidgetMouseWheelEventsWrapper.h"
#include "framework/appengine/ui/WidgetPropertyExposure.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/TConstCaptureValueWrapper.h"
#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/gui/IWidget.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamContinuous;
using DataModel::Objects::kParamInteger;

namespace {

constexpr const char* kKeyNames = "character;Enter;Space;Tab;Esc;Shift;Alt;Cmd;Ctrl;ArrowUp;ArrowDown;ArrowLeft;ArrowRight;"
                                  "PgUp;PgDn;Insert;Delete;Backspace;F1;F2;F3;F4;F5;F6;F7;F8;F9;F10;F11;F12;F13;F14;F15;F16;"
                                  "F17;F18;F19;F20;unknown";

// The screen position of the widget's origin plus the last pointer position, computed on each read.
class CMouseScreenPosition {
public:
    CMouseScreenPosition(GUI::IWidgetBase& widget, CWidgetMousePositionWrapper& position) : m_widget(widget), m_position(position)
    {
    }
    double GetX() const { return Origin().x + m_position.GetPoint().x; }
    double GetY() const { return Origin().y + m_position.GetPoint().y; }

private:
    Core::C2DPoint Origin() const
    {
        GUI::IWidget* host = m_widget.GetHostWidget();
        if (host == nullptr)
            return m_widget.GetPosition();
        const Core::C2DPoint screen = host->GetScreenPosition();
        const Core::C2DPoint inHost = m_widget.GetPositionInHost();
        return {screen.x + inHost.x, screen.y + inHost.y};
    }

    GUI::IWidgetBase& m_widget;
    CWidgetMousePositionWrapper& m_position;
};

// The characters of the last key as a read-only string.
class CKeyCharacters {
public:
    explicit CKeyCharacters(CWidgetKeyEventsWrapper& keys) : m_keys(keys) {}
    const char* GetText() const { return m_keys.GetCharacters().GetString(); }

private:
    CWidgetKeyEventsWrapper& m_keys;
};

// A new object owned by the skin model (one per widget and kind).
template <class T, class... Args>
T& MakeModelPart(ISkinModel& model, Args&&... args)
{
    auto* part = new T(std::forward<Args>(args)...);
    model.AddOwnedObject(new CoreUtilities::TDestroyAdapter<T>(part));
    return *part;
}

bool ExposeEvent(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* property,
                 Core::IEventProvider& provider)
{
    const std::string name = RequestedPropertyName(factory, attributes, property);
    return name.empty() || factory.GetSkinModel().AddEventProvider(name.c_str(), &provider, &factory.GetRequiredSet(), 0);
}

bool ExposeCharacters(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, const char* property,
                      CWidgetKeyEventsWrapper& keys)
{
    const std::string name = RequestedPropertyName(factory, attributes, property);
    if (name.empty())
        return true;
    auto* text = new CKeyCharacters(keys);
    factory.GetSkinModel().AddOwnedObject(new CoreUtilities::TDestroyAdapter<CKeyCharacters>(text));
    using CWrapper =
        DataModel::TConstCaptureValueWrapper<CKeyCharacters, DataModel::Objects::IConstStringInfo,
                                             DataModel::Objects::CStringInfo, const char*,
                                             DataModel::DefaultGetValueConverter<const char*, const char*, const char*>>;
    auto* wrapper = new CWrapper(text, &CKeyCharacters::GetText, &keys.GetCharactersChangedEvent(), nullptr);
    wrapper->GetInfoRecord().SetName(name.c_str());
    return factory.GetSkinModel().AddConstString(name.c_str(), wrapper, &factory.GetRequiredSet(), 1);
}

// ".key_pressed" or ".key_released" with its ".characters" and ".key".
bool ExposeKeys(CSkinModelFactory& factory, const IConstNamedAttributes& attributes, GUI::IWidgetBase& widget,
                const std::string& event, CWidgetKeyEventsWrapper::EKeyEvents kind)
{
    const bool any = !RequestedPropertyName(factory, attributes, event.c_str()).empty() ||
                     !RequestedPropertyName(factory, attributes, (event + ".characters").c_str()).empty() ||
                     !RequestedPropertyName(factory, attributes, (event + ".key").c_str()).empty();
    if (!any)
        return true;
    auto& keys =
        MakeModelPart<CWidgetKeyEventsWrapper>(factory.GetSkinModel(), widget, kind, attributes.GetValue("handled_keys"));
    if (!ExposeEvent(factory, attributes, event.c_str(), keys.GetKeyEvent()))
        return false;
    if (!ExposeCharacters(factory, attributes, (event + ".characters").c_str(), keys))
        return false;
    return ExposeWidgetConstParam<CWidgetKeyEventsWrapper, std::int32_t>(
        factory, attributes, (event + ".key").c_str(), keys, &CWidgetKeyEventsWrapper::GetKeyCode, &keys.GetKeyChangedEvent(),
        {kParamInteger, 0.0, 38.0, new DataModel::Objects::CEnumToText(kKeyNames, 0, false)});
}

} // namespace

bool CSkinUIElementsHandler::ExposeInputProperties(GUI::IWidgetBase& widget, const IConstNamedAttributes& attributes)
{
    CSkinModelFactory& factory = *m_modelFactory;
    // Each input property is published only on request.
    if (factory.GetRequiredSet().IsEmpty())
        return true;
    ISkinModel& model = factory.GetSkinModel();
    if (!ExposeWidgetConstParam<GUI::IWidgetBase, bool>(factory, attributes, "mouse_over", widget, &GUI::IWidgetBase::IsMouseOver,
                                                        &widget.GetMouseEnterLeaveEvent(), {kParamBoolean, 0.0, 1.0}, false))
        return false;

    // The pointer: the four registrations are all attempted.
    const SExposedParamInfo anywhere{kParamContinuous, -DBL_MAX, DBL_MAX};
    const bool wantsPosition = !RequestedPropertyName(factory, attributes, "mouse_position.x").empty() ||
                               !RequestedPropertyName(factory, attributes, "mouse_position.y").empty() ||
                               !RequestedPropertyName(factory, attributes, "mouse_screen_position.x").empty() ||
                               !RequestedPropertyName(factory, attributes, "mouse_screen_position.y").empty();
    if (wantsPosition) {
        const double scale = GetPositivePixelScale();
        auto& position = MakeModelPart<CWidgetMousePositionWrapper>(model, widget, scale);
        auto& screen = MakeModelPart<CMouseScreenPosition>(model, widget, position);
        bool pointer = ExposeWidgetConstParam(factory, attributes, "mouse_position.x", position,
                                              &CWidgetMousePositionWrapper::GetScaledX, &position.GetXChangedEvent(), anywhere);
        pointer = ExposeWidgetConstParam(factory, attributes, "mouse_position.y", position,
                                         &CWidgetMousePositionWrapper::GetScaledY, &position.GetYChangedEvent(), anywhere) &&
                  pointer;
        pointer = ExposeWidgetConstParam(factory, attributes, "mouse_screen_position.x", screen, &CMouseScreenPosition::GetX,
                                         &position.GetXChangedEvent(), anywhere) &&
                  pointer;
        pointer = ExposeWidgetConstParam(factory, attributes, "mouse_screen_position.y", screen, &CMouseScreenPosition::GetY,
                                         &position.GetYChangedEvent(), anywhere) &&
                  pointer;
        if (!pointer)
            return false;
    }

    // The buttons mask reaches 7 when the three buttons are held.
    if (!RequestedPropertyName(factory, attributes, "mouse_down").empty()) {
        auto& buttons = MakeModelPart<CWidgetMouseButtonsState>(model, widget);
        if (!ExposeWidgetConstParam<CWidgetMouseButtonsState, std::int32_t>(
                factory, attributes, "mouse_down", buttons, &CWidgetMouseButtonsState::GetButtonsMask, &buttons.GetChangedEvent(),
                {kParamContinuous, 0.0, 7.0}))
            return false;
    }

    if (!RequestedPropertyName(factory, attributes, "mouse_wheel_up").empty() ||
        !RequestedPropertyName(factory, attributes, "mouse_wheel_down").empty()) {
        auto& wheel = MakeModelPart<CWidgetMouseWheelEventsWrapper>(model, widget);
        const bool up = ExposeEvent(factory, attributes, "mouse_wheel_up", wheel.GetWheelUpEvent());
        const bool down = ExposeEvent(factory, attributes, "mouse_wheel_down", wheel.GetWheelDownEvent());
        if (!(up && down))
            return false;
    }

    if (!RequestedPropertyName(factory, attributes, "mouse_double_clicked").empty()) {
        auto& clicks = MakeModelPart<CWidgetMouseDoubleClickEventWrapper>(model, widget);
        if (!ExposeEvent(factory, attributes, "mouse_double_clicked", clicks.GetEvent()))
            return false;
    }

    if (!ExposeKeys(factory, attributes, widget, "key_pressed", CWidgetKeyEventsWrapper::EKeyEvents::kDown))
        return false;
    if (!ExposeKeys(factory, attributes, widget, "key_released", CWidgetKeyEventsWrapper::EKeyEvents::kUp))
        return false;

    if (!ExposeWidgetParam<GUI::IObject, bool>(factory, attributes, "focus", widget, &GUI::IObject::HasFocus,
                                               &GUI::IObject::SetFocus, &widget.GetFocusChangedEvent(),
                                               {kParamBoolean, 0.0, 1.0}))
        return false;
    return ExposeWidgetParam<GUI::IObject, float>(
        factory, attributes, "opacity", widget, &GUI::IObject::GetOpacity, &GUI::IObject::SetOpacity,
        &widget.GetOpacityChangedEvent(), {kParamContinuous, 0.0, 1.0, new DataModel::Objects::CParamValueToText("%.2f")});
}

} // namespace Vesk::AppEngine
