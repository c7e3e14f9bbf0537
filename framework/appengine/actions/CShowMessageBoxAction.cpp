#include "framework/appengine/actions/CShowMessageBoxAction.h"

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/gui/native/MessageBox.h"

namespace Vesk::AppEngine::GUIActions {

using namespace ActionAttributes;

namespace {

int ReadStyle(const std::string& style)
{
    if (style == "none")
        return GUI::kMessageBoxNone;
    if (style == "warning")
        return GUI::kMessageBoxWarning;
    if (style == "error")
        return GUI::kMessageBoxError;
    return GUI::kMessageBoxInfo;
}

} // namespace

CShowMessageBoxAction::CShowMessageBoxAction(const Containers::IConstNamedAttributes& attributes)
    : m_style(ReadStyle(ReadText(attributes, "style"))), m_timeout(Containers::GetAttributeInt(attributes, "timeout", -1)),
      m_resultParamId(ReadText(attributes, "result_param_id")), m_title(ReadText(attributes, "title")),
      m_message(ReadText(attributes, "message"))
{
    // The buttons are the longest run of titles from "button0".
    for (int index = 0; index < kMaxButtons; ++index) {
        const std::string name = "button" + std::to_string(index);
        const char* title = attributes.GetValue(name.c_str());
        if (title == nullptr)
            break;
        m_buttonTitles[static_cast<std::size_t>(index)] = title;
        m_buttonActionIds[static_cast<std::size_t>(index)] = ReadText(attributes, (name + "_action_id").c_str());
        m_buttonCount = index + 1;
    }
    const std::string closeButton = ReadText(attributes, "close_button");
    for (int index = 0; index < kMaxButtons; ++index) {
        if (closeButton == "button" + std::to_string(index))
            m_closeButton = index;
    }
}

bool CShowMessageBoxAction::Connect(IAppModelConnect& model)
{
    Disconnect();
    bool all = true;
    for (int index = 0; index < m_buttonCount; ++index) {
        const auto slot = static_cast<std::size_t>(index);
        all = ConnectId(model, m_buttonActionIds[slot], "action", m_buttonActions[slot]) && all;
    }
    return ConnectId(model, m_resultParamId, "writable parameter", m_resultParam) && all;
}

void CShowMessageBoxAction::Disconnect()
{
    m_buttonActions.fill(nullptr);
    m_resultParam = nullptr;
}

void CShowMessageBoxAction::Execute()
{
    GUI::MessageBoxDescription box;
    box.informativeText = m_message.c_str();
    box.messageText = m_title.c_str();
    for (int index = 0; index < m_buttonCount; ++index)
        box.buttonTitles[index] = m_buttonTitles[static_cast<std::size_t>(index)].c_str();
    box.buttonCount = m_buttonCount;
    box.timeoutSeconds = m_timeout;
    box.style = m_style;
    int pressed = GUI::ShowMessageBox(box);
    if (pressed < 0)
        pressed = m_closeButton;
    if (m_resultParam != nullptr)
        SetInOneEdit(*m_resultParam, static_cast<double>(pressed));
    if (pressed >= 0 && pressed < kMaxButtons && m_buttonActions[static_cast<std::size_t>(pressed)] != nullptr)
        m_buttonActions[static_cast<std::size_t>(pressed)]->Execute();
}

} // namespace Vesk::AppEngine::GUIActions
