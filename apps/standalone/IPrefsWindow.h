#pragma once
// What the application asks of its audio/MIDI preferences window: the window owns the set-up file
// and reads and writes it for the application. Main thread (every operation).

#include <functional>
#include <string>

namespace VeskExt::StandAlonePlugin {

class IPrefsWindow {
public:
    // Shows the window (made when it has no native window) and brings it to the front.
    virtual void Open() = 0;
    // Reads the set-up file into the engine; true when the file was read and the engine took it.
    [[nodiscard]] virtual bool LoadSetupFile() = 0;
    // Writes the engine's settings to the set-up file.
    virtual void SaveSetupFile() = 0;
    // Why the set-up file was there but could not be read (empty otherwise), after LoadSetupFile.
    [[nodiscard]] virtual std::string GetSetupProblem() const { return {}; }
    // The settings the program started with: after an unreadable file they are not written while
    // they stay so.
    virtual void NoteStartSettings() {}
    // Hears of the first failed write of the set-up file, in words for the user.
    virtual void SetProblemReporter(std::function<void(const std::string&)> reporter) { (void)reporter; }
    // Closes the native window when one exists.
    virtual void Close() = 0;
    virtual ~IPrefsWindow() = default;
};

} // namespace VeskExt::StandAlonePlugin
