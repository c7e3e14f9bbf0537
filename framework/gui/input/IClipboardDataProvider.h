#pragma once
#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/system/IClipboard.h"

namespace Vesk::GUI {

// Writes data of the types it offers into a clipboard on demand. Main thread.
class IClipboardDataProvider {
public:
    // A new iterator over the type names it can write; the caller deletes it.
    [[nodiscard]] virtual Containers::IConstValueIterator<const char*>* CreateTypesIterator() = 0;
    virtual bool ProvideData(System::IClipboard& clipboard, const char* type) = 0;
    virtual ~IClipboardDataProvider() = default;
};

} // namespace Vesk::GUI
