#pragma once
// The "PluginParamsMap" clipboard data: the indexes of the hosted parameters that a slot has
// mapped, as an int list ("itemCount", then "item0", "item1", ...).

#include <cstdint>
#include <list>

#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio::PluginHost {

class CPluginParamsMapList : public virtual Serialization::ISerializable {
public:
    // The most indexes a stored list may hold; a larger "itemCount" is refused.
    static constexpr std::int32_t kMaxItems = 4096;
    static constexpr const char* kDataName = "PluginParamsMap";

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // The standard list reading; a count above kMaxItems (or below 0) refuses the whole list,
    // which stays as it was, and answers false.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    std::list<std::int32_t> indexes;
};

} // namespace Vesk::Audio::PluginHost
