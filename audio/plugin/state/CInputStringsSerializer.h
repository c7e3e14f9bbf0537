#pragma once

#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio::Plugin {

// The strings section of the state document: "count", then per string i its metadata ("sI.meta")
// and its text ("sI"), as the persistency policy allows (a text equal to its default is left out
// where the policy allows). The thread of the state change; lives for one call.
class CInputStringsSerializer : public virtual Serialization::ISerialize {
public:
    explicit CInputStringsSerializer(const CStringInputFactories& strings) : m_strings(strings) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override;

private:
    const CStringInputFactories& m_strings;
};

} // namespace Vesk::Audio::Plugin
