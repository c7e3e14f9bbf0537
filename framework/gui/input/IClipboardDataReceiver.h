#pragma once
#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/system/IClipboard.h"

namespace Vesk::GUI {

// Reads data of the types it takes from a clipboard. Main thread.
class IClipboardDataReceiver {
public:
    [[nodiscard]] virtual Containers::IConstValueIterator<const char*>* CreateTypesIterator() = 0;
    [[nodiscard]] virtual bool CanReceive(System::IClipboard& clipboard) = 0;
    virtual bool Receive(System::IClipboard& clipboard) = 0;
    virtual ~IClipboardDataReceiver() = default;
};

} // namespace Vesk::GUI
