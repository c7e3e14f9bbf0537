#include "audio/pluginhost/common/CSharedDirectoryMenuBuilders.h"

#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "framework/appengine/ui/CDirectoryMenuBuilder.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/gui/menus/CMenu.h"

namespace Vesk::Audio::PluginHost {

namespace {

struct SShared {
    std::unique_ptr<GUI::CMenu> menu;
    std::unique_ptr<AppEngine::CDirectoryMenuBuilder> builder;
    int holders = 0;
};

struct SRegistry {
    std::mutex lock;
    std::map<std::string, SShared> entries;
};

// Never destroyed: a slot action may be destroyed as the process ends (an editor a static or a
// host's own end closes), after a registry made later would have been.
SRegistry& Registry()
{
    static auto* registry = new SRegistry;
    return *registry;
}

} // namespace

AppEngine::CDirectoryMenuBuilder& CSharedDirectoryMenuBuilders::Acquire(const Containers::IConstNamedAttributes& attributes,
                                                                        std::string& key)
{
    key = AppEngine::CDirectoryMenuBuilder::MakeCacheKey(attributes);
    return AcquireKeyed(key, attributes);
}

AppEngine::CDirectoryMenuBuilder& CSharedDirectoryMenuBuilders::AcquireKeyed(const std::string& key,
                                                                             const Containers::IConstNamedAttributes& attributes)
{
    SRegistry& registry = Registry();
    const std::lock_guard<std::mutex> held(registry.lock);
    SShared& shared = registry.entries[key];
    if (shared.builder == nullptr) {
        shared.menu = std::make_unique<GUI::CMenu>(kMenuTitle);
        shared.builder = std::make_unique<AppEngine::CDirectoryMenuBuilder>(*shared.menu);
        shared.builder->Configure(attributes);
        shared.builder->m_checkMarks = false;
    }
    ++shared.holders;
    return *shared.builder;
}

void CSharedDirectoryMenuBuilders::Release(const std::string& key)
{
    SRegistry& registry = Registry();
    const std::lock_guard<std::mutex> held(registry.lock);
    auto found = registry.entries.find(key);
    if (found == registry.entries.end() || --found->second.holders > 0)
        return;
    found->second.builder.reset(); // before its menu
    registry.entries.erase(found);
}

GUI::IMenu* CSharedDirectoryMenuBuilders::GetMenu(const std::string& key)
{
    SRegistry& registry = Registry();
    const std::lock_guard<std::mutex> held(registry.lock);
    auto found = registry.entries.find(key);
    return found != registry.entries.end() ? found->second.menu.get() : nullptr;
}

std::size_t CSharedDirectoryMenuBuilders::GetCount()
{
    SRegistry& registry = Registry();
    const std::lock_guard<std::mutex> held(registry.lock);
    return registry.entries.size();
}

const std::string& CDirectoryMenuKeyMemo::KeyOf(const Containers::IConstNamedAttributes& attributes)
{
    std::string_view texts[kTextCount];
    bool same = m_made;
    for (std::size_t i = 0; i < kTextCount; ++i) {
        const char* text = attributes.GetValue(kNames[i]);
        texts[i] = text != nullptr ? text : "";
        same = same && texts[i] == m_texts[i];
    }
    if (same)
        return m_key;
    for (std::size_t i = 0; i < kTextCount; ++i)
        m_texts[i].assign(texts[i]);
    m_key = AppEngine::CDirectoryMenuBuilder::MakeCacheKey(attributes);
    m_made = true;
    return m_key;
}

} // namespace Vesk::Audio::PluginHost
