/*
 * Turns a skin's attributes into a preset load that is posted to the model's thread invoker
 * instead of run at once. The posted command holds a weak reference to the action's load command;
 * when it runs, Load picks the path, resolves it against the root folders and hands it to the
 * controller. Connect has to come first, as it supplies the string object and the invoker, and
 * Disconnect drops both.
 */
#include "audio/plugin/skingui/CLoadPresetAction.h"

#include <memory>

#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUIParts.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::Plugin {

namespace {

// The posted load: runs only while its action is alive (a skin may unload before it runs).
class CPostedLoad : public Core::ICommand {
public:
    CPostedLoad(std::weak_ptr<Core::ICommand> target) : m_target(std::move(target)) {}
    void Execute() override
    {
        // The action's member holds the load command, so once the action is destroyed lock() gives
        // null and nothing runs.
        if (const std::shared_ptr<Core::ICommand> target = m_target.lock())
            target->Execute();
    }

private:
    std::weak_ptr<Core::ICommand> m_target;
};

} // namespace

CLoadPresetAction::CLoadPresetAction(const Containers::IConstNamedAttributes& attributes, CAudioPluginSkinGUI& controller)
    : m_filePath(SkinGUIText::Normalized(AppEngine::ActionAttributes::ReadText(attributes, "file_path").c_str())),
      m_loadContext(AppEngine::ActionAttributes::ReadText(attributes, "load_context")),
      m_filePathStringId(AppEngine::ActionAttributes::ReadText(attributes, "file_path_string_id")), m_controller(controller)
{
    // Only an absent attribute gets the default; one that is present but empty is left as read.
    if (attributes.GetValue("load_context") == nullptr)
        m_loadContext = "Preset";
    AppEngine::ActionAttributes::ReadRootPaths(attributes, m_rootPaths);
}

CLoadPresetAction::~CLoadPresetAction() = default;

bool CLoadPresetAction::Connect(AppEngine::IAppModelConnect& model)
{
    const bool connected = ConnectId(model, m_filePathStringId, "object", m_stringObject);
    m_invoker = model.GetThreadInvoker();
    return connected;
}

void CLoadPresetAction::Disconnect()
{
    m_stringObject = nullptr;
    m_invoker = nullptr;
}

void CLoadPresetAction::Execute()
{
    // Before Connect and after Disconnect there is no invoker, and the action does nothing.
    if (m_invoker != nullptr)
        (void)m_invoker->Post(new CPostedLoad(m_loadCommand), true);
}

void CLoadPresetAction::Load()
{
    std::string path = m_filePath;
    const bool fromString = m_stringObject != nullptr;
    // A connected string object wins over the file path attribute, even when its text is null or
    // empty.
    if (fromString) {
        const std::unique_ptr<char[]> text(m_stringObject->GetValueText());
        path = text != nullptr ? text.get() : "";
    }
    Core::CCharString resolved(SkinGUIText::Normalized(path.c_str()).c_str());
    if (!m_rootPaths.IsEmpty())
        (void)m_rootPaths.ResolvePath(resolved, true, -1);
    path = resolved.GetString() != nullptr ? resolved.GetString() : "";
    // A string's text may come from anywhere: it names a preset of the presets folders or nothing.
    if (fromString && !path.empty() && !m_controller.IsInPresetFolders(path))
        return;
    (void)m_controller.LoadPresetFile(path.c_str(), m_loadContext.c_str());
}

} // namespace Vesk::Audio::Plugin
