#pragma once

#include <cstdint>
#include <mutex>

#include "framework/core/system/Bundles.h"
#include "platform/vst2/Vst2Interface.h"

namespace Vesk::Audio::VSTHost {

// A loaded VST 2 module with its entry function. Entry functions run one at a time under the
// entry lock; while one runs, the requested sub-plug-in identifier is what the host callback
// answers to the current-identifier question.
struct SVSTModule {
    System::BundleRef bundle = nullptr;
    Platform::Vst2::EntryProc entry = nullptr;
};

// Loads the module at path (one reference held) and finds its entry, "VSTPluginMain" or else
// "main", in the module itself (never another object's symbol of that name). False, with
// nothing held, when either fails; *loaded (when given) tells whether the file loaded at all.
[[nodiscard]] bool LoadVSTModule(const char* path, SVSTModule& module, bool* loaded = nullptr);
void ReleaseVSTModule(SVSTModule& module);
// Runs the entry under the entry lock with shellID as the answer to the current identifier; an
// effect without the effect magic counts as none. Any thread.
[[nodiscard]] Platform::Vst2::AEffect* RunVSTEntry(const SVSTModule& module, int32_t shellID);
// The identifier the running entry was asked for (0 outside entries).
[[nodiscard]] int32_t GetShellIDToLoad();

} // namespace Vesk::Audio::VSTHost
