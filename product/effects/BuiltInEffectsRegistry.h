#pragma once
// The registry of built-in effects: one row per effect (effect name, class id, how its factory is
// built), registered in the process-wide class registry under the IAudioPlugin interface id so
// that the hosting layer creates an effect from its class id alone. Each row registers once; a
// class id that someone else registered first stays theirs. The exit handlers unregister and
// delete the factories, after which the class ids create nothing.
//
// Registration runs at start (static initialisation) on one thread; a concurrent second call
// waits for the first and returns its result. Creation through the class registry is any thread.

#include <cstddef>
#include <memory>
#include <span>

#include "product/effects/CSharedAudioPluginFactoryBase.h"

namespace Vesk::Audio::Plugin {

// The package name and channel count the product's entry registers the effects with.
inline constexpr const char* kBuiltInPackageName = "Tarnwick's Lumbra";
inline constexpr int kBuiltInMaxChannels = 8;
inline constexpr const char* kBuiltInVendor = "Tarnwick Audio";

struct CBuiltInEffectRow {
    using FactoryMaker = std::unique_ptr<CSharedAudioPluginFactoryBase> (*)(const char* classId, const IPackageInfo& packageInfo,
                                                                            int maxChannels);
    // The package's effect name; it also names the effect's shared settings and data folder.
    const char* effectName;
    // A GUID in braces, upper-case hexadecimal (38 characters), stored in saved slots.
    const char* classId;
    // Builds the row's factory; effects without a channel count ignore maxChannels.
    FactoryMaker makeFactory;
};

// Any thread. The rows in registration order.
[[nodiscard]] std::span<const CBuiltInEffectRow> GetBuiltInEffectRows();

// Any thread. A new, unregistered factory for a row: package info of the vendor, packageName and
// the row's effect name, internals flags 0, built-in options, no GUI creator.
[[nodiscard]] std::unique_ptr<CSharedAudioPluginFactoryBase> MakeBuiltInEffectFactory(const CBuiltInEffectRow& row,
                                                                                      const char* packageName, int maxChannels);

// Set-up only. Registers the row at rowIndex once (later calls do nothing and return the first
// call's result); true when the row's factory is registered. False when the class id was
// registered by someone else first, or after the exit handlers have run.
bool RegisterBuiltInEffect(std::size_t rowIndex, const char* packageName, int maxChannels);

// Set-up only. Registers every row in order; a row that fails does not stop the others. True
// when every row's factory is registered.
bool RegisterBuiltInEffects(const char* packageName, int maxChannels);

} // namespace Vesk::Audio::Plugin
