#pragma once
// The skin model's state operations, which CSkinModel forwards to: the state of the persistent
// objects captured into a model state, written as the object "state", read back and applied.
// Every model state made here gets the model's property factory. Model thread only, like every
// operation of the skin model.
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::AppEngine {

class CModelState;
class ISkinModel;

// Captures the state in the stream's context and writes it as "state"; false when the stream
// refuses it (the model is not changed).
[[nodiscard]] bool SerializeSkinModel(const ISkinModel& model, Serialization::IWriteDataStream& stream);
// Reads "state" and applies it. A partial stream lands on the current values (they are captured
// first); a complete stream whose "state" is missing or unreadable brings the persistent objects
// back to their defaults. False when "state" was missing or unreadable.
[[nodiscard]] bool DeSerializeSkinModel(ISkinModel& model, const Serialization::IReadDataStream& stream);
// The state captures the persistent-objects dictionary in the context (may be null).
void SaveSkinModelState(const ISkinModel& model, CModelState& state, const Containers::IConstNamedAttributes* context);
// Applies the state to the persistent-objects dictionary; an enabled model is disabled meanwhile,
// so that links do not carry half-restored values, and enabled again afterwards.
void LoadSkinModelState(ISkinModel& model, CModelState& state);

} // namespace Vesk::AppEngine
