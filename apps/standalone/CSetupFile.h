#pragma once
// The audio/MIDI set-up file "audio-midi-setup.xml" in the user's preferences folder, under the
// vendor's folder and the program's own (each made when missing): the engine's settings as an XML
// document with the root "Config". Saving writes a file beside it and renames it over the old one
// (0644), so a failed or interrupted write keeps the previous set-up; a failure is logged.
// Main thread.
#include <string>

namespace VeskExt::StandAlonePlugin {

class CAudioMIDIEngine;

class CSetupFile {
public:
    static constexpr const char* kFileName = "audio-midi-setup.xml";
    static constexpr const char* kRootName = "Config";

    // The vendor's folder is named after vendor ("Tarnwick Audio" when null or empty).
    explicit CSetupFile(const char* vendor);
    // For tests and tools: the file at a given path.
    static CSetupFile AtPath(std::string path);

    [[nodiscard]] const std::string& GetPath() const { return m_path; }
    // True when the file was read and the engine took its settings.
    [[nodiscard]] bool Load(CAudioMIDIEngine& engine) const;
    // False (logged) when the engine refused to write or the file could not be replaced.
    bool Save(CAudioMIDIEngine& engine) const;

private:
    CSetupFile() = default;

    std::string m_path;
};

} // namespace VeskExt::StandAlonePlugin
