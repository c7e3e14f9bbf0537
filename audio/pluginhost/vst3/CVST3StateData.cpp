/*
 * Copies a fixed set of state values from a stream into m_values and back out again. DeSerialize
 * treats a missing key by the kind of stream: a full read removes the kept value, an incremental
 * one leaves it. Serialize writes only the values that are present, so a key that was absent when
 * read stays absent when saved.
 */
#include "audio/pluginhost/vst3/CVST3StateData.h"

#include <memory>

namespace Vesk::Audio::VST3Host {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

namespace {

struct ArrayDeleter {
    void operator()(unsigned char* data) const { delete[] data; }
};

} // namespace

bool CVST3StateData::DeSerialize(const IReadDataStream& stream)
{
    bool haveVersion = false;
    bool haveBypassed = false;
    bool haveChunk = false;
    const bool incremental = stream.IsIncremental();
    int32_t version = 0;
    if ((haveVersion = stream.ReadInt(kStateVersionKey, version)))
        (void)m_values.WriteInt(kStateVersionKey, version);
    else if (!incremental)
        m_values.RemoveValue(kStateVersionKey);
    bool bypassed = false;
    if ((haveBypassed = stream.ReadBool(kStateBypassedKey, bypassed)))
        (void)m_values.WriteBool(kStateBypassedKey, bypassed);
    else if (!incremental)
        m_values.RemoveValue(kStateBypassedKey);
    for (const char* key : {kStateChunkKey, kStateControllerChunkKey}) {
        unsigned char* data = nullptr;
        std::size_t size = 0;
        const bool read = stream.ReadData64(key, data, size);
        // Takes the buffer before the result is looked at, so it is freed on either path;
        // WriteData is still given the raw pointer and size.
        std::unique_ptr<unsigned char, ArrayDeleter> owned(data);
        if (read)
            (void)m_values.WriteData(key, data, size);
        else if (!incremental)
            m_values.RemoveValue(key);
        // Only the main chunk counts towards the result; a document without the controller's chunk
        // is still complete. Comparing pointers is enough, as the loop runs over these same
        // constants.
        if (key == kStateChunkKey)
            haveChunk = read;
    }
    return (haveVersion && haveBypassed && haveChunk) || incremental;
}

bool CVST3StateData::Serialize(IWriteDataStream& stream) const
{
    bool ok = true;
    int32_t version = 0;
    if (m_values.ReadInt(kStateVersionKey, version))
        ok = stream.WriteInt(kStateVersionKey, version);
    bool bypassed = false;
    // The write stands before "&& ok", so an earlier failure is remembered without keeping the
    // later values from being written.
    if (m_values.ReadBool(kStateBypassedKey, bypassed))
        ok = stream.WriteBool(kStateBypassedKey, bypassed) && ok;
    for (const char* key : {kStateChunkKey, kStateControllerChunkKey}) {
        unsigned char* data = nullptr;
        std::size_t size = 0;
        if (m_values.ReadData64(key, data, size)) {
            std::unique_ptr<unsigned char, ArrayDeleter> owned(data);
            ok = stream.WriteData(key, data, size) && ok;
        }
    }
    return ok;
}

} // namespace Vesk::Audio::VST3Host
