// The drop-down menu buttons: IMAGE_PARAM_MENU_BUTTON and INVISIBLE_PARAM_MENU_BUTTON. A click pops
// up the parameter's positions as a menu whose item texts follow "content" and the value format,
// or the description named by "display_param_info_id"; the wheel and keys step the parameter.

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/widgets/CGUIImageParamDropDownList.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
namespace Widgets = DataModel::GUIWidgets;

namespace {

// Makes a menu button's items follow the description of the parameter it is connected to; owned
// by the skin model, which goes before the widgets.
class CDisplayInfoConnector : public Core::TIConnect<const DataModel::IConstCaptureParam>, public Core::IDisconnect {
public:
    explicit CDisplayInfoConnector(Widgets::CDropDownListButtonAction& action) : m_action(action) {}
    void Connect(const DataModel::IConstCaptureParam& parameter) override
    {
        m_action.SetDisplayParamInfo(&parameter.GetInfo());
        m_action.GetDisplayConfig().ConnectParamInfo(&parameter.GetInfo());
    }
    // Run with the skin's disconnects, before its model and so the description go.
    void Disconnect() override
    {
        m_action.SetDisplayParamInfo(nullptr);
        m_action.GetDisplayConfig().Disconnect();
    }

private:
    Widgets::CDropDownListButtonAction& m_action;
};

} // namespace

template <class Button>
bool CSkinUIElementsHandler::ApplyMenuButtonAttributes(Button& button, const IConstNamedAttributes& attributes)
{
    Widgets::CDropDownListButtonAction& action = button.GetAction();
    bool result = ApplyParamControlAttributes(button.GetControl(), attributes, "");
    result = ApplyDefaultKeysEnabled(button.GetUserControl().GetKeysEnable(), attributes) && result;
    DataModel::Objects::CParamDataToText& items = action.GetItemTextViewer().GetConverter();
    items.SetTemplate("{as_string}");
    result = CModelAttributeGroups(*m_modelFactory).ReadContentAttributes(items, attributes, "") && result;
    button.GetDropDownControl().SetReverseWheel(Containers::AttributeEquals(attributes, "reverse_mouse_wheel", "true"));
    button.GetDropDownControl().SetWheelEndCaptureDelay(
        Containers::GetAttributeInt(attributes, "mouse_wheel_end_capture_delay_ms", 200));
    ConnectParamControl(button.GetControl(), attributes, "");
    if (attributes.GetValue("display_param_info_id") != nullptr) {
        ApplyParamViewerSettings(action.GetDisplayConfig(), attributes, "");
        auto* connector = new CDisplayInfoConnector(action);
        m_modelFactory->GetSkinModel().AddOwnedObject(new CoreUtilities::TDestroyAdapter<CDisplayInfoConnector>(connector));
        ConnectWidget<const DataModel::IConstCaptureParam>(*connector, connector, attributes, "param_info_id", "display_");
    }
    return result;
}

bool CSkinUIElementsHandler::OnImageParamMenuButtonStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* button = new Widgets::CGUIImageParamDropDownList(m_modelFactory->GetSkinModel().GetTimerProvider());
    bool result = ApplyMenuButtonAttributes(*button, attributes);
    result = LoadPushableStateImages(button->GetGraphics(), attributes) && result;
    result = ExposePushedState(button->GetPushableState(), attributes) && result;
    return AttachLightWidget(button, attributes, true, false, true, true, true) && result;
}

bool CSkinUIElementsHandler::OnInvisibleParamMenuButtonStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* button = new Widgets::CGUIInvisibleParamDropDownList(m_modelFactory->GetSkinModel().GetTimerProvider());
    bool result = ApplyMenuButtonAttributes(*button, attributes);
    ApplyScaledSize(button->GetGraphics(), attributes);
    result = ExposePushedState(button->GetPushableState(), attributes) && result;
    return AttachLightWidget(button, attributes, true, true, true, true, true) && result;
}

} // namespace Vesk::AppEngine
