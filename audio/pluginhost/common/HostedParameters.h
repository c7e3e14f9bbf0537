#pragma once
// What the skin actions around hosted parameters share: the way from a slot property to the
// parameters of the plug-in it hosts, the index a model parameter selects, the list text of the
// parameter names and a hosted parameter's text at a position. Main thread.
#include <cstdint>
#include <string>

#include "audio/plugin/IAudioProcessor.h"
#include "framework/core/core/IRefCountItem.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Audio::Plugin {
class IAudioPlugin;
}

namespace Vesk::Audio::PluginHost {

class IAudioPluginPropertyValue;

using HostedParams = Plugin::IAudioProcessor::CParamsVector;

// The hosted-plug-in value the slot holds; null for any other value.
[[nodiscard]] const IAudioPluginPropertyValue* HostedValueOf(const DataModel::IConstCaptureCustomProperty& slot);
// The parameter collection of the holder's plug-in; null when the holder, its plug-in, the
// plug-in's processor or its parameter collection is missing.
[[nodiscard]] HostedParams* HostedParamsOf(Core::IRefCountItem<Plugin::IAudioPlugin*>* holder);
// The same for the plug-in the slot hosts (null also when the slot holds no hosted-plug-in value).
[[nodiscard]] HostedParams* HostedParamsOf(const DataModel::IConstCaptureCustomProperty& slot);

// The value rounded half away from zero to an int (saturated; NaN gives -1).
[[nodiscard]] int32_t RoundToParamIndex(double value);
// The hosted parameter the index selects; null when the index is outside the collection.
[[nodiscard]] DataModel::ICaptureParam* HostedParamAt(HostedParams& params, int32_t index);

// The names in collection order, each with every ';' turned into ' ', joined by ';' (none at
// the end); "" for no parameters.
[[nodiscard]] std::string ParamsListText(const HostedParams& params);
// The hosted parameter's own text for the value, followed by " " and its unit when it has one;
// "" when its conversion gives no text.
[[nodiscard]] std::string HostedValueText(const DataModel::Objects::IConstParamInfo& hosted, double value);
// The hosted parameter's text at the position the model parameter's value stands for.
[[nodiscard]] std::string HostedTextAtPosition(const DataModel::IConstCaptureParam& position,
                                               const DataModel::Objects::IConstParamInfo& hosted);

} // namespace Vesk::Audio::PluginHost
