#pragma once
// The preset files of a hosted plug-in in its own format (programs and banks, ".aupreset" ...),
// read or written on the user's demand. Main thread.
#include <string>

namespace Vesk::Audio::PluginHost {

class IPluginPresetFiles {
public:
    // The ';'-separated patterns of the files ("*.fxp;*.fxb"), or null for any file.
    [[nodiscard]] virtual const char* GetFileTypes() const = 0;
    // Where the file dialogs start.
    [[nodiscard]] virtual std::string GetDefaultFolder() const = 0;
    // Loads or saves the file; false when it cannot.
    [[nodiscard]] virtual bool LoadFile(const char* path) = 0;
    [[nodiscard]] virtual bool SaveFile(const char* path) = 0;
    virtual ~IPluginPresetFiles() = default;
};

} // namespace Vesk::Audio::PluginHost
