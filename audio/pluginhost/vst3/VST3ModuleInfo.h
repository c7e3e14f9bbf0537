#pragma once
// What a VST3 bundle says of itself without running its code: the module information file
// ("Contents/Resources/moduleinfo.json", or "Contents/moduleinfo.json" in older bundles) lists each
// class with its "CID", 32 hexadecimal digits. The file is outside input: only a regular file of
// at most kMaxModuleInfoBytes is read. The caller's thread.

#include <cstddef>
#include <string>

#include "platform/vst3/Vst3Base.h"

namespace Vesk::Audio::VST3Host {

inline constexpr std::size_t kMaxModuleInfoBytes = 1u << 20;

// Whether the bundle's module information lists the class; false without readable information.
[[nodiscard]] bool ModuleInfoListsClass(const std::string& bundlePath, const Steinberg::TUID classId);

} // namespace Vesk::Audio::VST3Host
