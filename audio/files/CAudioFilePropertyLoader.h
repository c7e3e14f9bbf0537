#pragma once

#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"

namespace Vesk::Audio {

// Loads an audio file at its own rate into a CAudioDataPropertyValue with auto-resample on.
// Any thread; one call at a time.
class CAudioFilePropertyLoader : public DataModel::Objects::IDynamicPropertyValueLoader {
public:
    static constexpr const char* ClassId = "{1BADA300-3E8C-4F71-8686-DB89C1B49F7F}";
    static bool Registered;

    CAudioFilePropertyLoader() = default;
    // Null when the file cannot be decoded or the path is refused (see AudioFilePaths.h:
    // audio files only; a relative path names a file inside the user's documents folder).
    DataModel::Objects::IDynamicPropertyValue* Load(const char* path) override;

protected:
    explicit CAudioFilePropertyLoader(bool autoResample) : m_autoResample(autoResample) {}

private:
    bool m_autoResample = true;
};

} // namespace Vesk::Audio
