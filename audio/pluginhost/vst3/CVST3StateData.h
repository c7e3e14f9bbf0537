#pragma once

#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio::VST3Host {

// The keys of a hosted VST3 plug-in's state document, in the order they are written.
inline constexpr const char* kStateVersionKey = "version";
inline constexpr const char* kStateBypassedKey = "bypassed";
inline constexpr const char* kStateChunkKey = "chunk";
inline constexpr const char* kStateControllerChunkKey = "controllerChunk";
inline constexpr int32_t kStateVersion = 1;

// A plug-in's state document kept as read while the plug-in cannot be loaded, so that it is saved
// back untouched and played into the plug-in once it loads. Main thread.
class CVST3StateData : public Serialization::ISerializable {
public:
    CVST3StateData() = default;
    // True when "version", "bypassed" and "chunk" were read; otherwise the stream's flag.
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Writes the kept values in document order; true when every write succeeded.
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;

private:
    Serialization::CMemDataObject m_values;
};

} // namespace Vesk::Audio::VST3Host
