#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "audio/plugin/model/IPluginSkinModel.h"
#include "framework/core/events/CEventProvider.h"

namespace Vesk::Audio::Plugin {

// The process-wide registry of shared and global plug-in models: one model per model file path,
// alive while any plug-in model uses it. Model thread (guarded all the same).
class CSharedPluginModelRegistry {
public:
    using Factory = std::function<std::unique_ptr<IPluginSkinModel>()>;

    static CSharedPluginModelRegistry& Get();

    // The model of the path with one more user; built by the factory when the path has none, and
    // registered only when the factory succeeded. Null when it failed.
    IPluginSkinModel* Acquire(const std::string& path, const Factory& factory);
    // One user fewer; the last one deletes the model.
    void Release(const std::string& path);
    // Any thread: users of the path, 0 when it has no model.
    [[nodiscard]] int GetUserCount(const std::string& path) const;

private:
    struct CEntry {
        Core::CEventProvider usersChanged;
        std::unique_ptr<IPluginSkinModel> model;
        int users = 0;
    };
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, std::unique_ptr<CEntry>> m_entries;
};

} // namespace Vesk::Audio::Plugin
