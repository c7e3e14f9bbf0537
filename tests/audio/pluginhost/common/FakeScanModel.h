/*
 * Answers the chain of lookups that leads from an application model to the plug-in folders. The
 * model hands out its "global" object, that object gives its named-objects face through GetMember,
 * and the face creates a string holding the folders. A request for any other id, name or interface
 * gets null, so code under test sees only this one preference.
 */
#pragma once
// A model for the scan action to connect to: its "global" object holds preferences whose
// "vst_plugins_paths_x64" names the given folders.
#include <cstring>
#include <string>
#include <utility>

#include "audio/pluginhost/common/PluginFormats.h"
#include "framework/appengine/model/IAppModelConnect.h"
#include "framework/core/runtime/IDynamicObject.h"
#include "framework/core/runtime/INamedObjectsFactory.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/CCaptureString.h"

namespace Vesk::TestSupport {

// The "global" object: preferences whose "vst_plugins_paths_x64" holds the given folders.
class CFakePreferences : public Runtime::IDynamicObject, public Runtime::INamedObjectsFactory {
public:
    explicit CFakePreferences(std::string paths) : m_paths(std::move(paths)) {}
    // Goes through the const overload; without as_const the call would pick this one again and
    // never end.
    void* GetMember(const char* id) override { return const_cast<void*>(std::as_const(*this).GetMember(id)); }
    const void* GetMember(const char* id) const override
    {
        if (std::strcmp(id, Runtime::TTypeInfo<Runtime::INamedObjectsFactory>::Id()) == 0)
            return static_cast<const Runtime::INamedObjectsFactory*>(this);
        return nullptr;
    }
    void* CreateNamedObject(const char* name, const char* interfaceId, void*) const override
    {
        // Both the name and the interface must match; the right name under another interface still
        // gives null.
        if (std::strcmp(name, Audio::PluginHost::kVSTPathsPreference) != 0 ||
            std::strcmp(interfaceId, Runtime::TTypeInfo<DataModel::IConstCaptureString>::Id()) != 0)
            return nullptr;
        auto* string = new DataModel::Objects::CCaptureString;
        string->SetValue(m_paths.c_str());
        // Cast to the interface that was asked for before it becomes void*, so that the caller's
        // cast back finds the right address.
        return static_cast<DataModel::IConstCaptureString*>(string);
    }
    bool DestroyNamedObject(void*, const char*) const override { return false; }
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override { return nullptr; }

private:
    std::string m_paths;
};

// Keeps the global object without owning it, so the object must outlive the model. It offers no
// thread invoker and no timers.
class CFakeModel : public AppEngine::IAppModelConnect {
public:
    explicit CFakeModel(Runtime::IDynamicObject* global) : m_global(global) {}
    Runtime::IDynamicObject* GetObject(const char* id) override { return std::strcmp(id, "global") == 0 ? m_global : nullptr; }
    System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
    System::ITimerProvider* GetTimerProvider() override { return nullptr; }

private:
    Runtime::IDynamicObject* m_global;
};

} // namespace Vesk::TestSupport
