#pragma once

#include <memory>

#include "framework/core/runtime/IDynamicObject.h"
#include "framework/datamodel/CObjectsGroup.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"

namespace Vesk::DataModel::Objects {
class ICustomPropertyInitFactory;
}

namespace Vesk::Audio::PluginHost {

class IAudioPluginPropertyValue;

// What a description file is written from and read into: the preferences a slot value is
// connected to while it is described (one string "vst_plugins_path"), a custom property
// "plugin" published in an objects group, and the group's persistent object, which the export
// document writes as its content. One thread at a time.
class CPluginDescriptionDocument {
public:
    // init (not owned, may be null) prepares every value set into the property or read into it.
    CPluginDescriptionDocument(const char* vstSearchPaths, DataModel::Objects::ICustomPropertyInitFactory* init);
    ~CPluginDescriptionDocument();
    CPluginDescriptionDocument(const CPluginDescriptionDocument&) = delete;
    CPluginDescriptionDocument& operator=(const CPluginDescriptionDocument&) = delete;

    // Writes the value as a description file (replacing one that is there); false on failure.
    [[nodiscard]] bool Export(const IAudioPluginPropertyValue& value, const char* path);
    // Reads a description file into the property; false when it cannot be read or is not one.
    [[nodiscard]] bool Import(const char* path);
    // The property's current value as a slot value, or null.
    [[nodiscard]] const IAudioPluginPropertyValue* GetSlotValue() const;
    // The property back to its default value.
    void Reset();

    [[nodiscard]] const DataModel::Objects::CMTSharedMetadata& GetPreferences() const { return m_preferences; }

private:
    DataModel::Objects::CMTSharedMetadata m_preferences;
    DataModel::Objects::CCaptureCustomProperty m_property;
    DataModel::CObjectsGroup m_group;
    std::unique_ptr<Runtime::IDynamicObject> m_propertyObject;
    std::unique_ptr<Runtime::IDynamicObject> m_groupObject;
};

} // namespace Vesk::Audio::PluginHost
