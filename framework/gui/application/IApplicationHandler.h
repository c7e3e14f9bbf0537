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
    // The name shown in the default main menu (null or empty: none).
    [[nodiscard]] virtual const char* GetName() = 0;
    virtual bool OpenFile(const char* utf8Path) = 0;
    virtual ~IApplicationHandler() = default;
};

} // namespace Vesk::GUI
