// CANVAS: a light widget drawn by a render script of the skin's script engine, with a font and a
// text colour the script finds selected, published like those of text widgets, and the action
// "<id>.Invalidate" that redraws it.

#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/FontColorExposure.h"
#include "framework/appengine/widgets/CScriptCanvasGraphics.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/light/CGraphicsLightWidget.h"
#include "framework/scripting/IAppScriptEngine.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
using DataModel::GUIWidgets::CScriptCanvasGraphics;

namespace {

// Redraws the whole canvas widget.
class CInvalidateWidget : public Core::ICommand {
public:
    explicit CInvalidateWidget(GUI::ILightWidget& widget) : m_widget(widget) {}
    void Execute() override { m_widget.InvalidateAll(); }

private:
    GUI::ILightWidget& m_widget;
};

// The render command, owned by the skin model (none while only the model is built or when the
// engine cannot make one).
Core::ICommand* CreateRenderCommand(CSkinModelFactory& factory, IAppScriptEngine& engine, const IConstNamedAttributes& attributes)
{
    if (factory.IsPreCompilation() || !factory.AcceptsScriptText("render_script"))
        return nullptr;
    const CSkinParser& parser = factory.GetParser();
    const char* id = attributes.GetValue("id");
    Core::ICommand* command = engine.CreateScriptCommand(attributes.GetValue("render_script"), id != nullptr ? id : "",
                                                         parser.GetCurrentFilePath(), parser.GetCurrentLineNumber() - 1);
    if (command != nullptr)
        factory.GetSkinModel().AddOwnedObject(new CoreUtilities::TDestroyAdapter<Core::ICommand>(command));
    return command;
}

} // namespace

void CSkinUIElementsHandler::PushEmptyElementEntries()
{
    PushFrames(GetContainerFrame(), GetInsertionFrame());
    // The element adds no cell: its children go into the current one.
    if (m_layoutCells.empty())
        m_layoutCells.push_back({GetCurrentLayoutCell()});
    else
        m_layoutCells.push_back(m_layoutCells.back());
}

bool CSkinUIElementsHandler::OnCanvasStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    CSkinModelFactory& factory = *m_modelFactory;
    IAppScriptEngine* engine = factory.GetScriptEngine();
    if (engine == nullptr) {
        Log(0, "No script engine available, cannot use script canvas.");
        PushEmptyElementEntries();
        return true;
    }
    const char* script = attributes.GetValue("render_script");
    if (script == nullptr || *script == '\0') {
        Log(0, "render_script attribute is empty");
        PushEmptyElementEntries();
        return false;
    }
    if (!factory.IsPreParsed())
        CModelAttributeGroups(factory).AddRequiredIds(attributes.GetValue("requires"), &factory.GetExposedSet());
    (void)engine->UseNamespace("Vs::Graphics");
    Core::ICommand* command = CreateRenderCommand(factory, *engine, attributes);

    auto* graphics = new CScriptCanvasGraphics();
    graphics->SetCommand(command);
    graphics->SetMouseSensitive(Containers::IsAttributeTrue(attributes, "mouse_sensitive"));
    graphics->SetHandlesOpacity(Containers::IsAttributeTrue(attributes, "script_handles_opacity"));
    graphics->SetScale(GetPixelScaleFactor());
    graphics->SetFont(GetTextStyle().font);
    graphics->SetTextColor(GetTextColor());
    graphics->SetTransparent(!Containers::IsAttributeFalse(attributes, "transparent"));
    // Unloading the skin's scripts forgets the command; the widget owns the drawer.
    factory.GetSkinModel().AddDisconnectable(graphics, 0);

    auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(graphics, 1);
    ApplyScaledSize(*graphics, attributes);
    bool result = AttachLightWidget(widget, attributes, false, true, true, true, true);
    const std::string invalidate = RequestedPropertyName(factory, attributes, "Invalidate");
    if (!invalidate.empty()) {
        auto* action = new DataModel::Objects::CAction(new CInvalidateWidget(*widget), true);
        action->GetInfoRecord().SetName("Invalidate");
        (void)factory.GetSkinModel().AddAction(invalidate.c_str(), action, &factory.GetRequiredSet(), 1);
    }
    result = ExposeFontProperties(factory, attributes, *graphics, GetPixelScaleFactor()) && result;
    return ExposeColorProperties(factory, "text_color", attributes, *graphics, &CScriptCanvasGraphics::GetTextColor,
                                 &CScriptCanvasGraphics::SetTextColor) &&
           result;
}

} // namespace Vesk::AppEngine
