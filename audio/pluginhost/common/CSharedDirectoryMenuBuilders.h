#pragma once
// The file menus of the slots' "load_save_" objects.
// CSharedDirectoryMenuBuilders: slots whose attributes give the same builder key share one
// directory menu builder (over its own menu titled "Select", check marks off). The registry is
// process-wide, as slot actions of several skins may share a builder; an entry lives while an
// action holds it. Any thread (the registry is under a lock: the program pre-parses its main
// window's skin on a thread of its own); a builder and its menu are used by the thread that loads
// the skin holding them.
// CDirectoryMenuKeyMemo: the key of the texts a factory was last given, made again only when they
// change (the slots of a skin give the same folders and file types).
#include <cstddef>
#include <string>
#include <string_view>

namespace Vesk::Containers {
class IConstNamedAttributes;
}
namespace Vesk::AppEngine {
class CDirectoryMenuBuilder;
}
namespace Vesk::GUI {
class IMenu;
}

namespace Vesk::Audio::PluginHost {

class CSharedDirectoryMenuBuilders {
public:
    static constexpr const char* kMenuTitle = "Select";

    // The builder for the attributes' key (made and configured from them on first use), with one
    // more holder; key receives the key to release it with.
    [[nodiscard]] static AppEngine::CDirectoryMenuBuilder& Acquire(const Containers::IConstNamedAttributes& attributes,
                                                                   std::string& key);
    // The same with the attributes' key already made (CDirectoryMenuBuilder::MakeCacheKey).
    [[nodiscard]] static AppEngine::CDirectoryMenuBuilder& AcquireKeyed(const std::string& key,
                                                                        const Containers::IConstNamedAttributes& attributes);
    // Drops one holder of the key's builder; the last one deletes the builder and its menu.
    static void Release(const std::string& key);
    // The menu the key's builder fills, null when the key has no builder.
    [[nodiscard]] static GUI::IMenu* GetMenu(const std::string& key);
    // How many keys have a builder now.
    [[nodiscard]] static std::size_t GetCount();
};

// Main thread (of the factory that holds it).
class CDirectoryMenuKeyMemo {
public:
    // CDirectoryMenuBuilder::MakeCacheKey(attributes): the key depends on the texts of
    // "directories", "file_types" and "root_path" alone (an absent one reads as empty), so the same
    // texts give the same key.
    [[nodiscard]] const std::string& KeyOf(const Containers::IConstNamedAttributes& attributes);

private:
    static constexpr std::size_t kTextCount = 3;
    static constexpr const char* kNames[kTextCount] = {"directories", "file_types", "root_path"};

    bool m_made = false;
    std::string m_texts[kTextCount];
    std::string m_key;
};

} // namespace Vesk::Audio::PluginHost
