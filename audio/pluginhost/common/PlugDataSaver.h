#pragma once

#include <string>

#include "audio/pluginhost/common/CPluginDescriptionDocument.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::Audio::PluginHost {

class IAudioPluginPropertyValueFactory;

// Writes one description file for each plug-in it is given, under its format folder:
// "<format folder>/<vendor>/<name><suffix>.plgnfo", the vendor level left out when the vendor
// gives no usable name. The value described is created unloaded: it holds what identifies the
// plug-in, never an instance. The scanner's invoker thread (one thread at a time).
class PlugDataSaver : public Core::TIArgCommand<const IAudioPluginPropertyValueFactory&> {
public:
    enum class EResult {
        kWritten,
        // Nothing to write: the factory made no value, or the name is not usable.
        kSkipped,
        // The file could not be written (folder missing, disk full).
        kFailed,
        // The plug-in threw while being described ("plug-in crashed!" went to standard output).
        kCrashed,
    };

    explicit PlugDataSaver(std::string baseFolder);
    ~PlugDataSaver() override = default;

    // " [AU]", " [VST]" or " [VST3]", set by the scanner.
    void SetSuffix(std::string suffix) { m_suffix = std::move(suffix); }
    [[nodiscard]] const std::string& GetSuffix() const { return m_suffix; }

    // Describe, its result dropped.
    void Execute(const IAudioPluginPropertyValueFactory& factory) override { (void)Describe(factory); }
    [[nodiscard]] EResult Describe(const IAudioPluginPropertyValueFactory& factory);
    // The file the last Describe wrote or tried to write ("" when it had none).
    [[nodiscard]] const std::string& GetLastPath() const { return m_lastPath; }

    // The file a plug-in of that vendor and name is described in; "" for an unusable name.
    [[nodiscard]] std::string MakeDescriptionPath(const std::string& vendor, const std::string& name) const;

private:
    EResult DescribeValue(const IAudioPluginPropertyValueFactory& factory);

    CPluginDescriptionDocument m_document;
    std::string m_suffix;
    std::string m_baseFolder;
    std::string m_lastPath;
};

} // namespace Vesk::Audio::PluginHost
