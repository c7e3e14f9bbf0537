/*
 * Execute pastes through m_receiver, while a timer keeps the enable parameter up to date through
 * CheckEnable. Connect gives the receiver its object and alive parameter and starts the timer if
 * the enable parameter exists. Disconnect undoes this and also runs from the destructor, so the
 * timer holds no pointer to a destroyed command.
 */
#include "framework/appengine/actions/CPasteObjectAction.h"

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/system/CClipboard.h"
#include "framework/gui/native/MessageBox.h"

namespace Vesk::AppEngine::GUIActions {

using namespace ActionAttributes;

CPasteObjectAction::CPasteObjectAction(const Containers::IConstNamedAttributes& attributes)
    : m_receiver(ReadText(attributes, "paste_context"), ReadText(attributes, "applicative_type")),
      m_objectId(ReadText(attributes, "object_id"))
{
    const std::string id = ReadText(attributes, "id");
    // An action with the id "paste" looks for the parameter "paste.enabled".
    if (!id.empty())
        m_enableParamId = id + ".enabled";
}

CPasteObjectAction::~CPasteObjectAction()
{
    Disconnect();
}

bool CPasteObjectAction::Connect(IAppModelConnect& model)
{
    Runtime::IDynamicObject* object = nullptr;
    (void)ConnectId(model, m_objectId, nullptr, object);
    m_receiver.SetObject(object);
    DataModel::ICaptureParam* alive = nullptr;
    const bool hasAlive = ConnectId(model, "alive", "object", alive);
    m_receiver.SetAliveParam(alive);
    m_timers = model.GetTimerProvider();
    m_enableParam = FindQuietly<DataModel::ICaptureParam>(model, m_enableParamId.c_str());
    if (m_enableParam != nullptr) {
        // The flag keeps a second Connect without a Disconnect from adding the command again.
        if (m_timers != nullptr && !m_timerAdded) {
            m_timers->AddTimer(kEnableCheckPeriodMs, &m_checkCommand);
            m_timerAdded = true;
        }
        // Checked at once, so the parameter need not wait 500 ms for the first tick.
        CheckEnable();
    }
    // The enable parameter is optional and does not count here.
    return object != nullptr && hasAlive;
}

void CPasteObjectAction::Disconnect()
{
    // The timer has to be removed while m_timers is still set, so this comes before the pointers
    // are cleared.
    if (m_timerAdded && m_timers != nullptr)
        m_timers->RemoveTimer(&m_checkCommand, false);
    m_timerAdded = false;
    m_receiver.Disconnect();
    m_receiver.SetAliveParam(nullptr);
    m_enableParam = nullptr;
    m_timers = nullptr;
}

void CPasteObjectAction::CheckEnable()
{
    if (m_enableParam == nullptr)
        return;
    System::IClipboard& clipboard = System::GetClipboard();
    const long changeCount = clipboard.GetChangeCount();
    // Comparing the counts keeps most ticks cheap: CanPaste looks at the clipboard just after a
    // change.
    if (changeCount == m_lastChangeCount)
        return;
    m_lastChangeCount = changeCount;
    const bool wasCaptured = m_enableParam->IsCapturing();
    m_enableParam->BeginCapture();
    m_enableParam->SetValue(m_receiver.CanPaste(clipboard) ? 1.0 : 0.0);
    if (!wasCaptured)
        m_enableParam->EndCapture();
}

void CPasteObjectAction::Execute()
{
    if (!m_receiver.LoadData(System::GetClipboard()))
        GUI::ShowErrorMessage(nullptr, "Could not paste data from clipboard.", "Paste Error");
}

} // namespace Vesk::AppEngine::GUIActions
