#pragma once

#include <memory>

#include "audio/pluginhost/au/CAUPluginsIterator.h"
#include "audio/pluginhost/common/IPluginFileIterator.h"

namespace Vesk::Audio::AUHost {

// Every installed Audio Unit as the scanner walks a format of registered components: the
// factories' identifier texts ("manu-type-subt") are the units' keys in the scanned list.
class CAUComponentsScanIterator : public PluginHost::IPluginFileIterator {
public:
    void First() override { m_units.First(); }
    void Next() override { m_units.Next(); }
    [[nodiscard]] bool IsEnd() const override { return m_units.IsEnd(); }
    [[nodiscard]] const PluginHost::IAudioPluginPropertyValueFactory& GetValue() const override { return *m_units.GetValue(); }

    // What the scanner's Audio Unit format opens.
    [[nodiscard]] static std::unique_ptr<PluginHost::IPluginFileIterator> Open()
    {
        return std::make_unique<CAUComponentsScanIterator>();
    }

private:
    CAUPluginsIterator m_units;
};

} // namespace Vesk::Audio::AUHost
