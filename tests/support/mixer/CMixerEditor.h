#pragma once
// The product's mixer plug-in with its skinned editor, made the way the program makes it, over user
// folders of the test program's own: the product keeps the folders it was made with for the life of
// the process, so every test of the program shares one set (created on first use, removed at exit).
// Main thread.
#include <cstdlib>
#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/CTempFolder.h"

namespace Vesk::TestSupport {

class CMixerEditor {
public:
    CMixerEditor()
    {
        (void)UserFolders();
        if (ProductEntry::RegisterProductFactory())
            m_plugin.reset(static_cast<Audio::Plugin::IAudioPlugin*>(
                Runtime::CreateObject(ProductEntry::kClassId, Audio::Plugin::IAudioPlugin::InterfaceId)));
    }

    // The folder that holds "documents" and "config" (XDG_DOCUMENTS_DIR, XDG_CONFIG_HOME).
    static const CTempFolder& UserFolders()
    {
        static const CTempFolder folder;
        static const bool set = [] {
            setenv("XDG_DOCUMENTS_DIR", folder.Sub("documents").c_str(), 1);
            setenv("XDG_CONFIG_HOME", folder.Sub("config").c_str(), 1);
            return true;
        }();
        (void)set;
        return folder;
    }

    [[nodiscard]] Audio::Plugin::IAudioPlugin* GetPlugin() const { return m_plugin.get(); }
    [[nodiscard]] Audio::Plugin::CAudioPluginInternalsBase& Internals() const
    {
        return static_cast<Audio::Plugin::CAudioPluginFromCore&>(*m_plugin).GetInternals();
    }
    [[nodiscard]] Audio::Plugin::CAudioPluginSkinGUI& Editor() const
    {
        return static_cast<Audio::Plugin::CAudioPluginSkinGUI&>(*Internals().GetCustomGUI());
    }
    [[nodiscard]] AppEngine::IAppObjectsDictionary& Objects() const
    {
        return Editor().GetSkinWidget().GetSkinUI().GetModel().GetObjects();
    }
    template <class T>
    [[nodiscard]] T* Find(const char* id) const
    {
        return AppEngine::GetTypedObject<T>(Objects(), id, false);
    }

    // The index under which the plug-in publishes the mixer's input parameter of that name.
    [[nodiscard]] int PublishedInput(const char* name) const
    {
        const auto* params = Internals().GetGUIConnections().GetInputParams();
        for (int i = 0; params != nullptr && i < params->GetCount(); ++i) {
            if (std::string(params->GetAt(i).GetInfo().GetName()) == name)
                return i;
        }
        return -1;
    }
    // Sets a published input parameter of the mixer by name (before or while the editor is open).
    void SetInput(const char* name, double value) const
    {
        const int index = PublishedInput(name);
        if (index >= 0)
            Internals().GetGUIConnections().GetInputParams()->GetAt(index).SetValue(value);
    }

private:
    std::unique_ptr<Audio::Plugin::IAudioPlugin> m_plugin;
};

} // namespace Vesk::TestSupport
