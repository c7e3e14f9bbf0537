#include "framework/appengine/model/SkinModelStateIO.h"

#include "framework/appengine/model/CModelState.h"
#include "framework/appengine/model/ISkinModel.h"

namespace Vesk::AppEngine {

namespace {

constexpr const char* kStateKey = "state";

} // namespace

bool SerializeSkinModel(const ISkinModel& model, Serialization::IWriteDataStream& stream)
{
    CModelState state(model.GetPropertyFactory());
    model.SaveState(state, stream.GetContext());
    return stream.WriteObject(kStateKey, state);
}

bool DeSerializeSkinModel(ISkinModel& model, const Serialization::IReadDataStream& stream)
{
    CModelState state(model.GetPropertyFactory());
    const bool partial = stream.IsIncremental();
    if (partial)
        model.SaveState(state, stream.GetContext());
    const bool read = stream.ReadObject(kStateKey, state);
    if (!read && !partial)
        state.Clear();
    model.LoadState(state);
    return read;
}

void SaveSkinModelState(const ISkinModel& model, CModelState& state, const Containers::IConstNamedAttributes* context)
{
    state.CaptureFrom(model.GetPersistentObjects(), context);
}

void LoadSkinModelState(ISkinModel& model, CModelState& state)
{
    if (!model.IsEnabled()) {
        state.ApplyTo(model.GetPersistentObjects());
        return;
    }
    model.SetEnabled(false);
    state.ApplyTo(model.GetPersistentObjects());
    model.SetEnabled(true);
}

} // namespace Vesk::AppEngine
