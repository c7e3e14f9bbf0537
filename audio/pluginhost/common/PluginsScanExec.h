#pragma once
// The scan process's entry: "PluginsScanExec" runs the interactive scan over the output folder
// (argv[2]) with the VST search folders (argv[3], optional), writing every message to
// "last-scan.log" in the output folder. Main thread of the scan process.

#include <functional>

namespace Vesk::Audio::PluginHost {

class CPluginsScanner;

inline constexpr const char* kScanEntryName = "PluginsScanExec";
inline constexpr const char* kScanLogName = "last-scan.log";

// With at least three arguments and argv[1] "PluginsScanExec": RunPluginsScan. Always 0.
int PluginsScanExec(int argc, char** argv);
// PluginsScanExec in a process of its own (the program's "--Runlet", or a plug-in module's entry
// called by Runlet): the scan's window shows on the back end OpenNativeBackend opens, named after
// programName in its messages. Always 0.
int RunPluginsScanWithWindows(int argc, char** argv, const char* programName);
// With at least three arguments: the scan, its window shown without a parent. Always 0.
int RunPluginsScan(int argc, char** argv);
// The same, with the scanner handed to prepare (after the folders are set) before it starts: a
// program whose formats are its own sets them there.
int RunPluginsScan(int argc, char** argv, const std::function<void(CPluginsScanner&)>& prepare);

} // namespace Vesk::Audio::PluginHost
