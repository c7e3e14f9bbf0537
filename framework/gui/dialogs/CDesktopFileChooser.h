#pragma once
// The desktop's own file chooser where one can be reached: zenity (GNOME and most desktops) or
// kdialog (KDE), found in PATH and shown on the session's X display; its answer is the path it
// prints. Nothing goes through a shell. (The XDG desktop portal's chooser is not asked: it needs a
// D-Bus session connection of our own.) The run blocks the main thread until the chooser ends.
// Main thread.
#include <string>
#include <vector>

namespace Vesk::GUI::Dialogs {

class CDesktopFileChooser {
public:
    struct SRequest {
        bool save = false;
        bool folders = false;
        std::string title;
        std::string folder;
        std::string file;
        std::string typesDescription;
        // Extensions without the dot; empty: every file.
        std::vector<std::string> types;
    };
    enum class EResult { kUnavailable, kChosen, kCancelled };

    // kUnavailable when neither chooser is in PATH (or none could be started): the toolkit's own
    // panel is the one to show then.
    [[nodiscard]] static EResult Run(const SRequest& request, std::string& chosen);
    // The arguments each chooser is started with (tests read them).
    [[nodiscard]] static std::vector<std::string> ZenityArguments(const SRequest& request);
    [[nodiscard]] static std::vector<std::string> KdialogArguments(const SRequest& request);
};

} // namespace Vesk::GUI::Dialogs
