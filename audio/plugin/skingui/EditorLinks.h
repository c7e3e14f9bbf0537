#pragma once
// What the editor's links may open: its web pages (https only), and the documents and folders of
// the plug-in's data folder (the manual, the legal folder); anything else is refused before it
// reaches the desktop's opener, which starts one program with the target as its one argument and
// no shell. Main thread.

namespace Vesk::AppEngine::GUIActions {
class IDesktopOpener;
}

namespace Vesk::Audio::Plugin {

// An https address with a host, without blanks or control characters (any letter case).
[[nodiscard]] bool IsEditorWebAddress(const char* text);
// An absolute path that exists and lies, links resolved, inside the data folder (not the folder
// itself). False for an empty data folder.
[[nodiscard]] bool IsInDataFolder(const char* path, const char* dataFolder);
// Hands the address or the data-folder path to the opener; false (nothing opened) for any other text.
bool OpenEditorLink(AppEngine::GUIActions::IDesktopOpener& opener, const char* target, const char* dataFolder);
// Opens the folder that holds the file in the file browser (the file itself is never started);
// false when that folder does not exist.
bool OpenContainingFolder(AppEngine::GUIActions::IDesktopOpener& opener, const char* filePath);

} // namespace Vesk::Audio::Plugin
