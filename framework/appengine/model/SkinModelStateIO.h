#pragma once
// The skin model's state operations, which CSkinModel forwards to: the state written as the
// object "state", read back, captured from and applied to the persistent objects.
//
// STUB: placeholder bodies until the model state lands; every one does nothing and fails.

#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::AppEngine {

class CModelState;
class ISkinModel;

// STUB: fails.
[[nodiscard]] inline bool SerializeSkinModel(const ISkinModel& /*model*/, Serialization::IWriteDataStream& /*stream*/)
{
    return false;
}
// STUB: fails.
[[nodiscard]] inline bool DeSerializeSkinModel(ISkinModel& /*model*/, const Serialization::IReadDataStream& /*stream*/)
{
    return false;
}
// STUB: captures nothing.
inline void SaveSkinModelState(const ISkinModel& /*model*/, CModelState& /*state*/,
                               const Containers::IConstNamedAttributes* /*context*/)
{
}
// STUB: applies nothing.
inline void LoadSkinModelState(ISkinModel& /*model*/, CModelState& /*state*/) {}

} // namespace Vesk::AppEngine
