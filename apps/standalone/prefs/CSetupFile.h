#pragma once
// The audio/MIDI set-up file "audio-midi-setup.xml" of the standalone program: the engine's
// settings as an XML document with the root "Config" (the keys are the engine's, WriteSetup and
// ReadSetup).
//
// - A write goes to a temporary file in the same folder that then replaces the set-up file
//   (System::CReplacingFile), so a crash mid-write keeps the old one; the temporary files a killed
//   write left behind ("audio-midi-setup.xml.lumbra-tmp-XXXXXX", and only those) are removed when
//   the file is read at start.
// - A file that is there but cannot be read (no XML document, or values outside what the
//   preferences offer) is set aside as "audio-midi-setup.xml.bad", replacing an older one; the
//   reason is kept for the program to tell, and no new file is written while the settings are
//   still those the program started with: only a change of the user's replaces it.
// - A failed write is logged on the standard error every time and told once per run to the
//   problem reporter, with the path.
//
// Main thread.
#include <functional>
#include <string>
#include <utility>

namespace VeskExt::StandAlonePlugin {

class CAudioMIDIEngine;

class CSetupFile {
public:
    static constexpr const char* kFileName = "audio-midi-setup.xml";
    static constexpr const char* kUnreadableSuffix = ".bad";

    // The engine (not owned) outlives the file object; the path's folder must exist.
    CSetupFile(CAudioMIDIEngine& engine, std::string path) : m_engine(engine), m_path(std::move(path)) {}

    // Reads the file into the engine: true when it was read and the engine took it. A missing
    // file answers false with no problem (the first run).
    [[nodiscard]] bool Load();
    // Writes the engine's settings; false (logged) when that failed. Answers true without
    // writing while an unreadable file's replacement would hold the untouched start settings.
    bool Save();
    // Why the last Load found the file there but unreadable (empty otherwise).
    [[nodiscard]] const std::string& GetProblem() const { return m_problem; }
    // The settings the program runs with once started; after an unreadable file they are not
    // written while they stay so.
    void NoteStartSettings();
    // Hears of the first failed write of a run (null: the standard error alone).
    void SetProblemReporter(std::function<void(const std::string&)> reporter) { m_reporter = std::move(reporter); }
    [[nodiscard]] const std::string& GetPath() const { return m_path; }

private:
    void SetAside(const std::string& reason);
    // The engine's settings as the file holds them; empty when the engine gave none.
    [[nodiscard]] std::string SettingsText(bool& written) const;
    void ReportWriteFailure(const std::string& reason);

    CAudioMIDIEngine& m_engine;
    std::string m_path;
    std::string m_problem;
    bool m_setAside = false;
    // While not empty: the text of the settings that are not written.
    std::string m_untouchedText;
    std::function<void(const std::string&)> m_reporter;
    bool m_failureReported = false;
};

} // namespace VeskExt::StandAlonePlugin
