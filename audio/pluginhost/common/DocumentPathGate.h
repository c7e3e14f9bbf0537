#pragma once

namespace Vesk::Audio::PluginHost {

class CPluginPathGate;

// The gate through which slot values admit the plug-in binaries that documents (presets, states,
// the clipboard) name, shared by the file formats' values. Without one nothing is refused and no
// moved plug-in is searched for by loading look-alike files. Set at start-up and cleared before
// the gate goes, on the main thread; read on any thread.
void SetDocumentPathGate(CPluginPathGate* gate);
[[nodiscard]] CPluginPathGate* GetDocumentPathGate();

} // namespace Vesk::Audio::PluginHost
