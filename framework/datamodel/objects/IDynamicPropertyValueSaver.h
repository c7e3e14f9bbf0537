#pragma once

namespace Vesk::DataModel::Objects {

class IDynamicPropertyValue;

// Writes a custom property value to a file (audio data as an audio file, for instance).
class IDynamicPropertyValueSaver {
public:
    static constexpr const char* InterfaceId = "{07868611-591A-4A07-8231-FCC096AFD03C}";
    // True when the file was written.
    virtual bool Save(const IDynamicPropertyValue& value, const char* path) = 0;
    virtual ~IDynamicPropertyValueSaver() = default;
};

} // namespace Vesk::DataModel::Objects
