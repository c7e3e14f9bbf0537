/*
 * Moves a plug-in's state between a stream and m_values, key by key. DeSerialize sends each known
 * key through the Copy method for its type, which stores a value that was read and hands a missing
 * one to Forget. The chunk decides whether the numbered parameter values are read as well, and
 * Serialize writes back whatever m_values holds by then.
 */
#include "audio/pluginhost/vst2/CVSTStateData.h"

#include <memory>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::VSTHost {

namespace {

// For the arrays ReadData64 hands out, which are freed with delete[] and not with the plain delete
// of a default unique_ptr.
struct ArrayDeleter {
    void operator()(unsigned char* data) const { delete[] data; }
};

struct TextDeleter {
    void operator()(char* text) const { delete[] text; }
};

} // namespace

// Called for a key that could not be read. A full document without the key must not keep the value
// of an earlier one, while an incremental stream leaves the earlier value standing.
void CVSTStateData::Forget(const Serialization::IReadDataStream& stream, const char* key)
{
    if (!stream.IsIncremental())
        (void)m_values.RemoveValue(key);
}

bool CVSTStateData::CopyInt(const Serialization::IReadDataStream& stream, const char* key)
{
    int32_t value = 0;
    if (stream.ReadInt(key, value))
        return m_values.WriteInt(key, value);
    Forget(stream, key);
    return false;
}

bool CVSTStateData::CopyBool(const Serialization::IReadDataStream& stream, const char* key)
{
    bool value = false;
    if (stream.ReadBool(key, value))
        return m_values.WriteBool(key, value);
    Forget(stream, key);
    return false;
}

bool CVSTStateData::CopyData(const Serialization::IReadDataStream& stream, const char* key)
{
    unsigned char* data = nullptr;
    std::size_t size = 0;
    if (stream.ReadData64(key, data, size)) {
        // Takes the array over before the write, so it is freed whether or not WriteData succeeds.
        std::unique_ptr<unsigned char, ArrayDeleter> owned(data);
        return m_values.WriteData(key, data, size);
    }
    Forget(stream, key);
    return false;
}

bool CVSTStateData::CopyString(const Serialization::IReadDataStream& stream, const char* key)
{
    char* text = nullptr;
    if (stream.ReadString(key, text)) {
        std::unique_ptr<char, TextDeleter> owned(text);
        // A string read as null is kept as an empty one, so the key still exists when the state is
        // saved.
        return m_values.WriteString(key, text != nullptr ? text : "");
    }
    Forget(stream, key);
    return false;
}

// "p0", "p1", ... up to the first index without a value; the kept values from there on belong to
// an older document and go with it (unless the stream keeps absent values).
void CVSTStateData::CopyParamValues(const Serialization::IReadDataStream& stream)
{
    int32_t index = 0;
    for (; index < kMaxParamValues; ++index) {
        double value = 0.0;
        const std::string key = ParamKey(index);
        if (!stream.ReadDouble(key.c_str(), value) || !m_values.WriteDouble(key.c_str(), value))
            break;
    }
    if (stream.IsIncremental())
        return;
    // Goes on from the index where reading stopped. With p0 to p4 kept and a new document that has
    // p0 to p2, reading stops at 3, p3 and p4 are removed, and the missing p5 ends the loop.
    for (; index < kMaxParamValues; ++index)
        if (!m_values.RemoveValue(ParamKey(index).c_str()))
            break;
}

bool CVSTStateData::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool haveVersion = CopyInt(stream, kVersionKey);
    const bool haveBypassed = CopyBool(stream, kBypassedKey);
    const bool haveID = CopyInt(stream, kUniqueIDKey);
    const bool haveChunk = CopyData(stream, kChunkKey);
    // Read from the kept values and not from the stream, so an incremental stream without a
    // version is judged by the version kept earlier.
    int32_t version = kCurrentVersion;
    (void)m_values.ReadInt(kVersionKey, version);
    bool haveProgram = true;
    // Below version 2 the program number and name are not asked for, and haveProgram stays true so
    // that their absence does not fail the load.
    if (version > 1) {
        const bool haveNumber = CopyInt(stream, kProgramNumberKey);
        const bool haveName = CopyString(stream, kProgramNameKey);
        haveProgram = haveNumber && haveName;
    }
    if (!haveChunk)
        CopyParamValues(stream);
    if (haveVersion && haveBypassed && haveID && haveProgram)
        return true;
    return stream.IsIncremental();
}

bool CVSTStateData::Serialize(Serialization::IWriteDataStream& stream) const
{
    return m_values.WriteValuesTo(stream);
}

} // namespace Vesk::Audio::VSTHost
