/*
 * Writes a hosted plug-in's state to a stream and loads it back: a version, the bypass flag, the
 * component's chunk and, if there is a controller, its chunk. Chunks pass through memory streams,
 * since the plug-in reads and writes only through its own stream interface. Loading follows a
 * fixed order, component before controller, and ends by copying the controller's values to the
 * processor. Exceptions from the plug-in's state calls are caught in both directions.
 */
#include <memory>

#include "audio/pluginhost/vst3/CVST3MemoryStream.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3StateData.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;

namespace {

// The stream hands the bytes over as a plain array, which must be freed with delete[].
struct ArrayDeleter {
    void operator()(unsigned char* data) const { delete[] data; }
};

// Reads a byte value; null (and false) when absent; the bytes are the caller's.
bool ReadBytes(const Serialization::IReadDataStream& stream, const char* key, std::unique_ptr<unsigned char, ArrayDeleter>& bytes,
               std::size_t& size)
{
    unsigned char* data = nullptr;
    size = 0;
    const bool read = stream.ReadData64(key, data, size);
    // Ownership is taken even when the read failed, and whatever the pointer held before is freed.
    bytes.reset(data);
    return read;
}

} // namespace

bool CVST3PluginAdapter::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool result = stream.WriteInt(kStateVersionKey, kStateVersion);
    // The call stands before "&& result" so that this value is written even if an earlier write
    // failed.
    result = stream.WriteBool(kStateBypassedKey, m_processor->IsBypassed()) && result;
    try {
        auto component = TVST3Ptr<CVST3MemoryStream>::Adopt(new CVST3MemoryStream());
        // The component's chunk is required and its absence fails the save; a controller that
        // gives no state does not.
        if (m_component && m_component->getState(component.Get()) == kResultOk)
            result = stream.WriteData(kStateChunkKey, component->GetData().data(), component->GetData().size()) && result;
        else
            result = false;
        auto controller = TVST3Ptr<CVST3MemoryStream>::Adopt(new CVST3MemoryStream());
        if (m_controller && m_controller->getState(controller.Get()) == kResultOk)
            result =
                stream.WriteData(kStateControllerChunkKey, controller->GetData().data(), controller->GetData().size()) && result;
    } catch (...) {
        return false;
    }
    return result;
}

bool CVST3PluginAdapter::DeSerialize(const Serialization::IReadDataStream& stream)
{
    int32_t version = 0;
    const bool haveVersion = stream.ReadInt(kStateVersionKey, version);
    // Holds one capture open for the whole load, so edits the plug-in reports meanwhile do not
    // raise begin and end events of their own.
    IncrementNesting();
    bool bypassed = false;
    const bool haveBypassed = stream.ReadBool(kStateBypassedKey, bypassed);
    if (haveBypassed)
        m_processor->SetBypass(bypassed);
    std::unique_ptr<unsigned char, ArrayDeleter> bytes;
    std::size_t size = 0;
    const bool haveChunk = ReadBytes(stream, kStateChunkKey, bytes, size);
    try {
        if (haveChunk && size > 0 && m_component) {
            auto state = TVST3Ptr<CVST3MemoryStream>::Adopt(new CVST3MemoryStream(bytes.get(), size));
            m_component->setState(state.Get());
            // The controller reads the same bytes as the component, so the stream must be back at
            // the start.
            int64 position = -1;
            if (m_controller && state->seek(0, kIBSeekSet, &position) == kResultOk && position == 0)
                m_controller->setComponentState(state.Get());
        }
        // The controller's own state comes after the component's, so it has the last word on the
        // controller's values.
        if (m_controller && ReadBytes(stream, kStateControllerChunkKey, bytes, size) && size > 0) {
            auto state = TVST3Ptr<CVST3MemoryStream>::Adopt(new CVST3MemoryStream(bytes.get(), size));
            m_controller->setState(state.Get());
        }
    } catch (...) {
        // A plug-in that throws while it reads its state keeps what it took.
    }
    // The controller now holds the loaded values: take them, so that the processor is not sent
    // the values from before the load.
    m_processor->SyncFromController();
    DecrementNesting();
    // A full document needs version, bypass flag and component chunk. An empty chunk counts as
    // present though nothing is applied; if one is absent, only an incremental stream succeeds.
    if (haveVersion && haveBypassed && haveChunk)
        return true;
    return stream.IsIncremental();
}

} // namespace Vesk::Audio::VST3Host
