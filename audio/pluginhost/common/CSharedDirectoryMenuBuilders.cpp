#include "audio/pluginhost/common/CSharedDirectoryMenuBuilders.h"

#include <map>
#include <memory>

#include "framework/appengine/ui/CDirectoryMenuBuilder.h"
#include "framework/gui/menus/CMenu.h"

namespace Vesk::Audio::PluginHost {

namespace {

struct SShared {
    std::unique_ptr<GUI::CMenu> menu;
    std::unique_ptr<AppEngine::CDirectoryMenuBuilder> builder;
    int holders = 0;
};

// Never destroyed: a slot action may be destroyed as the process ends (an editor a static or a
// host's own end closes), after a registry made later would have been.
std::map<std::string, SShared>& Registry()
{
    static auto* registry = new std::map<std::string, SShared>;
    return *registry;
}

} // namespace

AppEngine::CDirectoryMenuBuilder& CSharedDirectoryMenuBuilders::Acquire(const Containers::IConstNamedAttributes& attributes,
                                                                        std::string& key)
{
    key = AppEngine::CDirectoryMenuBuilder::MakeCacheKey(attributes);
    SShared& shared = Registry()[key];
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
    auto found = Registry().find(key);
    if (found == Registry().end() || --found->second.holders > 0)
        return;
    found->second.builder.reset(); // before its menu
    Registry().erase(found);
}

GUI::IMenu* CSharedDirectoryMenuBuilders::GetMenu(const std::string& key)
{
    auto found = Registry().find(key);
    return found != Registry().end() ? found->second.menu.get() : nullptr;
}

std::size_t CSharedDirectoryMenuBuilders::GetCount()
{
    return Registry().size();
}

} // namespace Vesk::Audio::PluginHost
