#pragma once
// The run-loop modes of the native loop. A posted command or a timer names the modes it may run
// in; the loop runs it only while its current mode is one of them.
#include <cstdint>

namespace Vesk::GUI::Native {

enum ERunLoopMode : uint32_t {
    kDefaultRunLoopMode = 1,
    kEventTrackingRunLoopMode = 2,
    kModalPanelRunLoopMode = 4,
};

constexpr uint32_t kCommonRunLoopModes = kDefaultRunLoopMode | kEventTrackingRunLoopMode | kModalPanelRunLoopMode;

} // namespace Vesk::GUI::Native
