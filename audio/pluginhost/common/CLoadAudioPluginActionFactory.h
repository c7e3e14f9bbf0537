#pragma once

#include <memory>

#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "audio/pluginhost/common/CSharedDirectoryMenuBuilders.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::Audio::PluginHost {

// Makes the load-plug-in actions of a skin GUI ("load_plugin_action", "PluginHost::ShowPluginMenu"):
// each gets the factory's undo capture, state-changed command and scan support (none owned, each
// may be null; Clone copies them), its configuration from the element's attributes and the scan
// folder decisions it shares among the actions of one pass over the skin, and the identifier lists
// of the living actions, one read-only copy per text. Main thread.
class CLoadAudioPluginActionFactory : public AppEngine::CBaseCustomActionFactory {
public:
    CLoadAudioPluginActionFactory(Core::ICapture* undoCapture, Core::ICommand* stateChanged,
                                  IPluginScanSupport* scanSupport = nullptr)
        : m_undoCapture(undoCapture), m_stateChanged(stateChanged), m_scanSupport(scanSupport)
    {
    }

    [[nodiscard]] AppEngine::ICustomActionFactory* Clone() const override
    {
        return new CLoadAudioPluginActionFactory(m_undoCapture, m_stateChanged, m_scanSupport);
    }
    [[nodiscard]] AppEngine::ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override
    {
        auto* action = new CLoadAudioPluginAction(m_undoCapture, m_stateChanged, m_scanSupport,
                                                  CLoadAudioPluginAction::SConfig::Read(attributes, &m_idLists));
        action->ShareScanFolderVerdicts(ShareVerdicts());
        action->ShareIdListAnswers(m_passAnswers);
        if (attributes.GetValue("load_save_object_id") != nullptr)
            action->CreateLoadSave(attributes, GetMessageLog(), &m_menuKeys);
        return action;
    }

    // The actions of a pass (the pre-parse makes and drops one at a time) share a fresh set of
    // verdicts and of list answers.
    void OnPassStart() override
    {
        m_passVerdicts = std::make_shared<CScanFolderVerdicts>();
        m_passAnswers = std::make_shared<CIdListAnswers>();
    }

private:
    // The set of the current pass; for a factory never told of passes, the set the living actions
    // share, a fresh one once they are all gone (the skin unloaded).
    std::shared_ptr<CScanFolderVerdicts> ShareVerdicts()
    {
        if (m_passVerdicts != nullptr)
            return m_passVerdicts;
        std::shared_ptr<CScanFolderVerdicts> verdicts = m_verdicts.lock();
        if (verdicts == nullptr) {
            verdicts = std::make_shared<CScanFolderVerdicts>();
            m_verdicts = verdicts;
        }
        return verdicts;
    }

    Core::ICapture* m_undoCapture;
    Core::ICommand* m_stateChanged;
    IPluginScanSupport* m_scanSupport;
    std::weak_ptr<CScanFolderVerdicts> m_verdicts;
    std::shared_ptr<CScanFolderVerdicts> m_passVerdicts;
    // What the model answered for the lists at the connects of the current pass (none for a
    // factory never told of passes: each action asks the model itself).
    std::shared_ptr<CIdListAnswers> m_passAnswers;
    // The identifier lists the living actions were given, one copy per text.
    CSharedIdLists m_idLists;
    // The file menu key of the last "load_save_" folders and file types.
    CDirectoryMenuKeyMemo m_menuKeys;
};

} // namespace Vesk::Audio::PluginHost
