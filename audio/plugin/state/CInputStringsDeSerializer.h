#pragma once

#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio::Plugin {

// Reads the strings section into the existing strings: a text missing from a complete stream
// goes back to its default, missing from a partial one keeps its value. True when "count" was
// there or the stream is partial. The thread of the state change; lives for one call.
class CInputStringsDeSerializer : public virtual Serialization::IDeSerialize {
public:
    explicit CInputStringsDeSerializer(CStringInputFactories& strings) : m_strings(strings) {}

    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    CStringInputFactories& m_strings;
};

} // namespace Vesk::Audio::Plugin
