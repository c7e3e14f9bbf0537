/*
 * Writes a hosted plug-in's state to a document and reads it back. Plug-ins with the program-chunk
 * flag store one opaque block; the others store one number per parameter. Both directions share
 * the key names and ParamKey, so a change on one side must be matched on the other.
 * m_stateVersion, set while reading, decides how the chunk is handed over and whether program data
 * is read.
 */
#include <cstring>
#include <memory>
#include <string>

#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "audio/pluginhost/vst2/CVSTStateData.h"
#include "audio/pluginhost/vst2/ProgramNameField.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::VSTHost {

using namespace Platform::Vst2;

namespace {

constexpr const char* kVersionKey = CVSTStateData::kVersionKey;
constexpr const char* kBypassedKey = CVSTStateData::kBypassedKey;
constexpr const char* kUniqueIDKey = CVSTStateData::kUniqueIDKey;
constexpr const char* kChunkKey = CVSTStateData::kChunkKey;
constexpr const char* kProgramNumberKey = CVSTStateData::kProgramNumberKey;
constexpr const char* kProgramNameKey = CVSTStateData::kProgramNameKey;

struct ArrayDeleter {
    void operator()(unsigned char* data) const { delete[] data; }
};

// Parameters are keyed by position, so index 12 gives "p12".
std::string ParamKey(int index)
{
    std::string key = "p";
    key += std::to_string(index);
    return key;
}

bool HasChunks(const AEffect* effect)
{
    return (effect->flags & effFlagsProgramChunks) != 0;
}

} // namespace

// Each write stands left of "&& result", so it runs even after an earlier one failed and the
// failure is still reported.
bool CVSTPluginAdapter::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt(kVersionKey, 2);
    result = stream.WriteBool(kBypassedKey, m_processor->IsBypassed()) && result;
    result = stream.WriteInt(kUniqueIDKey, m_effect->uniqueID) && result;
    if (HasChunks(m_effect)) {
        void* chunk = nullptr;
        // Index 0 asks for the whole bank, which is why version 2 chunks are also set with index
        // 0. The memory stays the plug-in's and is not freed here.
        const VstIntPtr length = m_effect->dispatcher(m_effect, effGetChunk, 0, 0, &chunk, 0.0f);
        if (chunk != nullptr && length > 0 && length <= CVSTPresetFile::kMaxFileSize)
            result = stream.WriteData(kChunkKey, chunk, static_cast<std::size_t>(length)) && result;
        else
            result = false;
    } else {
        auto& params = m_processor->GetHostParams();
        for (int i = 0; i < params.GetCount(); ++i)
            result = stream.WriteDouble(ParamKey(i).c_str(), params.GetParam(i).GetValue()) && result;
    }
    result = stream.WriteInt(kProgramNumberKey,
                             static_cast<int32_t>(m_effect->dispatcher(m_effect, effGetProgram, 0, 0, nullptr, 0.0f))) &&
             result;
    char name[96] = {};
    m_effect->dispatcher(m_effect, effGetProgramName, 0, 0, name, 0.0f);
    name[sizeof(name) - 1] = 0;
    return stream.WriteString(kProgramNameKey, name) && result;
}

// Returns true for an incremental document that gets past the identifier check, whatever keys it
// lacks; a full one needs the bypass flag, the identifier and, for chunk plug-ins, the chunk.
bool CVSTPluginAdapter::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int32_t version = 0;
    // A full document without a version counts as version 1, while an incremental one leaves the
    // known version as it was.
    if (stream.ReadInt(kVersionKey, version))
        m_stateVersion = version;
    else if (!stream.IsIncremental())
        m_stateVersion = 1;
    bool bypassed = false;
    const bool haveBypassed = stream.ReadBool(kBypassedKey, bypassed);
    if (haveBypassed)
        m_processor->SetBypass(bypassed);
    int32_t uniqueID = 0;
    const bool haveID = stream.ReadInt(kUniqueIDKey, uniqueID);
    // State of a different plug-in stops here, before its chunk, program or parameters reach this
    // one.
    if (haveID && uniqueID != m_effect->uniqueID)
        return false;
    bool haveChunk = true;
    if (HasChunks(m_effect)) {
        unsigned char* data = nullptr;
        std::size_t size = 0;
        haveChunk = stream.ReadData64(kChunkKey, data, size);
        // Takes over the array at once, so it is freed on every path; an empty chunk counts as
        // present but is not sent.
        std::unique_ptr<unsigned char, ArrayDeleter> bytes(data);
        if (haveChunk && size > 0 && bytes)
            m_effect->dispatcher(m_effect, effSetChunk, m_stateVersion < 2 ? 1 : 0, static_cast<VstIntPtr>(size), bytes.get(),
                                 0.0f);
    }
    if (m_stateVersion > 1) {
        int32_t program = 0;
        if (stream.ReadInt(kProgramNumberKey, program))
            m_effect->dispatcher(m_effect, effSetProgram, 0, program, nullptr, 0.0f);
        char* name = nullptr;
        if (stream.ReadString(kProgramNameKey, name) && name != nullptr) {
            // The plug-in's name field is small: the name is cut to fit it.
            ProgramNameField field = MakeProgramNameField(name);
            m_effect->dispatcher(m_effect, effSetProgramName, 0, 0, field.data(), 0.0f);
        }
        delete[] name;
    }
    // Runs after the program change, because selecting a program can replace the parameter values.
    // A parameter the document lacks gets its default.
    if (!HasChunks(m_effect)) {
        auto& params = m_processor->GetHostParams();
        for (int i = 0; i < params.GetCount(); ++i) {
            double value = 0.0;
            if (!stream.ReadDouble(ParamKey(i).c_str(), value))
                value = params.GetParam(i).GetInfo().GetDefault();
            params.GetParam(i).SetValue(value);
        }
    }
    if (haveBypassed && haveID && haveChunk)
        return true;
    return stream.IsIncremental();
}

} // namespace Vesk::Audio::VSTHost
