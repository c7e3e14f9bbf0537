#pragma once
// The steps of a plug-in scan, one format at a time. A scan walks the format's folders, keeps
// every bundle whose stamp the old list holds, and opens only the new or changed ones; each
// bundle's line is in the list file before the bundle is opened, so a bundle that kills the
// process is found listed (and skipped) next time. Bundles are opened and described on the
// invoker's thread when there is one (the GUI thread), else on the calling thread; the walk and
// the lists stay on the scan's own thread.
//
// RunPluginsScan is the whole scan over one output folder; it is what a scan process runs.

#include <atomic>
#include <string>
#include <vector>

#include "audio/pluginhost/common/PluginFormats.h"

namespace Vesk::Core {
class IMessageLog;
}
namespace Vesk::System {
class IThreadInvoker;
}

namespace Vesk::Audio::PluginHost {

class CScannedList;
class ListFileWriter;
class PlugDataSaver;

// The files of the output folder.
inline constexpr const char* kScanLockName = ".lock";
inline constexpr const char* kDescriptionsFolderName = "Plugins";

struct SScanContext {
    Core::IMessageLog& log;
    // Not owned, may be null.
    System::IThreadInvoker* invoker;
    // Clearing it (any thread) cancels the scan at its next check.
    const std::atomic<bool>& running;
};

enum class EScanResult {
    // Another scan holds the output folder's lock: nothing was done or logged.
    kLocked,
    kDone,
    kCancelled,
};

// Takes the output folder's lock, runs each format in order (a component format when it can list
// its components, a file format when it can open files and its search paths are not empty), logs "Scan Done" or
// "Scan Cancelled" and lets the lock go.
EScanResult RunPluginsScan(const std::string& outputFolder, const std::vector<SPluginFormat>& formats,
                           const SScanContext& context);

// One format: its list and its description folder in the output folder.
void ScanPluginFormat(const SPluginFormat& format, const std::string& listPath, const std::string& formatFolder,
                      const SScanContext& context);

// A format of registered components, all on the calling thread: each component's line (its
// identifier, an empty stamp) is written before it is described; one already listed is skipped.
void ScanComponentFormat(const SPluginFormat& format, const std::string& listPath, const std::string& formatFolder,
                         const SScanContext& context);

// Walks one folder (and the folders in it that are not bundles): an unchanged candidate is written
// to the writer at once, a new or changed one added to fresh.
void WalkPluginFolder(const std::string& folder, const SPluginFormat& format, CScannedList& fresh, ListFileWriter& writer,
                      const CScannedList& old, const SScanContext& context);

// How many candidates the format's folders hold (a component format: none), walked as a scan
// walks them.
[[nodiscard]] size_t CountPluginCandidates(const SPluginFormat& format);

// Opens and describes the fresh bundles in key order, each line written first. A bundle whose
// description could not be written is reported and taken out of the list again, so that the
// next scan tries it again.
void ScanPlugins(PlugDataSaver& saver, const SPluginFormat& format, const CScannedList& fresh, ListFileWriter* writer,
                 const SScanContext& context);

} // namespace Vesk::Audio::PluginHost
