#pragma once

#include "audio/plugin/CAudioPluginInternalsBase.h"

namespace Vesk::Audio::Plugin {

// The values section of a parameter vector: "count", then per parameter i its metadata ("pI.meta")
// and its value ("pI"), as the persistency policy allows. Reading sets the existing parameters
// only (a stored count never sizes anything); a stored value is kept inside its parameter's range,
// and one that is not a finite number counts as missing. The thread of the state change; lives for one call.
class CAudioPluginInternalsBase::CInputParamsSerializer : public virtual Serialization::ISerializable {
public:
    explicit CInputParamsSerializer(CParams& params) : m_params(params), m_writable(&params) {}
    // Writing only.
    explicit CInputParamsSerializer(const CParams& params) : m_params(params), m_writable(nullptr) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // True when "count" was there or the stream is partial.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    const CParams& m_params;
    CParams* m_writable;
};

// The metadata of the output parameters ("p0.meta", "p1.meta" ...), without values.
class CAudioPluginInternalsBase::COutputParamsMetadataSerializer : public virtual Serialization::ISerializable {
public:
    explicit COutputParamsMetadataSerializer(const COutputParams& params) : m_params(params) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    const COutputParams& m_params;
};

} // namespace Vesk::Audio::Plugin
