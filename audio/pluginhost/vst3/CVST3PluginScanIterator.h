#pragma once

#include <string>

#include "audio/pluginhost/common/IPluginFileIterator.h"
#include "audio/pluginhost/vst3/CVST3PluginIterator.h"

namespace Vesk::Audio::VST3Host {

// The scanner's face of CVST3PluginIterator: the classes of one bundle, each as the factory that
// describes it. The scanner's thread.
class CVST3PluginScanIterator : public PluginHost::IPluginFileIterator {
public:
    explicit CVST3PluginScanIterator(std::string path) : m_classes(std::move(path)) {}

    void First() override { m_classes.First(); }
    void Next() override { m_classes.Next(); }
    [[nodiscard]] bool IsEnd() const override { return m_classes.IsEnd(); }
    const PluginHost::IAudioPluginPropertyValueFactory& GetValue() const override { return m_classes.GetFactory(); }

private:
    CVST3PluginIterator m_classes;
};

} // namespace Vesk::Audio::VST3Host
