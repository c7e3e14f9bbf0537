/*
 * Writes and reads the list of mapped indexes through the standard list serializers, with a range
 * check on the stored count before reading.
 */
#include "audio/pluginhost/common/PluginParamsMapList.h"

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/TStdContainerDeSerializer.h"
#include "framework/core/serialization/TStdContainerSerializer.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr const char* kItem = "item";

} // namespace

bool CPluginParamsMapList::Serialize(Serialization::IWriteDataStream& stream) const
{
    return Serialization::TStdContainerSerializer<std::int32_t>(indexes, kItem).Serialize(stream);
}

bool CPluginParamsMapList::DeSerialize(const Serialization::IReadDataStream& stream)
{
    std::int32_t count = 0;
    // Checked before the list reader touches indexes: 4096 passes, 4097 and -1 do not. A count
    // that cannot be read is left to the list reader.
    if (stream.ReadInt(Serialization::Detail::ContainerCountName(kItem).GetString(), count) && (count < 0 || count > kMaxItems))
        return false;
    return Serialization::TStdContainerDeSerializer<std::int32_t>(indexes, kItem).DeSerialize(stream);
}

} // namespace Vesk::Audio::PluginHost
