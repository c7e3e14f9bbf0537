#pragma once

#include "framework/core/core/IMessageLog.h"

#include <string>

namespace Vesk::Graphics {

// Names of pictures and fonts come from skins: resolves a name against the skin's folder,
// normalises it ("." and ".." segments, repeated "/") and confines it to the folder. True with
// the full path in out; false, with the refusal logged (when a log is given), for an empty name,
// an absolute name or a name that leaves the folder, and for a folder or name that resolves
// through a symbolic link to somewhere outside. Any thread.
[[nodiscard]] bool ResolveSkinPath(const std::string& skinFolder, const std::string& name, std::string& out,
                                   Core::IMessageLog* log);

} // namespace Vesk::Graphics
