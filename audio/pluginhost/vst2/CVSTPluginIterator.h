#pragma once

#include <memory>
#include <string>

#include "audio/pluginhost/common/IAudioPluginPropertyValueFactory.h"
#include "audio/pluginhost/common/IPluginFileIterator.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/vst2/CVSTShellIterator.h"

namespace Vesk::Audio::VSTHost {

// One plug-in of a VST 2 file as the scanner lists it: vendor, name, identifier and path.
class CVSTPluginPropertyValueFactory : public PluginHost::IAudioPluginPropertyValueFactory {
public:
    CVSTPluginPropertyValueFactory() = default;
    CVSTPluginPropertyValueFactory(std::string vendor, std::string name, int32_t id, std::string path);

    const char* GetVendor() const override { return m_vendor.c_str(); }
    const char* GetName() const override { return m_name.c_str(); }
    const char* GetIdText() const override { return m_idText.c_str(); }
    const char* GetPathText() const override { return m_path.c_str(); }
    [[nodiscard]] int32_t GetId() const { return m_id; }
    // The VST 2 slot value is not part of this host yet: no value is made.
    PluginHost::IAudioPluginPropertyValue* CreateValue(bool) const override { return nullptr; }
    IAudioPluginPropertyValueFactory* Clone() const override { return new CVSTPluginPropertyValueFactory(*this); }

private:
    std::string m_vendor;
    std::string m_name;
    int32_t m_id = 0;
    std::string m_idText = "0";
    std::string m_path;
};

// The plug-ins of one VST 2 file for the scanner, in the shell iterator's order. The scanner's
// thread.
class CVSTPluginIterator : public PluginHost::IPluginFileIterator {
public:
    explicit CVSTPluginIterator(std::string path) : m_path(path), m_shell(std::move(path)) {}

    void First() override;
    void Next() override;
    [[nodiscard]] bool IsEnd() const override { return m_shell.IsEnd(); }
    const PluginHost::IAudioPluginPropertyValueFactory& GetValue() const override { return m_current; }

private:
    void Refresh();

    std::string m_path;
    CVSTShellIterator m_shell;
    CVSTPluginPropertyValueFactory m_current;
};

// The VST format with its default folders, opening files through CVSTPluginIterator.
[[nodiscard]] PluginHost::SPluginFormat MakeVSTScanFormat();

} // namespace Vesk::Audio::VSTHost
