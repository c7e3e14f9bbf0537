#pragma once

namespace Vesk::GUI {

class IApplication;

// The program's part in the application run. Main thread.
class IApplicationHandler {
public:
    // Once launching finished; false ends the run.
    virtual bool OnStart(IApplication& application) = 0;
    // Once at the end; the result is the exit code.
    virtual int OnQuit() = 0;
    // Asked when the user chooses Quit: false keeps the program running (it may ask to save changed
    // work first). A signal or the main window's end quits without asking.
    [[nodiscard]] virtual bool CanQuit() { return true; }
    // The name shown in the default main menu (null or empty: none).
    [[nodiscard]] virtual const char* GetName() = 0;
    virtual bool OpenFile(const char* utf8Path) = 0;
    virtual ~IApplicationHandler() = default;
};

} // namespace Vesk::GUI
