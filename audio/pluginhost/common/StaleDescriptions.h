#pragma once

#include <atomic>

namespace Vesk::Core {
class IMessageLog;
}

namespace Vesk::Audio::PluginHost {

class CScannedList;
class PlugDataLoader;

// Walks a format's description folder and deletes every description whose plug-in the list no
// longer holds (stamps are not compared), then the folder that held it when that has become
// empty. The key is the description's identifier with byIdentifier, else its path in the letter
// case found on disk. Files that cannot be read as descriptions are left alone. Logs "Deleting "
// and the file (when a log is given); stops as soon as running is clear. The scan's thread.
void DeleteStaleDescriptions(PlugDataLoader& loader, const char* folder, const CScannedList& list, bool byIdentifier,
                             Core::IMessageLog* log, const std::atomic<bool>& running);

} // namespace Vesk::Audio::PluginHost
