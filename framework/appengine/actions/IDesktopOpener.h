#pragma once
// What the open actions hand their targets to: the desktop's opener. Main thread.

namespace Vesk::AppEngine::GUIActions {

class IDesktopOpener {
public:
    // Opens the URL or path with its default handler, or with the named application; with no
    // target and an application, starts the application. True when the opener succeeded.
    virtual bool Open(const char* target, const char* application) = 0;
    // Shows the item in the file browser.
    virtual bool Reveal(const char* path) = 0;
    virtual ~IDesktopOpener() = default;
};

// The system's opener: web and mail URLs go through the platform URL opener, paths and named
// applications through the system's open command (no shell).
IDesktopOpener& GetSystemDesktopOpener();

} // namespace Vesk::AppEngine::GUIActions
