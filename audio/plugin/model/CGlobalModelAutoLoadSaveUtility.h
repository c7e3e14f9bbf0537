#pragma once

#include <string>

#include "audio/plugin/model/IPluginSkinModel.h"
#include "framework/core/events/TCommand.h"

namespace Vesk::Audio::Plugin {

// Keeps a global model's state in a file of the user's preferences folder: loaded when the model
// is loaded, saved at each change of its values. The file's root element is "Global" and holds one
// element named after the model. Model thread only.
class CGlobalModelAutoLoadSaveUtility : public Core::IDestroy {
public:
    // The model must outlive this object (the model owns it).
    CGlobalModelAutoLoadSaveUtility(IPluginSkinModel& model, const char* stateFilePath);
    ~CGlobalModelAutoLoadSaveUtility() override;
    CGlobalModelAutoLoadSaveUtility(const CGlobalModelAutoLoadSaveUtility&) = delete;
    CGlobalModelAutoLoadSaveUtility& operator=(const CGlobalModelAutoLoadSaveUtility&) = delete;

    void Save();
    [[nodiscard]] const std::string& GetObjectName() const { return m_objectName; }

private:
    IPluginSkinModel& m_model;
    bool m_dirty = false;
    std::string m_path;
    std::string m_objectName;
    Core::TCommand<CGlobalModelAutoLoadSaveUtility> m_save{this, &CGlobalModelAutoLoadSaveUtility::Save};
};

} // namespace Vesk::Audio::Plugin
