/*
 * Searches the system's component registry and component bundles for Audio Units of the hosted
 * types, and turns a component description into an adapter around a new instance. Codes listed in
 * a bundle go from text to integers through StringToOSType, are checked against one type list and
 * are then looked up in the registry for a display name, which SplitComponentName divides into
 * name and maker. Nothing is remembered between calls.
 */
#include "audio/pluginhost/au/AUComponents.h"

#include "audio/pluginhost/au/CAUPluginAdapter.h"
#include "platform/corefoundation/CFBundle.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;
namespace CF = Platform::CF;

namespace {

constexpr AU::OSType kHostedTypes[] = {AU::FourCC("aufx"), AU::FourCC("augn"), AU::FourCC("aumf"), AU::FourCC("aumi"),
                                       AU::FourCC("aumu"), AU::FourCC("aumx"), AU::FourCC("aupn")};

// Gives 0 when the value is not a string. No hosted type is 0, so an entry without a usable type
// fails IsHostedComponentType and is not looked up.
AU::OSType CodeOf(CF::CFTypeRef value)
{
    AU::OSType code = 0;
    if (auto* text = CF::CFCast<CF::CFString>(value))
        StringToOSType(CF::StringGetUTF8(text).c_str(), code);
    return code;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

const char* GetDefaultComponentsFolder()
{
    return "/Library/Audio/Plug-ins/Components";
}

bool IsHostedComponentType(AU::OSType type)
{
    for (AU::OSType hosted : kHostedTypes)
        if (hosted == type)
            return true;
    return false;
}

bool HasHostedAudioUnits()
{
    // A description of zeros is a wildcard that matches any registered component; each one found
    // is passed back as the point to continue from.
    const AU::AudioComponentDescription any{};
    for (AU::AudioComponent component = AU::AudioComponentFindNext(nullptr, &any); component != nullptr;
         component = AU::AudioComponentFindNext(component, &any)) {
        AU::AudioComponentDescription found{};
        if (AU::AudioComponentGetDescription(component, &found) == AU::noErr && IsHostedComponentType(found.componentType))
            return true;
    }
    return false;
}

void StringToOSType(const char* text, AU::OSType& code)
{
    if (!text)
        return;
    code = 0;
    // Bytes fill the code from the top down and a short text leaves the low bytes 0: "aufx" gives
    // 0x61756678, "au" gives 0x61750000. The cast to unsigned char keeps a character above 0x7F
    // from being sign-extended over bytes already placed.
    for (int i = 0; i < 4 && text[i]; ++i)
        code |= static_cast<AU::OSType>(static_cast<unsigned char>(text[i])) << (24 - 8 * i);
}

std::string OSTypeToString(AU::OSType code)
{
    // The result has four characters even for a code with zero bytes; those come out as NUL
    // characters, not spaces.
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[static_cast<size_t>(i)] = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
    return text;
}

// Splits at the first colon and trims blanks next to it: "Maker : A: B" gives maker "Maker" and
// name "A: B". name is written before maker is cut from displayName, so name must not be the same
// string as displayName.
void SplitComponentName(const std::string& displayName, std::string& name, std::string& maker)
{
    size_t colon = displayName.find(':');
    if (colon == std::string::npos || colon == 0) {
        name = displayName;
        return;
    }
    size_t start = colon + 1;
    while (start < displayName.size() && IsBlank(displayName[start]))
        ++start;
    name = displayName.substr(start);
    size_t end = colon;
    while (end > 0 && IsBlank(displayName[end - 1]))
        --end;
    maker = displayName.substr(0, end);
}

bool GetComponentNames(AU::AudioComponent component, std::string& name, std::string& maker)
{
    CF::CFStringRef displayName = nullptr;
    if (AU::AudioComponentCopyName(component, &displayName) != AU::noErr || !displayName)
        return false;
    SplitComponentName(CF::StringGetUTF8(displayName), name, maker);
    // The name came from a copy call, so it is owned here and released once its text has been
    // taken.
    CF::Release(displayName);
    return true;
}

std::vector<AUComponentEntry> GetBundleAudioComponents(const char* path)
{
    std::vector<AUComponentEntry> entries;
    if (!path || !*path)
        return entries;
    CF::CFURLRef url = CF::URLCreateFileURLFromPOSIXPath(path, true);
    std::string bundlePath;
    CF::CFBundleRef bundle = url && CF::URLCopyPOSIXPath(url, bundlePath) ? CF::BundleCreate(bundlePath.c_str()) : nullptr;
    CF::Release(url);
    if (!bundle)
        return entries;
    // The list belongs to the bundle, so the bundle is released after the loop; the entries hold
    // their own codes and text.
    auto* list = CF::CFCast<CF::CFArray>(CF::BundleGetValueForInfoDictionaryKey(bundle, "AudioComponents"));
    for (long i = 0; list && i < list->GetCount(); ++i) {
        auto* item = CF::CFCast<CF::CFDictionary>(list->GetAt(i));
        if (!item)
            continue;
        AUComponentEntry entry;
        entry.manufacturer = CodeOf(item->GetValue("manufacturer"));
        entry.type = CodeOf(item->GetValue("type"));
        entry.subType = CodeOf(item->GetValue("subtype"));
        // Types outside the hosted list still get an entry, with their codes but no name.
        if (IsHostedComponentType(entry.type)) {
            AU::AudioComponentDescription description{entry.type, entry.subType, entry.manufacturer, 0, 0};
            AU::AudioComponent component = AU::AudioComponentFindNext(nullptr, &description);
            AU::AudioComponentDescription found{};
            std::string maker;
            if (component && AU::AudioComponentGetDescription(component, &found) == AU::noErr)
                (void)GetComponentNames(component, entry.name, maker);
        }
        entries.push_back(std::move(entry));
    }
    CF::Release(bundle);
    return entries;
}

std::unique_ptr<CAUPluginAdapter> CreateAUPluginAdapter(const AU::AudioComponentDescription& description)
{
    // Three zero codes would match whatever component comes first. A single zero code is let
    // through and acts as a wildcard for that field.
    if (description.componentType == 0 && description.componentSubType == 0 && description.componentManufacturer == 0)
        return nullptr;
    // The caller's flags are replaced by zeros so that they do not narrow the search.
    AU::AudioComponentDescription wanted{description.componentType, description.componentSubType,
                                         description.componentManufacturer, 0, 0};
    AU::AudioComponent component = AU::AudioComponentFindNext(nullptr, &wanted);
    if (!component)
        return nullptr;
    std::string name;
    std::string maker;
    AU::AudioComponentDescription found{};
    // Unreadable names do not stop the creation; the adapter then gets empty strings.
    if (AU::AudioComponentGetDescription(component, &found) == AU::noErr)
        (void)GetComponentNames(component, name, maker);
    AU::AudioComponentInstance instance = nullptr;
    if (AU::AudioComponentInstanceNew(component, &instance) != AU::noErr || !instance)
        return nullptr;
    return std::unique_ptr<CAUPluginAdapter>(new CAUPluginAdapter(instance, name, maker, wanted));
}

} // namespace Vesk::Audio::AUHost
