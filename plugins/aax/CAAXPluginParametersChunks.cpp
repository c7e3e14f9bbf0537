// The plug-in's state chunk: the core's "Preset" document as text after the chunk header.
#include <cstring>

#include "framework/core/serialization/CXmlDataObject.h"
#include "plugins/aax/CAAXPluginParameters.h"

namespace VeskExt::AAXPlugin {

namespace Aax = Vesk::Platform::Aax;

namespace {
constexpr const char* kStateRoot = "Preset";
constexpr uint32_t kRecordSize = static_cast<uint32_t>(Aax::kChunkRecordSize);
} // namespace

bool CAAXPluginParameters::SerializeToText(std::string& text) const
{
    Vesk::Serialization::CXmlDataObject document(kStateRoot, Vesk::Serialization::CXmlDataObject::eAttributeMode);
    if (!m_plugin->Serialize(document))
        return false;
    char* printed = nullptr;
    if (!document.SaveToText(printed) || printed == nullptr)
        return false;
    text = printed;
    delete[] printed;
    return true;
}

Aax::Result CAAXPluginParameters::GetNumberOfChunks(int32_t& count) const
{
    const Aax::Result result = CAaxEffectParameters::GetNumberOfChunks(count);
    ++count;
    return result;
}

Aax::Result CAAXPluginParameters::GetChunkIDFromIndex(int32_t index, uint32_t& id) const
{
    int32_t count = 0;
    (void)GetNumberOfChunks(count);
    if (index == count - 1) {
        id = kChunkId;
        return Aax::kSuccess;
    }
    return CAaxEffectParameters::GetChunkIDFromIndex(index, id);
}

Aax::Result CAAXPluginParameters::GetChunkSize(uint32_t id, uint32_t& size) const
{
    if (id != kChunkId)
        return CAaxEffectParameters::GetChunkSize(id, size);
    try {
        size = 0;
        std::lock_guard<std::mutex> lock(m_chunkMutex);
        m_chunkText.clear();
        if (!SerializeToText(m_chunkText)) {
            m_chunkText.clear();
            return Aax::kSuccess;
        }
        size = static_cast<uint32_t>(m_chunkText.size()) + kChunkOverhead;
        return Aax::kSuccess;
    } catch (...) {
        size = 0;
        return Aax::kErrorUnknownException;
    }
}

Aax::Result CAAXPluginParameters::GetChunk(uint32_t id, Aax::PlugInChunk* chunk) const
{
    if (id != kChunkId)
        return CAaxEffectParameters::GetChunk(id, chunk);
    if (chunk == nullptr)
        return Aax::kErrorNullObject;
    try {
        std::lock_guard<std::mutex> lock(m_chunkMutex);
        // Without a size request first, the state is written now.
        if (m_chunkText.empty() && !SerializeToText(m_chunkText))
            m_chunkText.clear();
        chunk->size = static_cast<int32_t>(m_chunkText.size() + kChunkOverhead);
        auto* bytes = reinterpret_cast<char*>(chunk);
        std::memcpy(bytes + Aax::kChunkDataOffset, m_chunkText.c_str(), m_chunkText.size() + 1);
        std::memset(chunk->name, 0, sizeof chunk->name);
        std::strncpy(chunk->name, kChunkName, sizeof chunk->name - 1);
        m_chunkText.clear();
        return Aax::kSuccess;
    } catch (...) {
        return Aax::kErrorUnknownException;
    }
}

Aax::Result CAAXPluginParameters::SetChunk(uint32_t id, const Aax::PlugInChunk* chunk)
{
    if (id != kChunkId || chunk == nullptr || chunk->size <= static_cast<int32_t>(kRecordSize))
        return Aax::kSuccess;
    try {
        // The text must end inside the chunk: the host's size bounds every read.
        const char* text = reinterpret_cast<const char*>(chunk) + Aax::kChunkDataOffset;
        const size_t room = static_cast<size_t>(chunk->size) - Aax::kChunkDataOffset;
        if (std::memchr(text, 0, room) == nullptr)
            return Aax::kSuccess;
        Vesk::Serialization::CXmlDataObject document(kStateRoot, Vesk::Serialization::CXmlDataObject::eAttributeMode);
        if (!document.LoadFromText(text))
            return Aax::kSuccess;
        (void)m_plugin->DeSerialize(document);
        RefreshNames();
        return Aax::kSuccess;
    } catch (...) {
        return Aax::kErrorUnknownException;
    }
}

Aax::Result CAAXPluginParameters::CompareActiveChunk(const Aax::PlugInChunk* chunk, bool& equal) const
{
    const Aax::Result result = CAaxEffectParameters::CompareActiveChunk(chunk, equal);
    if (!equal || chunk == nullptr || chunk->chunkId != kChunkId)
        return result;
    try {
        equal = false;
        if (chunk->size <= static_cast<int32_t>(kRecordSize))
            return Aax::kSuccess;
        std::string text;
        if (!SerializeToText(text))
            return Aax::kSuccess;
        const char* bytes = reinterpret_cast<const char*>(chunk);
        const size_t length = static_cast<size_t>(chunk->size) - kChunkOverhead;
        equal = bytes[chunk->size - 5] == 0 && text.size() == length &&
                std::memcmp(bytes + Aax::kChunkDataOffset, text.data(), length) == 0;
        return Aax::kSuccess;
    } catch (...) {
        equal = false;
        return Aax::kErrorUnknownException;
    }
}

} // namespace VeskExt::AAXPlugin
