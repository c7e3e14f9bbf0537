/*
 * Writes a description file for a plug-in factory. Describe guards the work against exceptions,
 * while DescribeValue makes an unloaded value, derives the path from vendor, name and suffix, and
 * exports through a document reused for every plug-in.
 */
#include "audio/pluginhost/common/PlugDataSaver.h"

#include <cstdio>
#include <memory>

#include "audio/pluginhost/common/DescriptionNames.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValueFactory.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr const char* kExtension = ".plgnfo";
// Must equal the length of kExtension, as it is used to reserve room in the file name.
constexpr size_t kExtensionBytes = 7;

std::string TextOf(const char* text)
{
    // Constructing a std::string from null is undefined, so null becomes empty text.
    return text != nullptr ? text : "";
}

} // namespace

PlugDataSaver::PlugDataSaver(std::string baseFolder) : m_document("", nullptr), m_baseFolder(std::move(baseFolder)) {}

std::string PlugDataSaver::MakeDescriptionPath(const std::string& vendor, const std::string& name) const
{
    // Only the name is shortened, so suffix and extension stay whole: " [AU]" takes 5 bytes and
    // the extension 7, leaving 12 fewer for the name. The inner min keeps the unsigned subtraction
    // from wrapping.
    const size_t room = kMaxFileNameBytes - std::min(kMaxFileNameBytes, m_suffix.size() + kExtensionBytes);
    const std::string fileName = MakeDescriptionName(name, room);
    if (fileName.empty())
        return std::string();
    std::string path = m_baseFolder;
    const std::string vendorFolder = MakeDescriptionName(vendor, kMaxFileNameBytes);
    if (!vendorFolder.empty())
        path += "/" + vendorFolder;
    return path + "/" + fileName + m_suffix + kExtension;
}

PlugDataSaver::EResult PlugDataSaver::Describe(const IAudioPluginPropertyValueFactory& factory)
{
    m_lastPath.clear();
    try {
        return DescribeValue(factory);
    } catch (...) {
        // The document is shared between calls, so whatever an interrupted export left in it is
        // dropped.
        m_document.Reset();
        std::fputs("plug-in crashed!\n", stdout);
        std::fflush(stdout);
        return EResult::kCrashed;
    }
}

PlugDataSaver::EResult PlugDataSaver::DescribeValue(const IAudioPluginPropertyValueFactory& factory)
{
    std::unique_ptr<IAudioPluginPropertyValue> value(factory.CreateValue(false));
    if (!value)
        return EResult::kSkipped;
    value->ConnectPreferences(m_document.GetPreferences());
    const std::string vendor = TextOf(factory.GetVendor());
    const std::string path = MakeDescriptionPath(vendor, TextOf(factory.GetName()));
    EResult result = EResult::kSkipped;
    if (!path.empty()) {
        // Set before the export, so GetLastPath also names a file that could not be written.
        m_lastPath = path;
        const Core::CCharString folder = System::GetFolderPart(path.c_str());
        // An existing folder is fine; a missing one makes the export fail.
        (void)System::MakeDirectory(folder.GetString());
        result = m_document.Export(*value, path.c_str()) ? EResult::kWritten : EResult::kFailed;
    }
    value->DisconnectPreferences(m_document.GetPreferences());
    return result;
}

} // namespace Vesk::Audio::PluginHost
