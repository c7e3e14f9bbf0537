#pragma once
// The one check the slot values make before they load a binary that a document (a preset, a
// state, the clipboard) names. The program installs its gate (its path rule with the scanned
// lists, and its question to the user) at start-up; until one is installed, and in processes that
// install none, a binary loads only from below the default folders of its format, and nobody is
// asked.

#include <string>

namespace Vesk::Audio::PluginHost {

class CPluginPathGate;

// The gate asked from now on (not owned; null: the default folders decide). The program removes
// it before the gate goes. Main thread.
void SetDocumentPluginGate(CPluginPathGate* gate);

// Whether the binary at path, which a document named, may be loaded as a plug-in of the format
// ("VST3", "VST"). Any thread.
[[nodiscard]] bool AdmitDocumentPlugin(const char* formatName, const char* path);

// Whether AdmitDocumentPlugin would admit the binary, asking nobody: for the look-alikes a search
// for a moved plug-in loads to read their identifiers. Any thread.
[[nodiscard]] bool IsDocumentPluginAllowed(const char* formatName, const char* path);

// The installed gate, or null. Main thread.
[[nodiscard]] CPluginPathGate* GetDocumentPluginGate();

// The user loaded the binary by hand (a file chosen or dropped, a relocated plug-in): documents
// may name it for the rest of this session. Nothing without an installed gate. Any thread.
void NoteUserLoadedPlugin(const char* formatName, const char* path);

// The folder the program's and the plug-in modules' scans keep their lists in, fixed by the
// product's folders: kStandardScanFolder below the user's preferences folder ($XDG_CONFIG_HOME or
// ~/.config), which no skin without trust may write to (a list decides which binaries documents
// may load). The gates read the lists of this folder only: a folder a skin names for its scans
// holds lists for that skin's menus, never for the gates. Empty without a preferences folder.
// Any thread.
inline constexpr const char* kStandardScanFolder = "Tarnwick Audio/Tarnwick's Lumbra/Plug-In Scan";
[[nodiscard]] std::string GetStandardScanOutputFolder();

// The status a slot keeps while the gate holds its plug-in back.
inline constexpr const char* kPluginNotAdmittedStatus =
    "Not loaded: the document names a plug-in outside the plug-in folders and the scanned plug-ins";

} // namespace Vesk::Audio::PluginHost
