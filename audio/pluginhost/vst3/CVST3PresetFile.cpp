/*
 * Moves one plug-in's state between its component and controller and a preset file. Load checks
 * the header and chunk list, copies the chunks into memory streams, and only then hands them to
 * the plug-in. Save builds the complete file image in memory, fills in the list offset once the
 * chunks are placed, and writes it with one call. Both work on the pointers last given to
 * SetPlugin and return false when the component is null.
 */
#include "audio/pluginhost/vst3/CVST3PresetFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "audio/pluginhost/common/PresetsFolder.h"
#include "audio/pluginhost/vst3/CVST3MemoryStream.h"
#include "audio/pluginhost/vst3/TVST3Ptr.h"
#include "framework/core/system/CReplacingFile.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;

namespace {

constexpr size_t kHeaderSize = 48;
constexpr size_t kEntrySize = 20;

// The unique_ptr calls this only for a non-null handle, so a failed fopen needs no special care.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Shifts out the low byte first, so the file is the same on any machine: 1248 in 8 bytes gives E0
// 04 and six zeros.
void PutLE(std::vector<unsigned char>& out, uint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutBytes(std::vector<unsigned char>& out, const void* data, size_t size)
{
    const size_t at = out.size();
    out.resize(at + size);
    // An empty vector may hand over a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0)
        std::memcpy(out.data() + at, data, size);
}

// Each byte is widened to 64 bits before its shift; as an int it could not be shifted by 32 or
// more.
uint64 GetLE(const unsigned char* in, int bytes)
{
    uint64 value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= uint64(in[i]) << (8 * i);
    return value;
}

struct Chunk {
    char id[4];
    long long offset;
    long long size;
};

bool ReadAt(std::FILE* file, long long offset, void* buffer, size_t size)
{
    return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(buffer, 1, size, file) == size;
}

// The chunk list of an opened preset of the given class; empty when the file is not one.
bool ReadChunkList(std::FILE* file, const std::string& classId, std::vector<Chunk>& chunks)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long long fileSize = std::ftell(file);
    unsigned char header[kHeaderSize];
    if (fileSize < static_cast<long long>(kHeaderSize) || !ReadAt(file, 0, header, kHeaderSize))
        return false;
    if (std::memcmp(header, "VST3", 4) != 0 || std::memcmp(header + 8, classId.data(), 32) != 0)
        return false;
    const auto listOffset = static_cast<long long>(GetLE(header + 40, 8));
    unsigned char list[8];
    // The list has to start after the header and leave room for its own 8-byte head: in a 100-byte
    // file, offsets 48 to 92 pass and 93 is refused.
    if (listOffset < static_cast<long long>(kHeaderSize) || listOffset > fileSize - 8 || !ReadAt(file, listOffset, list, 8) ||
        std::memcmp(list, "List", 4) != 0)
        return false;
    const auto count = static_cast<int32>(GetLE(list + 4, 4));
    if (count < 0 || count > CVST3PresetFile::kMaxChunks)
        return false;
    for (int32 i = 0; i < count; ++i) {
        unsigned char entry[kEntrySize];
        if (!ReadAt(file, listOffset + 8 + i * static_cast<long long>(kEntrySize), entry, kEntrySize))
            return false;
        Chunk chunk{};
        std::memcpy(chunk.id, entry, 4);
        chunk.offset = static_cast<long long>(GetLE(entry + 4, 8));
        chunk.size = static_cast<long long>(GetLE(entry + 12, 8));
        // Stored values with the top bit set turn negative and are refused here. The end is tested
        // by subtraction, because offset plus size could overflow; the offset test before it keeps
        // the difference from going below zero. In a 100-byte file, offset 60 with size 41 fails,
        // as only 40 bytes remain.
        if (chunk.offset < 0 || chunk.size < 0 || chunk.size > CVST3PresetFile::kMaxChunkSize || chunk.offset > fileSize ||
            chunk.size > fileSize - chunk.offset)
            return false;
        chunks.push_back(chunk);
    }
    return true;
}

// The first chunk with the identifier wins. An empty chunk still gives a stream, so a null result
// means the chunk is missing or could not be read.
TVST3Ptr<CVST3MemoryStream> ReadChunk(std::FILE* file, const std::vector<Chunk>& chunks, const char* id)
{
    for (const Chunk& chunk : chunks) {
        if (std::memcmp(chunk.id, id, 4) != 0)
            continue;
        std::vector<unsigned char> bytes(static_cast<size_t>(chunk.size));
        if (!bytes.empty() && !ReadAt(file, chunk.offset, bytes.data(), bytes.size()))
            return {};
        return TVST3Ptr<CVST3MemoryStream>::Adopt(new CVST3MemoryStream(bytes.data(), bytes.size()));
    }
    return {};
}

} // namespace

