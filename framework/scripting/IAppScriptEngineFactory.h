#pragma once

#include <string>

namespace Vesk::AppEngine {

class IAppScriptEngine;

// The two script settings of a skin model ("script_jit_enabled", "script_gc_enabled"), whether
// the skin is trusted (only a skin loaded from the product's own skins folder is; its scripts may
// then run commands and use files; user skins, sub-skin markup and markup restored from presets or
// host state are not), and the skin's own folder, the only place where the scripts of a skin
// without trust may read files (empty: nowhere).
struct SAppScriptEngineOptions {
    bool jitEnabled = true;
    bool garbageCollectionEnabled = true;
    bool trustedSkin = false;
    std::string skinFolder;
};

// Makes the script engine of a skin model. Called on the skin model's thread only.
class IAppScriptEngineFactory {
public:
    // A new engine owned by the caller, or null when the engine cannot be set up. Null options mean
    // both settings on and an untrusted skin.
    [[nodiscard]] virtual IAppScriptEngine* CreateScriptEngine(const SAppScriptEngineOptions* options) = 0;
    virtual ~IAppScriptEngineFactory() = default;
};

} // namespace Vesk::AppEngine
