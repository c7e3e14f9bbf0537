// The "PLUGIN_" constants that a skin's text can use before its model exists.
#include <memory>
#include <string>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/IAudioEngineControl.h"
#include "audio/plugin/IPluginGUIConnections.h"
#include "audio/plugin/paths/IAudioPluginDataPath.h"
#include "audio/plugin/skingui/PublishDSPObjects.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/system/StandardFolders.h"

namespace Vesk::Audio::Plugin {

namespace {

const char* TextOr(const char* text)
{
    return text != nullptr ? text : "";
}

template <class Collection>
std::string CountOf(const Collection* collection)
{
    return std::to_string(collection != nullptr ? collection->GetCount() : 0);
}

std::string DocumentsFolder()
{
    char* folder = nullptr;
    System::GetDocumentsFolder(&folder);
    const std::unique_ptr<char[]> owned(folder);
    return folder != nullptr ? folder : "";
}

} // namespace

void DefinePluginConstants(const IPluginGUIConnections& connections, AppEngine::CSkinParser& parser)
{
    if (const DSP::IProcessInfo* process = connections.GetProcessInfo(); process != nullptr) {
        parser.SetDefine("PLUGIN_AUDIO_INPUTS_COUNT", std::to_string(process->GetInputs().GetCount()).c_str());
        parser.SetDefine("PLUGIN_AUDIO_OUTPUTS_COUNT", std::to_string(process->GetOutputs().GetCount()).c_str());
    }
    if (const DSP::IConstFilterProductInfo* product = connections.GetProductInfo(); product != nullptr) {
        parser.SetDefine("PLUGIN_NAME", TextOr(product->GetName()));
        parser.SetDefine("PLUGIN_SHORT_NAME", TextOr(product->GetShortName()));
        parser.SetDefine("PLUGIN_VERSION", TextOr(product->GetVersion()));
        parser.SetDefine("PLUGIN_COPYRIGHT", TextOr(product->GetCopyright()));
        parser.SetDefine("PLUGIN_MANUFACTURER", TextOr(product->GetVendor()));
    }
    if (const IAudioPluginDataPath* paths = connections.GetDataPaths(); paths != nullptr) {
        parser.SetDefine("PLUGIN_USER_DOCUMENTS_PATH", DocumentsFolder().c_str());
        parser.SetDefine("PLUGIN_USER_DATA_PATH", TextOr(paths->GetUserFolder()));
        parser.SetDefine("PLUGIN_DATA_PATH", TextOr(paths->GetDataFolder()));
    }
    parser.SetDefine("PLUGIN_INPUT_PARAMS_COUNT", CountOf(connections.GetInputParams()).c_str());
    parser.SetDefine("PLUGIN_INPUT_STRINGS_COUNT", CountOf(connections.GetInputStrings()).c_str());
    parser.SetDefine("PLUGIN_INPUT_CURVES_COUNT", CountOf(connections.GetInputCurves()).c_str());
    parser.SetDefine("PLUGIN_INPUT_SURFACES_COUNT", CountOf(connections.GetInputSurfaces()).c_str());
    parser.SetDefine("PLUGIN_INPUT_CUSTOM_PROPERTIES_COUNT", CountOf(connections.GetInputCustomProperties()).c_str());
    parser.SetDefine("PLUGIN_OUTPUT_PARAMS_COUNT", CountOf(connections.GetOutputParams()).c_str());
    parser.SetDefine("PLUGIN_PRIVATE_OUTPUT_PARAMS_COUNT", CountOf(connections.GetPrivateOutputParams()).c_str());
    parser.SetDefine("PLUGIN_OUTPUT_STRINGS_COUNT", CountOf(connections.GetOutputStrings()).c_str());
    parser.SetDefine("PLUGIN_OUTPUT_CURVES_COUNT", CountOf(connections.GetOutputCurves()).c_str());
    parser.SetDefine("PLUGIN_OUTPUT_SURFACES_COUNT", CountOf(connections.GetOutputSurfaces()).c_str());
    parser.SetDefine("PLUGIN_OUTPUT_CUSTOM_PROPERTIES_COUNT", CountOf(connections.GetOutputCustomProperties()).c_str());
    parser.SetDefine("PLUGIN_FORMAT", TextOr(connections.GetFormatName()));
    parser.SetDefine("PLUGIN_HAS_CPU_METER", connections.GetCpuMeter() != nullptr ? "1" : "0");
    IAudioEngineControl* engine = connections.GetEngineControl();
    parser.SetDefine("PLUGIN_HAS_TRANSPORT_CONTROL", engine != nullptr && engine->GetTransportControl() != nullptr ? "1" : "0");
    parser.SetDefine("PLUGIN_HAS_AUDIO_IO_CONFIG", connections.GetIOConfigurationSelection() != nullptr ? "1" : "0");
}

} // namespace Vesk::Audio::Plugin
