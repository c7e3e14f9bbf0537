/*
 * Leads from a slot property through its value, holder, plug-in and processor to the hosted
 * parameters, giving null as soon as a link is missing. The other functions pick a parameter by
 * index and make texts of names and values.
 */
#include "audio/pluginhost/common/HostedParameters.h"

#include <algorithm>
#include <memory>

#include "audio/plugin/IAudioPlugin.h"
#include "audio/pluginhost/common/CMappedParameter.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "framework/appengine/actions/ActionAttributes.h"

namespace Vesk::Audio::PluginHost {

const IAudioPluginPropertyValue* HostedValueOf(const DataModel::IConstCaptureCustomProperty& slot)
{
    // The cast relies on the id asked for being that of the type cast to; change both together.
    return static_cast<const IAudioPluginPropertyValue*>(slot.GetValue().GetMember(IAudioPluginPropertyValue::InterfaceId));
}

HostedParams* HostedParamsOf(Core::IRefCountItem<Plugin::IAudioPlugin*>* holder)
{
    Plugin::IAudioPlugin* plugin = holder != nullptr ? holder->Get() : nullptr;
    Plugin::IAudioProcessor* processor = plugin != nullptr ? plugin->GetProcessor() : nullptr;
    return processor != nullptr ? processor->GetParams() : nullptr;
}

HostedParams* HostedParamsOf(const DataModel::IConstCaptureCustomProperty& slot)
{
    const IAudioPluginPropertyValue* value = HostedValueOf(slot);
    return value != nullptr ? HostedParamsOf(value->GetPlugin()) : nullptr;
}

int32_t RoundToParamIndex(double value)
{
    // 2.5 becomes 3.0 and gives 3; -0.4 becomes -0.9 and truncates to 0. NaN fails the comparison
    // and stays NaN through the subtraction.
    return AppEngine::ActionAttributes::TruncateToIndex(value >= 0.0 ? value + 0.5 : value - 0.5);
}

DataModel::ICaptureParam* HostedParamAt(HostedParams& params, int32_t index)
{
    return index >= 0 && index < params.GetCount() ? &params.GetAt(index) : nullptr;
}

std::string ParamsListText(const HostedParams& params)
{
    std::string text;
    for (int i = 0; i < params.GetCount(); ++i) {
        if (i > 0)
            text += ';';
        std::string name = params.GetAt(i).GetInfo().GetName();
        // A ';' left in a name would split it in two and shift later names off their parameter
        // index: "Mix;Wet" and "Gain" become "Mix Wet;Gain".
        std::replace(name.begin(), name.end(), ';', ' ');
        text += name;
    }
    return text;
}

std::string HostedValueText(const DataModel::Objects::IConstParamInfo& hosted, double value)
{
    const DataModel::Objects::IParamValueToText* converter = hosted.GetValueToText();
    // The converter's array is owned here and freed with delete[]; a missing converter and a null
    // text both end in "".
    const std::unique_ptr<char[]> converted(converter != nullptr ? converter->ValueToText(value) : nullptr);
    if (converted == nullptr)
        return {};
    std::string text = converted.get();
    const char* unit = hosted.GetUnit();
    if (unit != nullptr && unit[0] != '\0')
        text.append(" ").append(unit);
    return text;
}

std::string HostedTextAtPosition(const DataModel::IConstCaptureParam& position, const DataModel::Objects::IConstParamInfo& hosted)
{
    // The two parameters may have different ranges, so the value goes through a position and is
    // not handed to the hosted converter directly.
    const double normalised = ParamPositionOf(position.GetInfo(), position.GetValue());
    return HostedValueText(hosted, ParamValueAt(hosted, normalised));
}

} // namespace Vesk::Audio::PluginHost
