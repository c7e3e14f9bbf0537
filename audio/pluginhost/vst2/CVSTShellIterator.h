#pragma once

#include <cstdint>
#include <string>

#include "audio/pluginhost/vst2/VSTModule.h"

namespace Vesk::Audio::VSTHost {

// The plug-ins of one VST 2 module: the sub-plug-ins of a shell with their identifiers, or the
// module's one plug-in with identifier 0. Main thread or the scanner's thread.
class CVSTShellIterator {
public:
    explicit CVSTShellIterator(std::string path) : m_path(std::move(path)) {}
    ~CVSTShellIterator() { Reset(); }
    CVSTShellIterator(const CVSTShellIterator&) = delete;
    CVSTShellIterator& operator=(const CVSTShellIterator&) = delete;

    void First();
    void Next();
    [[nodiscard]] bool IsEnd() const { return m_id == -1; }
    void Reset();

    // The current plug-in (valid while not at the end).
    [[nodiscard]] int32_t GetId() const { return m_id; }
    [[nodiscard]] const std::string& GetName() const { return m_name; }
    [[nodiscard]] const std::string& GetVendor() const { return m_vendor; }

private:
    std::string m_path;
    SVSTModule m_module;
    Platform::Vst2::AEffect* m_shell = nullptr;
    int32_t m_id = -1;
    std::string m_name;
    std::string m_vendor;
};

} // namespace Vesk::Audio::VSTHost
