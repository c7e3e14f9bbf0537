#pragma once
// The sub-objects the skin model publishes around a registered object, each under the object's
// identifier followed by a suffix: its information (".info", ".x_info" ...), the fields of that
// information (".default", ".min", ".max", ".unit", ".name", ".text_value", ".length"), the capture
// state and actions (".capturing", ".BeginCapture", ".EndCapture"), the reset action
// (".ResetValue"), an action's ".running" and ".name", and the value-changed event
// (".value_changed").
//
// Every operation first forms the sub-object's identifier and does nothing (true) when a
// registration filter is given that does not contain it. A published sub-object's dynamic object
// belongs to the main dictionary, what was made for it to the model's owned objects. When the
// identifier is taken the dictionary logs it, what was made is destroyed and the result is false.
// The model's thread.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/appengine/model/CModelObjectBuildContext.h"
#include "framework/appengine/model/ISkinModel.h"
#include "framework/appengine/model/TResetCommand.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::DataModel::Objects {
class CCaptureParam;
}

namespace Vesk::AppEngine {

// The context in which the model's objects are built: the process-wide persistency policy, the
// model's property factory and its thread invoker.
CModelObjectBuildContext MakeBuildContext(const ISkinModel& model);

// What a publication made and hands to the model when it succeeds.
using COwnedParts = std::vector<std::unique_ptr<Core::IDestroy>>;
template <class T>
std::unique_ptr<Core::IDestroy> MakeOwnedPart(T* object)
{
    return std::make_unique<CoreUtilities::TDestroyAdapter<T>>(object);
}
template <class... T>
COwnedParts OwnedParts(T*... objects)
{
    COwnedParts parts;
    (parts.push_back(MakeOwnedPart(objects)), ...);
    return parts;
}

// id + suffix, and whether the filter (null: everything) accepts a name, or id + suffix.
std::string SubObjectName(const char* id, const char* suffix);
[[nodiscard]] bool FilterAccepts(const ISkinModelExposure* filter, const std::string& name);
[[nodiscard]] bool FilterAccepts(const ISkinModelExposure* filter, const char* id);
[[nodiscard]] bool FilterAccepts(const ISkinModelExposure* filter, const char* id, const char* suffix);

// Adds the dynamic object (owned by the main dictionary) under name, then hands the parts to the
// model; a taken name destroys both and answers false.
[[nodiscard]] bool PublishMade(ISkinModel& model, const std::string& name, Runtime::IDynamicObject* dynamic, COwnedParts parts);

// ".value_changed": the object's value-changed provider, not owned.
[[nodiscard]] bool ExposeValueChanged(ISkinModel& model, const char* id, const Core::IValueChangedEventProvider& object,
                                      const ISkinModelExposure* filter);
// ".info" of a parameter; ".x_info", ".y_info" (and ".z_info") of a curve (surface). The
// information is not owned. The first refused entry stops the following ones.
[[nodiscard]] bool ExposeInfo(ISkinModel& model, const char* id, const DataModel::Objects::IConstParamInfo& info,
                              const ISkinModelExposure* filter);
[[nodiscard]] bool ExposeInfo(ISkinModel& model, const char* id, const DataModel::Objects::IConstCurveInfo& info,
                              const ISkinModelExposure* filter);
[[nodiscard]] bool ExposeInfo(ISkinModel& model, const char* id, const DataModel::Objects::IConstSurfaceInfo& info,
                              const ISkinModelExposure* filter);
// ".capturing", then its ".value_changed".
[[nodiscard]] bool ExposeCapturing(ISkinModel& model, const char* id, const Core::IConstCapture& object,
                                   const ISkinModelExposure* filter);
// ".BeginCapture" and ".EndCapture" (with withCapturing, ".capturing" first).
[[nodiscard]] bool ExposeCaptureActions(ISkinModel& model, const char* id, Core::ICapture& object,
                                        const ISkinModelExposure* filter, bool withCapturing);
// Publishes an action made for a sub-object (taken over): its dynamic object and the action.
[[nodiscard]] bool PublishAction(ISkinModel& model, const std::string& name, DataModel::Objects::CAction* action);
// ".ResetValue": an action "Reset" ("Reset To Default Value") running the object's reset command.
template <class IObject>
[[nodiscard]] bool ExposeResetAction(ISkinModel& model, const char* id, IObject& object, const ISkinModelExposure* filter)
{
    if (!FilterAccepts(filter, id, ".ResetValue"))
        return true;
    const std::string name = SubObjectName(id, ".ResetValue");
    auto* action = new DataModel::Objects::CAction(new TResetCommand<IObject>(&object), true);
    action->GetInfoRecord().SetName("Reset");
    action->GetInfoRecord().SetDescription("Reset To Default Value");
    return PublishAction(model, name, action);
}
// ".default", ".min", ".max", ".unit", ".name" (read-only) and ".text_value" of a parameter.
[[nodiscard]] bool ExposeParamInfoObjects(ISkinModel& model, const char* id, DataModel::IConstCaptureParam& param,
                                          const ISkinModelExposure* filter);
// The same with editable ".default", ".min", ".max", ".unit" and ".name" that change the
// parameter's own information.
[[nodiscard]] bool ExposeParamInfoObjects(ISkinModel& model, const char* id, DataModel::Objects::CCaptureParam& param,
                                          const ISkinModelExposure* filter);
// ".length" and ".default" of a string.
[[nodiscard]] bool ExposeStringObjects(ISkinModel& model, const char* id, const DataModel::IConstCaptureString& string,
                                       const ISkinModelExposure* filter);
// ".running", ".name", then the metadata of an action.
[[nodiscard]] bool ExposeActionObjects(ISkinModel& model, const char* id, DataModel::Objects::IConstAction& action,
                                       const ISkinModelExposure* filter);

} // namespace Vesk::AppEngine
