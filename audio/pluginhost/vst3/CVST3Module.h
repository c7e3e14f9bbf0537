#pragma once

#include "framework/core/system/Bundles.h"
#include "platform/vst3/Vst3Base.h"

namespace Vesk::Audio::VST3Host {

// One user's hold on a loaded VST3 module (a ".vst3" bundle, or a shared object itself). The
// first user of a module in the process runs its entry function; the last one to let go runs its
// exit function exactly once, then unloads it. Loading and letting go are serialised by one
// process-wide lock. Any thread.
class CVST3Module {
public:
    CVST3Module() = default;
    ~CVST3Module() { LetGo(); }
    CVST3Module(const CVST3Module&) = delete;
    CVST3Module& operator=(const CVST3Module&) = delete;

    // Loads the module and takes its factory (one reference held). False, with nothing held, when
    // the module cannot be loaded, its entry function refuses or it gives no factory.
    [[nodiscard]] bool Load(const char* path);
    // Releases the factory and the hold on the module; the last user runs the exit function.
    void LetGo();

    [[nodiscard]] bool IsLoaded() const { return m_bundle != nullptr; }
    [[nodiscard]] Steinberg::IPluginFactory* GetFactory() const { return m_factory; }

private:
    System::BundleRef m_bundle = nullptr;
    Steinberg::IPluginFactory* m_factory = nullptr;
};

} // namespace Vesk::Audio::VST3Host
