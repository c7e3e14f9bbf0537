#pragma once

#include "framework/datamodel/objects/IDynamicPropertyValueSaver.h"

namespace Vesk::Audio {

// Saves the audio data a value presents as a new 32-bit float WAV file. Any thread.
class CAudioFilePropertySaver : public DataModel::Objects::IDynamicPropertyValueSaver {
public:
    static constexpr const char* ClassId = "{92C3824B-E589-4F40-9ED3-DA4CBBBCD695}";
    static bool Registered;

    // False for a value without audio data, and whenever the file could not be written.
    bool Save(const DataModel::Objects::IDynamicPropertyValue& value, const char* path) override;
};

} // namespace Vesk::Audio
