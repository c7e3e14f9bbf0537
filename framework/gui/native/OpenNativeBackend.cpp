/*
 * Tries X11 only when DISPLAY is set and not empty, and otherwise, or when opening fails, returns
 * an offscreen back end marked unseen.
 */
#include "framework/gui/native/OpenNativeBackend.h"

#include <cstdio>
#include <cstdlib>

#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/native/CX11Backend.h"

namespace Vesk::GUI::Native {

std::unique_ptr<INativeBackend> OpenNativeBackend(const char* programName)
{
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
        auto x11 = std::make_unique<CX11Backend>();
        if (x11->Open(nullptr))
            return x11;
        std::fprintf(stderr, "%s: the display \"%s\" cannot be reached; running without windows\n",
                     programName != nullptr ? programName : "", display);
    }
    // An unset or empty DISPLAY arrives here silently; after a failed Open the X11 object is
    // already destroyed.
    auto offscreen = std::make_unique<COffscreenBackend>();
    offscreen->SetUnseen(true);
    return offscreen;
}

} // namespace Vesk::GUI::Native
