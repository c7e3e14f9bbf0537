#pragma once
// Typed byte blobs under named formats on the system clipboard. The pasteboard under it
// takes its own lock, so every method may be called from any thread.
#include <cstdint>

#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/core/IConstBuffer.h"

namespace Vesk::System {

class IClipboard {
public:
    // Empties the clipboard; true when there is one.
    // Any thread.
    virtual bool Clear() = 0;
    // Adds the format when absent and stores the bytes under it; other formats stay.
    // Any thread.
    virtual bool SetData(const void* bytes, int32_t length, const char* format) = 0;
    // False for a null format.
    // Any thread.
    virtual bool HasFormat(const char* format) = 0;
    // -1 without a clipboard.
    // Any thread.
    virtual long GetChangeCount() = 0;
    // A new buffer with the format's data (the caller deletes it), or null.
    // Any thread.
    virtual Core::IConstBuffer* GetData(const char* format) = 0;
    // A new iterator over the formats as they were stored (the caller deletes it), or null.
    // Any thread.
    virtual Containers::IConstValueIterator<const char*>* NewFormatsIterator() = 0;
    virtual ~IClipboard() = default;
};

} // namespace Vesk::System
