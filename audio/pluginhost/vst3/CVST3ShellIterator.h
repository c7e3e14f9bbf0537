#pragma once

#include <string>

#include "audio/pluginhost/vst3/CVST3Module.h"

namespace Vesk::Audio::VST3Host {

// Lists the audio-module classes of one module file, for the scanner and the loader. Loads the
// module on First and lets it go on Reset (or when it goes). The thread that uses it.
class CVST3ShellIterator {
public:
    explicit CVST3ShellIterator(std::string path) : m_path(std::move(path)) {}
    ~CVST3ShellIterator() { Reset(); }
    CVST3ShellIterator(const CVST3ShellIterator&) = delete;
    CVST3ShellIterator& operator=(const CVST3ShellIterator&) = delete;

    // Loads the module (once) and moves to its first audio-module class.
    void First();
    void Next();
    [[nodiscard]] bool IsEnd() const { return m_index < 0; }
    void Reset();

    // The current class (valid while not at the end).
    [[nodiscard]] const Steinberg::TUID& GetClassId() const { return m_class.cid; }
    [[nodiscard]] std::string GetName() const;
    [[nodiscard]] std::string GetVendor() const;

private:
    std::string m_path;
    CVST3Module m_module;
    Steinberg::int32 m_index = -1;
    Steinberg::PClassInfo m_class{};
    Steinberg::PFactoryInfo m_factoryInfo{};
};

} // namespace Vesk::Audio::VST3Host
