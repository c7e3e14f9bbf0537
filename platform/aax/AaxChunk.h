#pragma once

// The layout of a plug-in chunk as the host stores it: a 56-byte header, then the data. The host
// hands over (and allocates) size bytes from the start of the record; the record itself counts
// 60 bytes with four bytes of data.

#include <cstddef>
#include <cstdint>

namespace Vesk::Platform::Aax {

struct PlugInChunk {
    int32_t size = 0;
    int32_t version = 0;
    uint32_t manufacturerId = 0;
    uint32_t productId = 0;
    uint32_t plugInId = 0;
    uint32_t chunkId = 0;
    char name[32] = {};
    char data[4] = {};
};

inline constexpr size_t kChunkNameOffset = 24;
inline constexpr size_t kChunkDataOffset = 56;
inline constexpr int32_t kChunkRecordSize = 60;

static_assert(offsetof(PlugInChunk, name) == kChunkNameOffset);
static_assert(offsetof(PlugInChunk, data) == kChunkDataOffset);
static_assert(sizeof(PlugInChunk) == kChunkRecordSize);

} // namespace Vesk::Platform::Aax
