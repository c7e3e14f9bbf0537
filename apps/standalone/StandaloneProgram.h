#pragma once
// The program Lumbra from its command line: "--Runlet <name> args..." runs a registered entry in
// this process and exits with its result (an empty or unknown name exits 1 with a message and
// never opens a window); "--help" (or "-h") anywhere prints the run options and exits 0; anything
// else runs the application on the main loop, its windows on X11 when DISPLAY is set and on the
// offscreen back end otherwise. Main thread.

namespace VeskExt::StandAlonePlugin {

using ApplicationRunFunction = int (*)(int argc, char** argv);

// The "--Runlet" dispatch, the usage on "--help", else runApplication with the unchanged
// arguments.
[[nodiscard]] int DispatchProgram(int argc, char** argv, ApplicationRunFunction runApplication);
// The application run: the back end, CPluginApplication, the main loop until it quits.
[[nodiscard]] int RunStandaloneApplication(int argc, char** argv);

} // namespace VeskExt::StandAlonePlugin
