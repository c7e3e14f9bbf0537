#pragma once

#include <memory>

#include "audio/pluginhost/common/CPluginDescriptionDocument.h"
#include "framework/datamodel/objects/ICustomPropertyInitFactory.h"

namespace Vesk::Audio::PluginHost {

class CCloningPluginPropertyValueFactory;

// Reads description files back. Every value read passes through a connector that connects it to
// the loader's preferences (whose "vst_plugins_path" holds the search paths given), so that a
// value finds its plug-in where the user keeps them. One thread at a time.
class PlugDataLoader : public DataModel::Objects::ICustomPropertyInitFactory {
public:
    // searchPaths may be null.
    explicit PlugDataLoader(const char* searchPaths);
    ~PlugDataLoader() override = default;

    DataModel::Objects::ICustomPropertyInit* CreateCustomPropertyInit() override;

    // The plug-in the file describes (owned by the caller), or null when the file cannot be read
    // as a description or holds no slot value.
    [[nodiscard]] CCloningPluginPropertyValueFactory* LoadDescription(const char* path);

private:
    CPluginDescriptionDocument m_document;
};

} // namespace Vesk::Audio::PluginHost
