#pragma once
// "DisplayObjectSaveDialog": asks the user for a file to write and saves a model object there
// (through a contained "SaveObject" action writing where the user chose). Main thread.

#include <memory>
#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/actions/CSaveObjectAction.h"

namespace Vesk::AppEngine::GUIActions {

class CLaunchObjectSaveDialogAction : public CBaseCustomAction {
public:
    explicit CLaunchObjectSaveDialogAction(const Containers::IConstNamedAttributes& attributes);

    void Execute() override;
    // Takes the default extension from the file types first.
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override { m_save->Disconnect(); }

private:
    bool m_openBundles;
    std::string m_title;
    // As the skin gives it: normalised when the dialog opens.
    std::string m_defaultPath;
    std::unique_ptr<CSaveObjectAction> m_save;
    std::string m_defaultExtension;
    std::string m_fileTypes;
};

class CLaunchObjectSaveDialogActionFactory : public CBaseCustomActionFactory {
public:
    [[nodiscard]] ICustomActionFactory* Clone() const override { return new CLaunchObjectSaveDialogActionFactory; }
    [[nodiscard]] CLaunchObjectSaveDialogAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override
    {
        return new CLaunchObjectSaveDialogAction(attributes);
    }
};

} // namespace Vesk::AppEngine::GUIActions
