// The state document of a hosted Audio Unit: version, bypass, the component's identity and its
// class information as a binary property list ("chunk").
#include <memory>

#include "audio/pluginhost/au/CAUPluginAdapter.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "platform/corefoundation/CFPropertyList.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;
namespace CF = Platform::CF;

namespace {

// ReadData64 delivers a raw array; the default deleter of unique_ptr<unsigned char> would use
// plain delete on it.
struct ArrayDeleter {
    void operator()(unsigned char* data) const { delete[] data; }
};

// The stream stores signed integers. The type "aufx" becomes 1635083896, and a code whose first
// byte is 0x80 or more turns negative; DeSerialize converts its side the same way, so the
// comparison still holds.
int32_t AsInt(AU::OSType code)
{
    return static_cast<int32_t>(code);
}

} // namespace

bool CAUPluginAdapter::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt(kVersionKey, kStateVersion);
    // The write stands left of the && so that it runs even after an earlier one failed; result
    // only collects the failures.
    result = stream.WriteBool(kBypassedKey, m_processor->IsBypassed()) && result;
    result = stream.WriteInt(kTypeKey, AsInt(m_description.componentType)) && result;
    result = stream.WriteInt(kSubTypeKey, AsInt(m_description.componentSubType)) && result;
    result = stream.WriteInt(kManufacturerKey, AsInt(m_description.componentManufacturer)) && result;
    CF::CFTypeRef list = nullptr;
    uint32_t size = sizeof list;
    // A unit that gives no class information yields a document without a chunk, and the result
    // then depends on the writes above alone.
    if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_ClassInfo, AU::kAudioUnitScope_Global, 0, &list, &size) !=
            AU::noErr ||
        !list)
        return result;
    CF::CFDataRef data = CF::PropertyListCreateData(list, CF::kCFPropertyListBinaryFormat_v1_0);
    // The property list is no longer needed once its binary form exists, so it is released before
    // the check for failure.
    CF::Release(list);
    if (!data)
        return false;
    result = stream.WriteData(kChunkKey, data->GetBytes().data(), data->GetBytes().size()) && result;
    CF::Release(data);
    return result;
}

bool CAUPluginAdapter::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const bool incremental = stream.IsIncremental();
    int32_t version = 0;
    // An incremental stream without a version keeps the current one, while a full document without
    // it counts as kStateVersion.
    if (stream.ReadInt(kVersionKey, version))
        m_stateVersion = version;
    else if (!incremental)
        m_stateVersion = kStateVersion;
    bool bypassed = m_processor->IsBypassed();
    const bool haveBypassed = stream.ReadBool(kBypassedKey, bypassed);
    if (haveBypassed)
        m_processor->SetBypass(bypassed);
    int32_t ids[3] = {};
    // All three are read, whichever of them is missing.
    const bool haveType = stream.ReadInt(kTypeKey, ids[0]);
    const bool haveSubType = stream.ReadInt(kSubTypeKey, ids[1]);
    const bool haveIds = stream.ReadInt(kManufacturerKey, ids[2]) && haveType && haveSubType;
    // A state of another component is refused before its chunk is read, so the unit never receives
    // it. If any of the three IDs is missing, no comparison takes place.
    if (haveIds && (ids[0] != AsInt(m_description.componentType) || ids[1] != AsInt(m_description.componentSubType) ||
                    ids[2] != AsInt(m_description.componentManufacturer)))
        return false;
    unsigned char* raw = nullptr;
    std::size_t chunkSize = 0;
    const bool haveChunk = stream.ReadData64(kChunkKey, raw, chunkSize);
    // Takes ownership at once, so each return below frees the data.
    std::unique_ptr<unsigned char, ArrayDeleter> chunk(raw);
    if (haveChunk && chunk && chunkSize > 0) {
        CF::CFTypeRef list = CF::PropertyListCreateWithData(chunk.get(), chunkSize);
        if (list) {
            (void)AU::AudioUnitSetProperty(m_unit, AU::kAudioUnitProperty_ClassInfo, AU::kAudioUnitScope_Global, 0, &list,
                                           sizeof list);
            CF::Release(list);
        }
    }
    // A full document needs the chunk, the bypass flag and all three IDs to succeed. An
    // incremental one may lack any of them.
    if (haveChunk && haveBypassed && haveIds)
        return true;
    return incremental;
}

} // namespace Vesk::Audio::AUHost
