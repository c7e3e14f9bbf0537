#pragma once
// The one check the slot values make before they load a binary that a document (a preset, a
// state, the clipboard) names. The program installs its gate (its path rule with the scanned
// lists, and its question to the user) at start-up; until one is installed, and in processes that
// install none, a binary loads only from below the default folders of its format, and nobody is
// asked.

namespace Vesk::Audio::PluginHost {

class CPluginPathGate;

// The gate asked from now on (not owned; null: the default folders decide). The program removes
// it before the gate goes. Main thread.
void SetDocumentPluginGate(CPluginPathGate* gate);

// Whether the binary at path, which a document named, may be loaded as a plug-in of the format
// ("VST3", "VST"). Any thread.
[[nodiscard]] bool AdmitDocumentPlugin(const char* formatName, const char* path);

} // namespace Vesk::Audio::PluginHost
