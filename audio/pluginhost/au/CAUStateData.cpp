/*
 * Keeps a state document of six values in memory: version, bypass flag, three component codes and
 * the data chunk. DeSerialize merges a stream into them, and Serialize writes back those present,
 * so a value that was never read is not made up on saving. The copy constructor uses Serialize
 * with the new object's store as its target.
 */
#include "audio/pluginhost/au/CAUStateData.h"

#include <memory>

#include "audio/pluginhost/au/CAUPluginAdapter.h"

namespace Vesk::Audio::AUHost {

namespace {

struct ArrayDeleter {
    void operator()(unsigned char* data) const { delete[] data; }
};

constexpr const char* kIntKeys[] = {CAUPluginAdapter::kVersionKey, CAUPluginAdapter::kTypeKey, CAUPluginAdapter::kSubTypeKey,
                                    CAUPluginAdapter::kManufacturerKey};

} // namespace

CAUStateData::CAUStateData(const CAUStateData& other)
{
    (void)other.Serialize(m_values);
}

bool CAUStateData::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    bool all = true;
    for (const char* key : kIntKeys) {
        int32_t value = 0;
        // A value missing from the stream is removed by a full read but kept by an incremental
        // one. With version 1 held, an incremental stream without a version leaves 1 in place and
        // the call returns true; a full one removes it and returns false.
        if (stream.ReadInt(key, value))
            (void)m_values.WriteInt(key, value);
        else if (!incremental)
            m_values.RemoveValue(key), all = false;
        else
            all = false;
    }
    bool bypassed = false;
    if (stream.ReadBool(CAUPluginAdapter::kBypassedKey, bypassed)) {
        (void)m_values.WriteBool(CAUPluginAdapter::kBypassedKey, bypassed);
    } else {
        all = false;
        if (!incremental)
            m_values.RemoveValue(CAUPluginAdapter::kBypassedKey);
    }
    unsigned char* data = nullptr;
    std::size_t size = 0;
    const bool haveChunk = stream.ReadData64(CAUPluginAdapter::kChunkKey, data, size);
    // Takes the array over whether or not the read succeeded, so it is freed on both paths; a null
    // pointer is harmless.
    std::unique_ptr<unsigned char, ArrayDeleter> owned(data);
    if (haveChunk)
        (void)m_values.WriteData(CAUPluginAdapter::kChunkKey, data, size);
    else if (!incremental)
        m_values.RemoveValue(CAUPluginAdapter::kChunkKey);
    return (all && haveChunk) || incremental;
}

bool CAUStateData::Serialize(Serialization::IWriteDataStream& stream) const
{
    int32_t value = 0;
    if (m_values.ReadInt(CAUPluginAdapter::kVersionKey, value))
        (void)stream.WriteInt(CAUPluginAdapter::kVersionKey, value);
    bool bypassed = false;
    if (m_values.ReadBool(CAUPluginAdapter::kBypassedKey, bypassed))
        (void)stream.WriteBool(CAUPluginAdapter::kBypassedKey, bypassed);
    // The codes follow the bypass flag here, so the order written differs from that of kIntKeys.
    for (const char* key : {CAUPluginAdapter::kTypeKey, CAUPluginAdapter::kSubTypeKey, CAUPluginAdapter::kManufacturerKey})
        if (m_values.ReadInt(key, value))
            (void)stream.WriteInt(key, value);
    unsigned char* data = nullptr;
    std::size_t size = 0;
    if (m_values.ReadData64(CAUPluginAdapter::kChunkKey, data, size)) {
        std::unique_ptr<unsigned char, ArrayDeleter> owned(data);
        (void)stream.WriteData(CAUPluginAdapter::kChunkKey, data, size);
    }
    return true;
}

} // namespace Vesk::Audio::AUHost
