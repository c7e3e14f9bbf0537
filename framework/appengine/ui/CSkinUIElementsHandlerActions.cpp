// The action buttons and the system controls: IMAGE_ACTION_BUTTON and INVISIBLE_ACTION_BUTTON
// (light widgets running a left and a right action), SYSTEM_ACTION_BUTTON (a native push button,
// which may be its window's default button), SYSTEM_PARAM_CHECKBOX and SYSTEM_PARAM_DROPDOWN_LIST
// (native controls on a parameter). The native ones take none of the common widget attributes and
// keep their natural size times the element's scale unless sized. All close with the default end
// handler.

#include <string>

#include "framework/appengine/model/CModelAttributeGroups.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/ui/FontColorExposure.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/widgets/CGUIImageActionButton.h"
#include "framework/appengine/widgets/CGUISysActionButton.h"
#include "framework/appengine/widgets/CGUISysParamCheckBox.h"
#include "framework/appengine/widgets/CGUISysParamDropDownList.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/gui/layout/ILayoutCell.h"
#include "framework/gui/windows/CDefaultButtonManager.h"
#include "framework/gui/windows/IWindow.h"

namespace Vesk::AppEngine {

using Containers::IConstNamedAttributes;
using DataModel::GUIWidgets::CGUIImageActionButton;
using DataModel::GUIWidgets::CGUIInvisibleActionButton;

namespace {

// The skin's buttons are destroyed before its windows: a window's default-button manager stops
// hearing them when the skin disconnects.
class CDefaultButtonsDisconnect : public Core::IDisconnect {
public:
    // The manager is held by a plain pointer and is not owned, so it has to be alive still when
    // Disconnect is called.
    explicit CDefaultButtonsDisconnect(GUI::CDefaultButtonManager& manager) : m_manager(&manager) {}
    void Disconnect() override
    {
        // The pointer doubles as a done flag: the first call empties the manager and then clears
        // the pointer, so a repeated call does nothing.
        if (m_manager != nullptr)
            m_manager->RemoveAllButtons();
        m_manager = nullptr;
    }

private:
    GUI::CDefaultButtonManager* m_manager;
};

} // namespace

// Works out which attribute names the action and passes that name to ConnectWidget. A null prefix
// counts as an empty one.
void CSkinUIElementsHandler::ConnectActionAttribute(const char* attributeName, DataModel::Controls::CActionControl& control,
                                                    const IConstNamedAttributes& attributes, const char* prefix)
{
    const std::string start = prefix != nullptr ? prefix : "";
    std::string name = start + attributeName;
    // Only action_id has a second spelling. A present "action" attribute wins even when it is
    // empty, because the test is for null alone. With an empty prefix, action="a" and
    // action_id="b" together give the name "action"; with neither present the name stays
    // "action_id".
    if (std::string(attributeName) == "action_id")
        name = attributes.GetValue((start + "action").c_str()) != nullptr ? start + "action" : start + "action_id";
    ConnectWidget<const DataModel::Objects::IConstAction>(control, &control, attributes, name.c_str());
}

// Shared by both light action buttons. Each step keeps its own result and none of them returns
// early, so a bad attribute still leaves a finished, attached button.
template <class Button>
bool CSkinUIElementsHandler::BuildActionButton(Button* button, const IConstNamedAttributes& attributes, bool invisible)
{
    // The left action is optional here: with both spellings missing no connection is made, whereas
    // OnSystemActionButtonStart connects without such a test.
    if (attributes.GetValue("action_id") != nullptr || attributes.GetValue("action") != nullptr)
        ConnectActionAttribute("action_id", button->GetLeftControl(), attributes, "");
    if (attributes.GetValue("right_click_action_id") != nullptr)
        ConnectActionAttribute("right_click_action_id", button->GetRightControl(), attributes, "");
    bool images = true;
    // Decided at compile time, once for each button type. Only the image button can fail here; the
    // invisible one takes its area from the size attributes and leaves images true.
    if constexpr (std::is_same_v<Button, CGUIImageActionButton>)
        images = LoadPushableStateImages(button->GetGraphics(), attributes);
    else
        ApplyScaledSize(button->GetGraphics(), attributes);
    // The call stands to the left of &&, so the pushed state is published even when loading the
    // images has failed.
    const bool exposed = ExposePushedState(button->GetPushableState(), attributes) && images;
    button->GetUserControl().SetExecuteOnMouseDown(Containers::IsAttributeTrue(attributes, "execute_on_mouse_down"));
    const bool keys = ApplyDefaultKeysEnabled(button->GetUserControl().GetKeysEnable(), attributes);
    const bool attached = AttachLightWidget(button, attributes, true, invisible, true, true, true);
    // Two actions share one widget, but it has a single enabled state, which follows the left
    // control; the right control has no say in it.
    button->Enable(button->GetLeftControl().IsEnabled());
    m_skinData->AddCaptureSource(&button->GetLeftControl());
    return exposed && keys && attached;
}

bool CSkinUIElementsHandler::OnImageActionButtonStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    return BuildActionButton(new CGUIImageActionButton(), attributes, false);
}

