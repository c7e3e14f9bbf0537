#pragma once

#include <string>

#include "platform/audiounit/AudioUnit.h"

namespace Vesk::Audio::AUHost {

// ".aupreset" files: a unit's class information as an XML property list. Main thread.
class CAUPresetFile {
public:
    static constexpr const char* kFilter = "*.aupreset";
    // The largest preset file read.
    static constexpr size_t kMaxFileBytes = 16u << 20;

    explicit CAUPresetFile(Platform::AU::AudioUnit unit);

    [[nodiscard]] const char* GetFilter() const { return kFilter; }
    // The user's Library/Audio/Presets, or Library/Audio when that does not exist.
    [[nodiscard]] const std::string& GetDefaultFolder() const { return m_defaultFolder; }
    // False when the file cannot be read or parsed, or the unit refuses it.
    [[nodiscard]] bool Load(const char* path);
    // False when the unit gives no class information or the file cannot be written.
    [[nodiscard]] bool Save(const char* path);

private:
    Platform::AU::AudioUnit m_unit;
    std::string m_defaultFolder;
};

} // namespace Vesk::Audio::AUHost
