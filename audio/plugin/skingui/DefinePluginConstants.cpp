// The "PLUGIN_" constants that a skin's text can use before its model exists.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

// Turns null into an empty text. GetPluginConstants builds a std::string from each value, which is
// undefined for a null pointer.
const char* TextOr(const char* text)
{
    return text != nullptr ? text : "";
}

// A template because the collections have different types. A null collection counts as 0, so a
// count constant is defined even when the plug-in has no such collection.
template <class Collection>
std::string CountOf(const Collection* collection)
{
    return std::to_string(collection != nullptr ? collection->GetCount() : 0);
}

std::string DocumentsFolder()
{
    // The call hands back an array through the pointer, and the unique_ptr releases it with
    // delete[]. The returned string is copied from it before that happens. A pointer left null
    // gives an empty text.
    char* folder = nullptr;
    System::GetDocumentsFolder(&folder);
    const std::unique_ptr<char[]> owned(folder);
    return folder != nullptr ? folder : "";
}

} // namespace

// Single source of names and values for the list, the parser and the model factory, so a constant
// added here reaches all three. The value pointer may belong to a temporary string that dies when
// define returns; a visitor must copy the text, not keep the pointer.
void ForEachPluginConstant(const IPluginGUIConnections& connections, const CPluginConstantVisitor& visit)
{
    // Accepts both std::string and C text, chosen at compile time, so that number texts and plain
    // getters share one call form.
    const auto define = [&visit](const char* name, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>)
            visit(name, value.c_str());
        else
            visit(name, value);
    };
    // Without process information these two names stay undefined instead of becoming "0"; the
    // product and path groups below behave the same way.
    if (const DSP::IProcessInfo* process = connections.GetProcessInfo(); process != nullptr) {
        define("PLUGIN_AUDIO_INPUTS_COUNT", std::to_string(process->GetInputs().GetCount()));
        define("PLUGIN_AUDIO_OUTPUTS_COUNT", std::to_string(process->GetOutputs().GetCount()));
    }
    if (const DSP::IConstFilterProductInfo* product = connections.GetProductInfo(); product != nullptr) {
        define("PLUGIN_NAME", TextOr(product->GetName()));
        define("PLUGIN_SHORT_NAME", TextOr(product->GetShortName()));
        define("PLUGIN_VERSION", TextOr(product->GetVersion()));
        define("PLUGIN_COPYRIGHT", TextOr(product->GetCopyright()));
        define("PLUGIN_MANUFACTURER", TextOr(product->GetVendor()));
    }
    if (const IAudioPluginDataPath* paths = connections.GetDataPaths(); paths != nullptr) {
        // Comes from the system, not from the data paths, yet is defined only along with them.
        define("PLUGIN_USER_DOCUMENTS_PATH", DocumentsFolder());
        define("PLUGIN_USER_DATA_PATH", TextOr(paths->GetUserFolder()));
        define("PLUGIN_DATA_PATH", TextOr(paths->GetDataFolder()));
    }
    // From here on every name is defined whatever the connections return: a null collection gives
    // "0", a null format name an empty text.
    define("PLUGIN_INPUT_PARAMS_COUNT", CountOf(connections.GetInputParams()));
    define("PLUGIN_INPUT_STRINGS_COUNT", CountOf(connections.GetInputStrings()));
    define("PLUGIN_INPUT_CURVES_COUNT", CountOf(connections.GetInputCurves()));
    define("PLUGIN_INPUT_SURFACES_COUNT", CountOf(connections.GetInputSurfaces()));
    define("PLUGIN_INPUT_CUSTOM_PROPERTIES_COUNT", CountOf(connections.GetInputCustomProperties()));
    define("PLUGIN_OUTPUT_PARAMS_COUNT", CountOf(connections.GetOutputParams()));
    define("PLUGIN_PRIVATE_OUTPUT_PARAMS_COUNT", CountOf(connections.GetPrivateOutputParams()));
    define("PLUGIN_OUTPUT_STRINGS_COUNT", CountOf(connections.GetOutputStrings()));
    define("PLUGIN_OUTPUT_CURVES_COUNT", CountOf(connections.GetOutputCurves()));
    define("PLUGIN_OUTPUT_SURFACES_COUNT", CountOf(connections.GetOutputSurfaces()));
    define("PLUGIN_OUTPUT_CUSTOM_PROPERTIES_COUNT", CountOf(connections.GetOutputCustomProperties()));
    define("PLUGIN_FORMAT", TextOr(connections.GetFormatName()));
    define("PLUGIN_HAS_CPU_METER", connections.GetCpuMeter() != nullptr ? "1" : "0");
    IAudioEngineControl* engine = connections.GetEngineControl();
    // Needs both an engine and its transport; the engine is tested first because it may be null.
    define("PLUGIN_HAS_TRANSPORT_CONTROL", engine != nullptr && engine->GetTransportControl() != nullptr ? "1" : "0");
    define("PLUGIN_HAS_AUDIO_IO_CONFIG", connections.GetIOConfigurationSelection() != nullptr ? "1" : "0");
}

std::vector<std::pair<std::string, std::string>> GetPluginConstants(const IPluginGUIConnections& connections)
{
    std::vector<std::pair<std::string, std::string>> constants;
    // Building the pair copies both texts, so the list stays valid after the visit, in the order
    // of the visit.
    ForEachPluginConstant(connections,
                          [&constants](const char* name, const char* value) { constants.emplace_back(name, value); });
    return constants;
}

void DefinePluginConstants(const IPluginGUIConnections& connections, AppEngine::CSkinParser& parser)
{
    // Has to run before the parser reads a text that uses these names.
    ForEachPluginConstant(connections, [&parser](const char* name, const char* value) { parser.SetDefine(name, value); });
}

} // namespace Vesk::Audio::Plugin
