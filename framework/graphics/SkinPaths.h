#pragma once

#include "framework/core/core/IMessageLog.h"

#include <string>
#include <vector>

namespace Vesk::Graphics {

// Names of pictures and fonts come from skins: resolves a name against the skin's folder,
// normalises it ("." and ".." segments, repeated "/") and confines it to the folder. True with
// the full path in out; false, with the refusal logged (when a log is given), for an empty name,
// an absolute name or a name that leaves the folder, for a folder or name that resolves through a
// symbolic link to somewhere outside, and for a name that leads to anything but a regular file or
// a folder (a FIFO, a device, a socket: reading one could block or never end). Any thread.
[[nodiscard]] bool ResolveSkinPath(const std::string& skinFolder, const std::string& name, std::string& out,
                                   Core::IMessageLog* log);

// Whether the absolute path leads to a place strictly below the folder: both normalised by their
// text first (so that ".." cannot climb out from below a link), then with every symbolic link of
// their existing part resolved. False for a relative path or folder, for a path that climbs
// above "/" and for one that cannot be resolved. Any thread.
[[nodiscard]] bool LeadsBelow(const std::string& folder, const std::string& path);
// Whether the path leads strictly below one of the folders, as LeadsBelow tells for each; the path
// is resolved once. Any thread.
[[nodiscard]] bool LeadsBelowOneOf(const std::vector<std::string>& folders, const std::string& path);

} // namespace Vesk::Graphics
