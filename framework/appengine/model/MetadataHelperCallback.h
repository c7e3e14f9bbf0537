#pragma once

#include <memory>

#include "framework/core/core/IDestroy.h"
#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/core/coreutilities/CCallbackHelper.h"

namespace Vesk::DataModel {
class IConstObjectInfo;
}
namespace Vesk::System {
class IThreadInvoker;
}

namespace Vesk::AppEngine {

// One watcher of a chain that tells the skin model about changes of the saved metadata items of
// a persistent object's information: it keeps the item's value-changed provider (a proxy for the
// model's thread, owned), runs the model's value-changed command (and, with the state flag, its
// state-changed command) on each change, and owns the watchers of the item's own metadata and the
// next watcher of the chain. Destroying the first watcher destroys the chain.
// The model's thread only.
class MetadataHelperCallback : public Core::IDestroy {
public:
    MetadataHelperCallback() = default;
    // Detaches the state binding, then the value binding, then frees the provider, the nested
    // chain and the next watcher.
    ~MetadataHelperCallback() override;
    MetadataHelperCallback(const MetadataHelperCallback&) = delete;
    MetadataHelperCallback& operator=(const MetadataHelperCallback&) = delete;

    // Takes the provider over and binds the commands to it (stateChanged may be null).
    void Watch(Core::IValueChangedEventProvider* provider, Core::ICommand& valueChanged, Core::ICommand* stateChanged);
    void SetNested(std::unique_ptr<MetadataHelperCallback> nested) { m_nested = std::move(nested); }
    void SetNext(std::unique_ptr<MetadataHelperCallback> next) { m_next = std::move(next); }
    [[nodiscard]] bool IsEmpty() const { return !m_provider && !m_nested; }

private:
    std::unique_ptr<Core::IValueChangedEventProvider> m_provider;
    std::unique_ptr<CoreUtilities::CCallbackHelper> m_stateChanged;
    std::unique_ptr<CoreUtilities::CCallbackHelper> m_valueChanged;
    std::unique_ptr<MetadataHelperCallback> m_nested;
    std::unique_ptr<MetadataHelperCallback> m_next;
};

// Builds the watchers of the saved metadata items of info, recursively; null when there is
// nothing to watch. invoker: the model's thread, for whose the item providers are made.
std::unique_ptr<MetadataHelperCallback> BuildMetadataWatchers(const DataModel::IConstObjectInfo& info, bool stateFlag,
                                                              System::IThreadInvoker* invoker, Core::ICommand& valueChanged,
                                                              Core::ICommand& stateChanged);

} // namespace Vesk::AppEngine