std::string CVST3PresetFile::GetDefaultFolder() const
{
    return PluginHost::GetDefaultPresetsFolder();
}

bool CVST3PresetFile::Load(const char* path)
{
    if (m_component == nullptr || path == nullptr)
        return false;
    File file(std::fopen(path, "rb"));
    std::vector<Chunk> chunks;
    if (!file || !ReadChunkList(file.get(), m_classId, chunks))
        return false;
    TVST3Ptr<CVST3MemoryStream> component = ReadChunk(file.get(), chunks, "Comp");
    if (!component)
        return false;
    // Read before the plug-in is touched, but optional: without this chunk the load goes on and
    // the controller just gets no state of its own.
    TVST3Ptr<CVST3MemoryStream> controller = ReadChunk(file.get(), chunks, "Cont");
    if (m_component->setState(component.Get()) != kResultOk)
        return false;
    if (m_controller != nullptr) {
        // setState has moved the stream's position, so it is rewound for the controller to read
        // the same bytes from the start. If the rewind fails, this step is skipped. The
        // controller's own state follows, on top of the component's.
        int64 position = -1;
        if (component->seek(0, kIBSeekSet, &position) == kResultOk && position == 0)
            m_controller->setComponentState(component.Get());
        if (controller)
            m_controller->setState(controller.Get());
    }
    return true;
}

bool CVST3PresetFile::Save(const char* path)
{
    // The identifier must be exactly 32 characters, or the header would not come to 48 bytes (4 +
    // 4 + 32 + 8) and the offset field would not sit at byte 40.
    if (m_component == nullptr || path == nullptr || m_classId.size() != 32)
        return false;
    auto component = TVST3Ptr<CVST3MemoryStream>::Adopt(new CVST3MemoryStream());
    if (m_component->getState(component.Get()) != kResultOk)
        return false;
    auto controller = TVST3Ptr<CVST3MemoryStream>::Adopt(new CVST3MemoryStream());
    // A controller that gives no state does not fail the save; its chunk is left out.
    const bool withController = m_controller != nullptr && m_controller->getState(controller.Get()) == kResultOk;
    std::vector<unsigned char> out;
    PutBytes(out, "VST3", 4);
    PutLE(out, 1, 4);
    PutBytes(out, m_classId.data(), m_classId.size());
    PutLE(out, 0, 8); // the list offset, filled in below
    std::vector<Chunk> chunks;
    const auto append = [&](const char* id, const std::vector<unsigned char>& data) {
        Chunk chunk{};
        std::memcpy(chunk.id, id, 4);
        // Taken before the data is appended, so it is the chunk's distance from the start of the
        // file.
        chunk.offset = static_cast<long long>(out.size());
        chunk.size = static_cast<long long>(data.size());
        PutBytes(out, data.data(), data.size());
        chunks.push_back(chunk);
    };
    append("Comp", component->GetData());
    if (withController)
        append("Cont", controller->GetData());
    const uint64 listOffset = out.size();
    // With 1000 bytes of component state and 200 of controller state, the chunks start at 48 and
    // 1048 and the list at 1248, which replaces the eight zero bytes written earlier.
    for (int i = 0; i < 8; ++i)
        out[40 + static_cast<size_t>(i)] = static_cast<unsigned char>(listOffset >> (8 * i));
    PutBytes(out, "List", 4);
    PutLE(out, chunks.size(), 4);
    for (const Chunk& chunk : chunks) {
        PutBytes(out, chunk.id, 4);
        PutLE(out, static_cast<uint64>(chunk.offset), 8);
        PutLE(out, static_cast<uint64>(chunk.size), 8);
    }
    return System::WriteFileReplacing(path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
}

} // namespace Vesk::Audio::VST3Host
