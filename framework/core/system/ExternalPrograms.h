#pragma once
// Opening documents and URLs with other applications, and running commands.
#include "framework/core/core/CCharString.h"

#include <string>

namespace Vesk::System {

// Opens a path or URL with the desktop's opener ("xdg-open"): with its default
// application when no application is given; with the named application
// (started directly with the path as its one argument) otherwise. "Finder"
// reveals the path: the opener shows the folder that holds it, or the home
// folder when the path is empty. Nothing goes through a shell. A path that
// starts with '-' is refused (it would read as an option). True when the
// program ran and exited with status 0.
bool OpenWithApplication(const char* path, const char* application);
bool RevealInFinder(const char* path);
// Whether the desktop's opener can be started: "xdg-open" is an executable file in a folder of PATH.
bool HasDesktopOpener();
// The path of the executable file of that name in the first folder of PATH that has one; empty
// for none.
[[nodiscard]] std::string FindProgramInPath(const std::string& name);

// Runs the command text with the system shell: that is its purpose (the script
// interface's command function). Without an output string returns the shell's
// wait status; with one, appends everything the command prints to it and
// returns the status from closing the pipe, or the system error number when
// the pipe cannot be opened. EINVAL for a null command.
int RunCommand(const char* command, Core::CCharString* output);

namespace Detail {
// OpenWithApplication with the opener program given (tests use a recorder).
bool OpenWithApplication(const char* opener, const char* path, const char* application);
} // namespace Detail

} // namespace Vesk::System
