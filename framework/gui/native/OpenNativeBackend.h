#pragma once

#include <memory>

namespace Vesk::GUI::Native {

class INativeBackend;

// The back end a program's windows show in: X11 when DISPLAY names a server that answers, else
// the offscreen one (with a line on standard error, prefixed by programName, when a display was
// named but could not be reached). The offscreen one then shows its windows to nobody. Main thread.
[[nodiscard]] std::unique_ptr<INativeBackend> OpenNativeBackend(const char* programName);

} // namespace Vesk::GUI::Native
