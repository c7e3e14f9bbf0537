#pragma once
// Named entry points: functions a program can be asked to run by name from its
// command line ("app --Runlet Name args..."), registered by static initialisers.

namespace Vesk::System {

using NamedEntryFunction = int (*)(int argc, char** argv);

// Ignores a null or empty name; the first registration of a name wins. Returns
// true, so that a static initialiser can keep the result.
bool RegisterEntry(const char* name, NamedEntryFunction function);
// The registered function; failing that, the process's global symbol of that
// name; null when neither exists.
NamedEntryFunction FindEntry(const char* name);
// Only the registered function, or null.
NamedEntryFunction FindRegisteredEntry(const char* name);

// The "--Runlet" command line. Returns false when argv[1] is not "--Runlet"
// (the program then starts normally). Otherwise runs the registered entry named
// by argv[2] with argc - 1 arguments: the program path followed by the
// arguments from the name on, and stores its result. A missing or unregistered
// name is refused with a message on the standard error and the result 1; a
// process symbol is never called this way.
bool RunEntryFromCommandLine(int argc, char** argv, int& result);

} // namespace Vesk::System
