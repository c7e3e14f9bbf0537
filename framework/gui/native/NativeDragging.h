#pragma once
// A drag between views of the native layer: the pasteboard that carries the data (filled when the
// drag starts), the operations the source allows (NSDragOperation bits) and where the pointer is.
#include "platform/appkit/Pasteboard.h"
#include <cstdint>

namespace Vesk::GUI::Native {

namespace DragOperation {
constexpr uint64_t kNone = 0;
constexpr uint64_t kCopy = 1;
constexpr uint64_t kLink = 2;
constexpr uint64_t kGeneric = 4;
constexpr uint64_t kMove = 16;
constexpr uint64_t kDelete = 32;
} // namespace DragOperation

struct NativeDraggingInfo {
    Platform::AppKit::CPasteboard* pasteboard = nullptr;
    uint64_t sourceOperationMask = 0;
    // In the destination view's window, points, bottom-left origin.
    double locationX = 0.0;
    double locationY = 0.0;
};

} // namespace Vesk::GUI::Native