bool CSkinUIElementsHandler::OnInvisibleActionButtonStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    return BuildActionButton(new CGUIInvisibleActionButton(), attributes, true);
}

bool CSkinUIElementsHandler::OnSystemActionButtonStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* button = new DataModel::GUIWidgets::CGUISysActionButton();
    ConnectActionAttribute("action_id", button->GetControl(), attributes, "");
    const bool isDefault = Containers::IsAttributeTrue(attributes, "default_button");
    // The default-button manager belongs to the window, so the button can register only if its
    // container frame has one.
    if (GUI::IWindow* window = GetContainerFrame().window) {
        GUI::CDefaultButtonManager& manager = window->GetDefaultButtonManager();
        manager.AddButton(button);
        // Registered once per button, not per window: three buttons in one window add three of
        // these, and the second and third simply empty the same manager again.
        m_skinData->AddDisconnectable(new CDefaultButtonsDisconnect(manager));
        // The button has already joined the manager at this point, so the manager is never asked
        // to make a stranger its default.
        if (isDefault)
            manager.SetDefaultButton(button);
    } else if (isDefault) {
        // With no window there is no manager to choose between buttons, so the default flag is set
        // on the button directly.
        button->SetDefault(true);
    }
    // The font comes before the sizing step, so a size derived from the button's content is based
    // on the element's font.
    button->SetFont(GetTextStyle().font);
    ApplySystemWidgetSize(*button, attributes);
    const bool placed = PlaceNativeWidget(button, attributes, false, true, true, true, true);
    button->Enable(button->GetControl().IsEnabled());
    m_skinData->AddCaptureSource(&button->GetControl());
    // Kept out of the && below so that the font properties are published even if placing the
    // button failed.
    const bool fonts = ExposeFontProperties(*m_modelFactory, attributes, *button, GetPixelScaleFactor());
    return placed && fonts;
}

bool CSkinUIElementsHandler::OnSystemParamCheckBoxStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    // The second argument is true only when button_style is set to a true value; a missing
    // attribute gives false.
    auto* box = new DataModel::GUIWidgets::CGUISysParamCheckBox(nullptr, Containers::IsAttributeTrue(attributes, "button_style"));
    ConnectParamControl(box->GetControl(), attributes, "");
    const bool control = ApplyParamControlAttributes(box->GetControl(), attributes, "");
    ApplySystemWidgetSize(*box, attributes);
    const bool placed = PlaceNativeWidget(box, attributes, false, true, true, true, true);
    return control && placed;
}

bool CSkinUIElementsHandler::OnSystemParamDropDownListStart(const IConstNamedAttributes& attributes)
{
    (void)BeginElementStyle(attributes, false);
    auto* list = new DataModel::GUIWidgets::CGUISysParamDropDownList(nullptr, true);
    ConnectParamControl(list->GetControl(), attributes, "");
    // The list holds two clients that need their own connection: the control, connected above, and
    // the text viewer, bound here through param_id.
    ConnectWidget<const DataModel::IConstCaptureParam>(list->GetTextViewer(), &list->GetTextViewer(), attributes, "param_id");
    const bool control = ApplyParamControlAttributes(list->GetControl(), attributes, "");
    // The content attributes go to the converter of the text viewer, not to the control, so they
    // affect how values are turned into text.
    const bool format =
        CModelAttributeGroups(*m_modelFactory).ReadContentAttributes(list->GetTextViewer().GetConverter(), attributes, "");
    list->SetFont(GetTextStyle().font);
    ApplySystemWidgetSize(*list, attributes);
    const bool placed = PlaceNativeWidget(list, attributes, false, true, true, true, true);
    const bool fonts = ExposeFontProperties(*m_modelFactory, attributes, *list, GetPixelScaleFactor());
    return control && format && placed && fonts;
}

} // namespace Vesk::AppEngine
